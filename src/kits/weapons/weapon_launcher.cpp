/*
 * Implements the firing step of a Weapon by spawning a template at the muzzle and handing the new
 * projectile its owner and speed.
 */
#include "kits/weapons/weapon_launcher.h"

#include "kits/weapons/projectile.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

void WeaponLauncher::fire() {
    if (!Missile) {
        Log::error("WeaponLauncher on \"" + object().name() + "\": no missile template to fire");
        return;
    }
    Object& muzzle = muzzleObject();
    // Its start comes before the next frame, so the owner is set in time.
    Object& shot = scene().spawn(*Missile, muzzle.transform().position(), muzzle.transform().rotation());
    if (auto* p = shot.getComponent<Projectile>()) {
        // Without an explicit owner the topmost object counts, so a turret deep in a vehicle names
        // the whole vehicle.
        p->Owner = Owner ? Owner : Ref<Object>(&object().root());
        if (Speed > 0.0f) p->Speed = Speed;
    }
    // Recorded even when the spawned object has no Projectile.
    lastMissile = Ref<Object>(&shot);
}

MECHDRIVE_CLASS(WeaponLauncher) {
    cls.base<Weapon>().field("Missile", &WeaponLauncher::Missile).field("Speed", &WeaponLauncher::Speed).field(
        "lastMissile", &WeaponLauncher::lastMissile);
}

}  // namespace kits
