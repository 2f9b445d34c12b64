/*
 * Drives two kinds of enemy through one frame loop, split by is_crocodile: a crocodile turns its
 * whole body and fires at once, a tank turns its turret and fires only while on_position is set.
 * onFrame refreshes the target, decides the range, then either patrols and returns or aims and
 * fires. aimTurret has to run before the firing step, which reads its result, and walkSpeed and
 * m_lastDt carry the frame's outcome over to onAnimatorMove. Once ReduceHealth sets `dead`,
 * onFrame stops before any of this.
 */
#include "combat/enemies/enemy_fire_grounded_croco.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "combat/enemies/ai_custom.h"
#include "combat/damage/damage_manager.h"
#include "kits/weapons/projectile.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"

using namespace platform;

float EnemyFireGrounded_croco::angleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative describe the same rotation, hence the absolute value, which
    // also yields the shorter angle. The cap at 1 matters because rounding can push the dot
    // product slightly higher, where acos gives NaN. A dot of 0.7071 gives 2 × 45 = 90 degrees.
    return 2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)) * 57.29578f;
}

void EnemyFireGrounded_croco::onStart() {
    if (auto* own = object().getComponent<AudioSource>()) audioSource = Ref<AudioSource>(own);
    // Tanks leave here, so they get neither the animator lookup nor the repeating call.
    if (!is_crocodile) {
        object().setTag("tank");
        return;
    }
    if (auto* own = object().getComponent<Animator>()) anime = Ref<Animator>(own);
    object().setTag("raptor");
    // The call is started by name, and onDisable must cancel it with exactly the same string.
    invokeRepeating("PlaySOund", 5.0f, 15.0f);
}

void EnemyFireGrounded_croco::onDisable() { cancelInvoke("PlaySOund"); }

void EnemyFireGrounded_croco::PlaySOund() {
    if (DinoSound) DinoSound->play();
}

void EnemyFireGrounded_croco::setAnim(const char* name, bool on) {
    // Tanks are filtered out here, so onFrame can set animation flags without asking which kind it
    // is handling.
    if (is_crocodile && anime) anime->setBool(name, on);
}

void EnemyFireGrounded_croco::onFrame(const Frame& frame) {
    // Stored before the early return because onAnimatorMove receives no frame of its own and needs
    // the time step.
    m_lastDt = frame.dt;
    if (dead) return;
    if (target && mainCanvas) mainCanvas->transform().lookAt(target->transform());

    GameManager* gm = GameManager::instance.get();
    // Without a GameManager the target is emptied, which makes isInRange false below.
    target = gm ? gm->activePlayer : Ref<Object>();
    if (!is_crocodile && target) {
        // Copied again each frame so that the tank aims at the current form's point after a change
        // of form. A form that offers none leaves the earlier look_target in place.
        if (auto* dm = target->getComponent<DamageManager>(); dm && dm->tank_look_at_point) look_target = dm->tank_look_at_point;
    }
    auto* patrol = object().getComponent<AI_custom>();
    if (target) {
        playerPos = target->transform().position() - transform().position();
        // Both sides are squared lengths: the default maxRange of 400 means 20 units.
        isInRange = glm::dot(playerPos, playerPos) < maxRange;
    } else {
        isInRange = false;
    }
    if (isInRange) {
        setAnim("Walk", false);
        setAnim("Shoot", true);
        walkSpeed = 0.0f;
        // The flag check limits the call to a patrol that is under way, as this branch runs on
        // every frame in range.
        if (patrol && patrol->local_moving_bool) patrol->stop_movement();
    } else {
        setAnim("Shoot", false);
        setAnim("Walk", true);
        walkSpeed = 5.0f;
        if (!is_crocodile && NewTank) {
            // Wheels turn only while the tank patrols, at a rate independent of the frame rate: a
            // step of 0.02 s turns them 2 degrees.
            for (auto& wheel : wheels)
                if (wheel) wheel->transform().rotate({kWheelDegreesPerSecond * frame.dt, 0.0f, 0.0f}, Space::Self);
        }
        if (patrol && !patrol->local_moving_bool) patrol->start_movement();
        if (is_crocodile) {
            startFire = false;
            setAnim("Shoot", false);
            // Armed again on each frame out of range, so the block at the end of onFrame runs once
            // when the player next comes into range.
            triggerAnime = true;
        }
        // Everything below relies on this return: in range implies a target, so target is used
        // there without another check.
        return;
    }

    if (is_crocodile) {
        transform().lookAt(target->transform());
    } else if (look_target) {
        aimTurret(frame.dt);
    } else if (Object* player = scene().findWithTag("Player")) {
        // Only stores the object; the turret starts to turn towards it on the next frame.
        look_target = Ref<Object>(player);
    }

    const float now = static_cast<float>(frame.time);
    const bool over = gm && gm->gameOver;
    if (is_crocodile) {
        if (lockToY) transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
        // No shot, and no gun sound, once the level is over.
        if (!over && now > nextFireTime) {
            // volley sets nextFireTime to `now`, so it must come before the addition. A volley at
            // 10 s with fireRate 1 allows the next one after 11 s.
            volley(now);
            nextFireTime += fireRate;
        }
        if (!over && now > nextFireTimeSound) {
            nextFireTimeSound = now;
            if (audioSource && !gunSound.empty()) audioSource->playOneShot(gunSound);
            nextFireTimeSound += fireRateSound;
        }
    } else if (on_position) {
        // Drawn anew every frame and shared by shot and sound, so both waits shrink alike when
        // they fall due together. With fireRate 1, a draw of 4 makes the next wait 0.25 s.
        const float divisor = static_cast<float>(scene().random().range(1, 5));
        if (!over && now > nextFireTime) {
            volley(now);
            nextFireTime += fireRate / divisor;
        }
        if (!over && now > nextFireTimeSound) {
            nextFireTimeSound = now;
            if (audioSource && !gunSound.empty()) audioSource->playOneShot(gunSound);
            nextFireTimeSound += fireRateSound / divisor;
        }
    }
    if (triggerAnime) {
        triggerAnime = false;
        if (is_crocodile) {
            startFire = true;
            setAnim("Shoot", true);
        }
    }
}

void EnemyFireGrounded_croco::aimTurret(float dt) {
    // A tank with no upper part leaves on_position as it was set.
    if (!upper_part) return;
    Transform& turret = upper_part->transform();
    // The aim is taken afresh every frame, so a turret that was on target
    // follows a player who moves on.
    const glm::vec3 to = look_target->transform().position() - turret.position();
    // An aim point on top of the turret has no direction and normalizing it would divide by zero,
    // so the last targetRotation is kept.
    if (glm::dot(to, to) > 1e-8f) targetRotation = lookRotation(glm::normalize(to));
    const float angle = angleBetween(turret.rotation(), targetRotation);
    if (angle <= kOnTargetDegrees) {
        on_position = true;
        return;
    }
    const float step = kTurretDegreesPerSecond * dt;
    // Turns at a constant speed: a frame of 0.02 s allows 0.5 degrees, so with 10 degrees left the
    // slerp factor is 0.05. When the rest fits into one step the turret lands exactly on the
    // target instead of overshooting. The division is reached only with an angle above
    // kOnTargetDegrees, never zero.
    turret.setRotation(angle <= step ? targetRotation : glm::slerp(turret.rotation(), targetRotation, step / angle));
    // Stays false even on the frame that completes the turn; the next frame measures the angle
    // again and then allows fire.
    on_position = false;
}

void EnemyFireGrounded_croco::volley(float now) {
    nextFireTime = now;
    // Counts volleys, not rounds: three muzzles firing together add one.
    ++volleysFired;
    for (auto& muzzle : bulletSpawnLocation) {
        if (!muzzle) continue;
        // Each muzzle is aimed before the spawn reads its rotation, so rounds from spread muzzles
        // converge on the target.
        if (target) muzzle->transform().lookAt(target->transform());
        if (!bullet) continue;
        Object& shot = scene().spawn(*bullet, muzzle->transform().position(), muzzle->transform().rotation());
        // The round spares the one that fired it.
        if (auto* round = shot.getComponent<kits::Projectile>()) round->Owner = Ref<Object>(&object());
    }
}

void EnemyFireGrounded_croco::onAnimatorMove() {
    if (!is_crocodile || !anime) return;
    // Moves the crocodile along its own forward axis by the speed onFrame chose: 5 units a second
    // over 0.02 s is 0.1 units, and 0 while it stands and shoots.
    transform().setPosition(transform().position() + transform().forward() * (walkSpeed * m_lastDt));
}

void EnemyFireGrounded_croco::chane_slider(float value) {
    // A slider below 1 counts as empty and is not lowered further. Only the display changes here;
    // enemyHealth is left alone.
    if (!healthSlider || healthSlider->value < 1.0f) return;
    healthSlider->value -= value;
}

void EnemyFireGrounded_croco::ReduceHealth(float damage) {
    enemyHealth -= damage;
    // Overwrites whatever chane_slider left on the bar with the remaining health.
    if (healthSlider) healthSlider->value = enemyHealth;
    // The killing hit passes this check once, so the death sound is not repeated by later hits.
    // What follows hides the canvas and detaches the body, but does not destroy it.
    if (enemyHealth > 0.0f || dead) return;
    if (audioSource && !DeathSound.empty()) audioSource->playOneShot(DeathSound);
    dead = true;
    if (mainCanvas) mainCanvas->setActive(false);
    object().setParent(nullptr);
}

MECHDRIVE_CLASS(EnemyFireGrounded_croco) {
    cls.field("is_crocodile", &EnemyFireGrounded_croco::is_crocodile)
        .field("bullet", &EnemyFireGrounded_croco::bullet)
        .field("target", &EnemyFireGrounded_croco::target)
        .field("bulletSpawnLocation", &EnemyFireGrounded_croco::bulletSpawnLocation)
        .field("fireRate", &EnemyFireGrounded_croco::fireRate)
        .field("fireRateSound", &EnemyFireGrounded_croco::fireRateSound)
        .field("gunSound", &EnemyFireGrounded_croco::gunSound)
        .field("DeathSound", &EnemyFireGrounded_croco::DeathSound)
        .field("maxRange", &EnemyFireGrounded_croco::maxRange)
        .field("enemyHealth", &EnemyFireGrounded_croco::enemyHealth)
        .field("mainCanvas", &EnemyFireGrounded_croco::mainCanvas)
        .field("healthSlider", &EnemyFireGrounded_croco::healthSlider)
        .field("DeadEffect", &EnemyFireGrounded_croco::DeadEffect)
        .field("DeadModel", &EnemyFireGrounded_croco::DeadModel)
        .field("anime", &EnemyFireGrounded_croco::anime)
        .field("playerPos", &EnemyFireGrounded_croco::playerPos)
        .field("audioSource", &EnemyFireGrounded_croco::audioSource)
        .field("upper_part", &EnemyFireGrounded_croco::upper_part)
        .field("dead", &EnemyFireGrounded_croco::dead)
        .field("lockToY", &EnemyFireGrounded_croco::lockToY)
        .field("isInRange", &EnemyFireGrounded_croco::isInRange)
        .field("startFire", &EnemyFireGrounded_croco::startFire)
        .field("triggerAnime", &EnemyFireGrounded_croco::triggerAnime)
        .field("walkSpeed", &EnemyFireGrounded_croco::walkSpeed)
        .field("nextFireTime", &EnemyFireGrounded_croco::nextFireTime)
        .field("nextFireTimeSound", &EnemyFireGrounded_croco::nextFireTimeSound)
        .field("on_position", &EnemyFireGrounded_croco::on_position)
        .field("targetRotation", &EnemyFireGrounded_croco::targetRotation)
        .field("look_target", &EnemyFireGrounded_croco::look_target)
        .field("NewTank", &EnemyFireGrounded_croco::NewTank)
        .field("wheels", &EnemyFireGrounded_croco::wheels)
        .field("DinoSound", &EnemyFireGrounded_croco::DinoSound)
        .field("volleysFired", &EnemyFireGrounded_croco::volleysFired)
        .op("chane_slider", &EnemyFireGrounded_croco::chane_slider)
        .op("ReduceHealth", &EnemyFireGrounded_croco::ReduceHealth)
        .op("PlaySOund", &EnemyFireGrounded_croco::PlaySOund);
}
