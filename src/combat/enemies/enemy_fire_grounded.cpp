/*
 * Runs a gunner's attack from the frame callback and its death from the damage call. onFrame takes
 * the form in play from GameManager as target, tests the range, turns the gunner and runs separate
 * timers for bullets and gun sound. ReduceEnemyHealth sets `dead` on the killing hit, and from
 * then on onFrame neither turns nor fires while the object waits for its delayed destruction. The
 * collision callbacks touch nothing but the waypoint mover.
 */
#include "combat/enemies/enemy_fire_grounded.h"

#include <glm/geometric.hpp>

#include "combat/director/placed_enemy.h"
#include "kits/waypoint/waypoint_mover.h"
#include "kits/weapons/projectile.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

using namespace platform;

void EnemyFireGrounded::onFrame(const Frame& frame) {
    GameManager* gm = GameManager::instance.get();
    // Taken anew each frame because the player can change form; with no active form the previous
    // target is kept.
    if (gm && gm->activePlayer) target = gm->activePlayer;
    if (!target) return;
    playerPos = target->transform().position() - transform().position();
    // The squared distance is compared, so maxRange is a squared length too: the default 900 means
    // 30 units.
    isInRange = glm::dot(playerPos, playerPos) < maxRange;
    if (!isInRange) {
        startFire = false;
        if (anime) anime->setBool("Shoot", false);
        triggerAnime = true;
        return;
    }
    // The body stays in the scene for destroyEnemyAfterDeathIn seconds after death, so turning and
    // firing have to be stopped here.
    if (dead) return;
    transform().lookAt(target->transform());
    // lookAt also pitches the body towards a higher or lower player; keeping just the yaw leaves
    // the gunner upright.
    if (lockToYaxis) transform().setEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});

    const float now = static_cast<float>(frame.time);
    // Nothing fires at a player whose level is already over.
    const bool over = gm && gm->gameOver;
    // fireRate enters twice, here and in the addition below, so shots are two fireRates apart.
    // With fireRate 1, a shot at 10 s sets nextFireTime to 11 and the next one comes after 12 s.
    // Starting again from `now` means a long pause is followed by one shot, not a burst of missed
    // ones.
    if (!over && now > nextFireTime + fireRate) {
        nextFireTime = now;
        ++shotsFired;
        if (bullet && bulletSpawnLocation) {
            Object& shot = scene().spawn(*bullet, bulletSpawnLocation->transform().position(),
                                         bulletSpawnLocation->transform().rotation());
            if (auto* round = shot.getComponent<kits::Projectile>()) round->Owner = Ref<Object>(&object());
            scene().destroy(shot, kBulletLife);
        }
        nextFireTime += fireRate;
    }
    // The sound keeps its own clock with the same doubled interval, so it stays in step with the
    // bullets only while fireRateSound equals fireRate.
    if (!over && now > nextFireTimeSound + fireRateSound) {
        nextFireTimeSound = now;
        if (audioSource && !gunSound.empty()) audioSource->playOneShot(gunSound);
        nextFireTimeSound += fireRateSound;
    }
    if (triggerAnime) triggerAnime = false;
}

void EnemyFireGrounded::StartAnimation() {
    startFire = true;
    if (anime) anime->setBool("Shoot", true);
}

void EnemyFireGrounded::ReduceEnemyHealth(float damage) {
    enemyHealth -= damage;
    // Later hits still lower the health, but `dead` lets the death sequence below run once. From
    // 100, two hits of 60 give 40 and then -20, which kills; a third hit returns here.
    if (enemyHealth > 0.0f || dead) return;
    dead = true;
    if (anime) anime->setTrigger("Dead");
    if (mainCanvas) mainCanvas->setActive(false);
    // Only one collider is switched off, the capsule if there is one, otherwise the box, so the
    // dying body stops blocking.
    if (auto* capsule = object().getComponent<CapsuleCollider>()) capsule->setEnabled(false);
    else if (auto* box = object().getComponent<BoxCollider>()) box->setEnabled(false);
    // Detached so that the body no longer follows its former parent during the delay before it is
    // destroyed.
    object().setParent(nullptr);
    // Gives back the enemy's place and lowers the level's count, which is separate from the
    // reward: claimKill below grants that once for an enemy with a DamageManager, whichever path
    // asks first.
    PlacedEnemy::countDeath(object());
    GameManager* gm = GameManager::instance.get();
    if (gm && PlacedEnemy::claimKill(object())) {
        // A kill is an objective step where levels have objectives, points in
        // a point level, and nothing on a race track.
        if (gm->mode_is == progress::kPoint) gm->update_points(kPointsForKill);
        else if (gm->mode_is != progress::kMultiplayer) gm->UpdateObjective();
    }
    // The blast is a separate object with its own lifetime of kBlastLife, so it can outlast the
    // body.
    if (useBlastOnDeath && blast) scene().destroy(scene().spawn(*blast, transform().position(), transform().rotation()), kBlastLife);
    scene().destroy(object(), destroyEnemyAfterDeathIn);
}

void EnemyFireGrounded::setMover(bool on) {
    // A gunner without a waypoint route has no mover, and the call then does nothing.
    if (auto* mover = object().getComponent<kits::WaypointMover>()) mover->setEnabled(on);
}

void EnemyFireGrounded::onCollisionEnter(const Collision& collision) {
    Object* other = collision.object.get();
    if (other && other->compareTag("Player")) setMover(false);
}

void EnemyFireGrounded::onCollisionExit(const Collision&) { setMover(true); }

MECHDRIVE_CLASS(EnemyFireGrounded) {
    cls.field("bullet", &EnemyFireGrounded::bullet)
        .field("bulletSpawnLocation", &EnemyFireGrounded::bulletSpawnLocation)
        .field("fireRate", &EnemyFireGrounded::fireRate)
        .field("fireRateSound", &EnemyFireGrounded::fireRateSound)
        .field("gunSound", &EnemyFireGrounded::gunSound)
        .field("maxRange", &EnemyFireGrounded::maxRange)
        .field("enemyHealth", &EnemyFireGrounded::enemyHealth)
        .field("destroyEnemyAfterDeathIn", &EnemyFireGrounded::destroyEnemyAfterDeathIn)
        .field("mainCanvas", &EnemyFireGrounded::mainCanvas)
        .field("healthSlider", &EnemyFireGrounded::healthSlider)
        .field("blast", &EnemyFireGrounded::blast)
        .field("useBlastOnDeath", &EnemyFireGrounded::useBlastOnDeath)
        .field("lockToYaxis", &EnemyFireGrounded::lockToYaxis)
        .field("startFire", &EnemyFireGrounded::startFire)
        .field("nextFireTime", &EnemyFireGrounded::nextFireTime)
        .field("nextFireTimeSound", &EnemyFireGrounded::nextFireTimeSound)
        .field("audioSource", &EnemyFireGrounded::audioSource)
        .field("anime", &EnemyFireGrounded::anime)
        .field("target", &EnemyFireGrounded::target)
        .field("playerPos", &EnemyFireGrounded::playerPos)
        .field("isInRange", &EnemyFireGrounded::isInRange)
        .field("dead", &EnemyFireGrounded::dead)
        .field("triggerAnime", &EnemyFireGrounded::triggerAnime)
        .field("shotsFired", &EnemyFireGrounded::shotsFired)
        .op("ReduceEnemyHealth", &EnemyFireGrounded::ReduceEnemyHealth)
        .op("StartAnimation", &EnemyFireGrounded::StartAnimation);
}
