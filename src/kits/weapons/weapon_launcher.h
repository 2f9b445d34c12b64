#pragma once

#include "kits/weapons/weapon.h"

namespace kits {

class Projectile;

// Fires `Missile` from the muzzle, along its forward axis. The projectile's
// `Owner` becomes the launcher's `Owner` (or the launcher's root object) and,
// when `Speed` is set, its speed too.
class WeaponLauncher : public Weapon {
public:
    const platform::Template* Missile = nullptr;
    float Speed = 0.0f;  // 0: the projectile's own
    platform::Ref<platform::Object> lastMissile;

protected:
    void fire() override;
};

}  // namespace kits
