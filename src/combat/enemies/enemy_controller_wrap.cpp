/*
 * Connects a shooter-kit enemy to the game's rules. A hit reported by the health component runs
 * through Damage() to Died(), which settles the kill once and schedules destroy(). GameManager's
 * two target events switch the enemy's detection on and off; they are subscribed from onStart()
 * and released in onDisable().
 */
#include "combat/enemies/enemy_controller_wrap.h"

#include "combat/director/placed_enemy.h"
#include "kits/ai_shooter/ai_shooter.h"
#include "kits/minimap/minimap.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "match/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "progress/game_modes.h"

using namespace platform;

void EnemyControllerWrap::onStart() {
    if (auto* health = object().getComponent<kits::AIShooterHealth>()) {
        // The callback holds a Ref and not a bare pointer, so a hit reported after this component
        // is gone does nothing.
        const Ref<EnemyControllerWrap> self(this);
        health->onHit = [self](float left) {
            if (self) self->Damage(left);
        };
    }
    if (auto* ai = object().getComponent<kits::AIShooter>()) {
        // Without a GameManager attacks are allowed; with one they stop at game over.
        ai->mayAttack = [] { return !GameManager::instance || !GameManager::instance->gameOver; };
    }
    subscribe();
}

void EnemyControllerWrap::onEnable() {
    // Subscribed once started; a re-enabled enemy listens again.
    if (m_openId == 0 && m_removeId == 0 && m_subscribed) subscribe();
}

void EnemyControllerWrap::subscribe() {
    GameManager* gm = GameManager::instance.get();
    // Set even when there is no GameManager yet, so a later onEnable() tries again.
    m_subscribed = true;
    if (!gm) return;
    const Ref<EnemyControllerWrap> self(this);
    m_openId = gm->TargetFinderOpen.add(*this, [self] {
        if (self) self->AddTarget();
    });
    m_removeId = gm->TargetRemover.add(*this, [self] {
        if (self) self->OffDetection();
    });
}

void EnemyControllerWrap::onDisable() {
    if (GameManager* gm = GameManager::instance.get()) {
        if (m_openId) gm->TargetFinderOpen.remove(m_openId);
        if (m_removeId) gm->TargetRemover.remove(m_removeId);
    }
    // Zero means not subscribed. onEnable() tests for it, so leaving old ids here would keep a
    // re-enabled enemy deaf to both events.
    m_openId = m_removeId = 0;
}

void EnemyControllerWrap::AddTarget() {
    if (auto* ai = object().getComponent<kits::AIShooter>()) ai->detectionOn();
}

void EnemyControllerWrap::OffDetection() {
    if (auto* ai = object().getComponent<kits::AIShooter>()) ai->detectionOff();
}

// D is the health left, not the damage dealt: 40 fills the bar to 0.4, and 0 or less leads to
// Died(). The bar's scale is fixed at 100.
void EnemyControllerWrap::Damage(float D) {
    c_Health = D;
    if (Health_Bar) Health_Bar->fillAmount = D / 100.0f;
    if (c_Health <= 0.0f) Died();
}

void EnemyControllerWrap::Died() {
    // Set before the calls below, so a second report of the same death, even one made from inside
    // them, stops here.
    if (is_dead) return;
    is_dead = true;
    if (UIManager::instance) UIManager::instance->play_voice_over_sound();
    // A damage receiver on the same enemy hands its kill to this, so the
    // guard above keeps it to one account.
    if (GameManager* gm = GameManager::instance.get()) {
        const int mode = progress::storedMode();
        // Career and truck kills advance the objective. Point mode gives points instead and asks
        // the level for another enemy; other modes do neither.
        if (mode == progress::kCareer || mode == progress::kTruck) {
            gm->UpdateObjective();
        } else if (mode == progress::kPoint) {
            gm->update_points(kPointsForKill);
            if (Object* level = scene().find("PointBasedLevel"))
                if (auto* stats = level->getComponent<LevelStats>()) stats->spawn_new_enemy1();
        }
    }
    if (h_canvas) h_canvas->setActive(false);
    c_Health = 0.0f;
    if (auto* marker = object().getComponentInChildren<kits::MinimapMarker>(true)) marker->setEnabled(false);
    if (auto* audio = object().getComponent<AudioSource>(); audio && !death_sound.empty()) audio->playOneShot(death_sound);
    if (my_animator) my_animator->setBool("isDead", true);
    // Counted now and not at removal, so the enemy's place is free during the delay. PlacedEnemy's
    // onDestroy() later finds it counted and changes nothing.
    PlacedEnemy::countDeath(object());
    invoke("destroy", kDestroyDelay);
}

void EnemyControllerWrap::destroy() {
    // henSpawned keeps a repeated call from spawning a second one. It appears 4 units above
    // henPos, or above the enemy itself if that is unset.
    if (!henSpawned && hen) {
        const glm::vec3 at = (henPos ? henPos->transform().position() : transform().position()) + glm::vec3(0, 4, 0);
        scene().spawn(*hen, at);
        henSpawned = true;
    }
    if (NovaEffect)
        scene().spawn(*NovaEffect, transform().position() + glm::vec3(0, 1, 0), quatFromEuler({-90.0f, 0.0f, 0.0f}));
    scene().destroy(object());
}

MECHDRIVE_CLASS(EnemyControllerWrap) {
    cls.field("c_Health", &EnemyControllerWrap::c_Health)
        .field("maxHealth", &EnemyControllerWrap::maxHealth)
        .field("h_canvas", &EnemyControllerWrap::h_canvas)
        .field("NovaEffect", &EnemyControllerWrap::NovaEffect)
        .field("Health_Bar", &EnemyControllerWrap::Health_Bar)
        .field("hit_sound", &EnemyControllerWrap::hit_sound)
        .field("death_sound", &EnemyControllerWrap::death_sound)
        .field("my_animator", &EnemyControllerWrap::my_animator)
        .field("is_dead", &EnemyControllerWrap::is_dead)
        .field("henSpawned", &EnemyControllerWrap::henSpawned)
        .field("hen", &EnemyControllerWrap::hen)
        .field("henPos", &EnemyControllerWrap::henPos)
        .op("Damage", &EnemyControllerWrap::Damage)
        .op("AddTarget", &EnemyControllerWrap::AddTarget)
        .op("OffDetection", &EnemyControllerWrap::OffDetection)
        .op("Died", &EnemyControllerWrap::Died)
        .op("destroy", &EnemyControllerWrap::destroy);
}
