/*
 * Connects the weapon kits to the game's damage code. The kits call back through the rules set in
 * installWeaponRules; each hit rule sorts the struck object by tag or by its DamageManager and
 * passes the damage on. Shooter guns and kit weapons also ask levelOver before firing.
 */
#include "combat/projectiles/weapon_rules.h"

#include "combat/damage/combat_rules.h"
#include "combat/damage/combat_tuning.h"
#include "combat/damage/damage_manager.h"
#include "kits/shooter/shooter_bullet.h"
#include "kits/shooter/shooter_gun.h"
#include "kits/weapons/ray_weapon.h"
#include "level/game_manager.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace combat {

namespace {

constexpr int kBulletRayHit = 100;
constexpr int kRobotBulletRayHit = 500000;
constexpr int kBulletContactHit = 10;

bool isPlayerPart(const Object& o) { return o.compareTag("Player") || o.compareTag("InnerPlayerCollider"); }

// The order decides the outcome: a player part comes first and costs the tuned ray loss rather
// than gun.damage, then any DamageManager on the object or its parents. The Zombie and Human tags
// count only when there is no such receiver.
void gunHit(kits::ShooterGun& gun, Object& struck, const glm::vec3&) {
    if (isPlayerPart(struck)) {
        hurtPlayer(playerLoss(CombatTuning::get().ray, 0.0f));
        return;
    }
    if (DamageManager* receiver = receiverFor(struck)) {
        receiver->RobotShooting(gun.damage);
    } else if (struck.compareTag("Zombie")) {
        reduceEnemyHealth(struck, gun.damage);
    } else if (struck.compareTag("Human")) {
        callOn(struck, "DestroyCivilian");
    }
}

void bulletHit(kits::ShooterBullet& bullet, Object& struck, kits::ShooterBullet::Hit kind) {
    // A contact hit costs 10 on any object. A ray hit counts only on Enemy or Vehicle, for 100, or
    // 500000 from a robot bullet.
    int amount = kBulletContactHit;
    if (kind == kits::ShooterBullet::Hit::Ray) {
        if (!struck.compareTag("Enemy") && !struck.compareTag("Vehicle")) return;
        amount = bullet.is_robot_bullet ? kRobotBulletRayHit : kBulletRayHit;
    }
    const DamagePackage p{amount, Ref<Object>(&bullet.object())};
    if (DamageManager* receiver = receiverFor(struck)) receiver->ApplyDamage(p);
    else struck.sendMessage("ApplyDamage", Value::any(p));
}

void rayHit(kits::RayWeapon& weapon, const RaycastHit& hit) {
    Object& struck = *hit.object;
    if (struck.compareTag("CompanionAI")) return;
    // The player's loss comes from the tuning, not from weapon.Damage.
    if (struck.compareTag("Player")) {
        hurtPlayer(playerLoss(CombatTuning::get().ray, 0.0f));
        return;
    }
    const DamagePackage p{weapon.Damage, weapon.Owner};
    if (DamageManager* receiver = receiverFor(struck)) receiver->ApplyDamage(p);
    else struck.sendMessage("ApplyDamage", Value::any(p));
}

}  // namespace

DamageManager* receiverFor(Object& struck) { return struck.getComponentInParent<DamageManager>(); }

// Without a game manager the level counts as running, so guns may fire.
bool levelOver() { return GameManager::instance && GameManager::instance->gameOver; }

void installWeaponRules() {
    kits::ShooterGun::hitRule() = gunHit;
    kits::ShooterGun::fireAllowed() = [] { return !levelOver(); };
    kits::ShooterBullet::hitRule() = bulletHit;
    kits::RayWeapon::hitRule() = rayHit;
    kits::Weapon::fireAllowed() = [] { return !levelOver(); };
}

// Installs the rules while the program's static objects are set up, so no one has to call it. The
// comma expression runs the call and then yields true.
[[maybe_unused]] static const bool kInstalled = (installWeaponRules(), true);

}  // namespace combat
