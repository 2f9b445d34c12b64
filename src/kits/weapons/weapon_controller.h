#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace kits {

class Weapon;

// The weapons of one vehicle or turret. Launching respects each weapon's
// fire rate; an index outside the list or an empty slot launches nothing.
class WeaponController : public platform::Behaviour {
public:
    std::vector<platform::Ref<Weapon>> weapons;
    int CurrentWeapon = 0;

    // True when a shot went off.
    bool LaunchWeapon();
    bool LaunchWeapon(int index);
    void SwitchWeapon(int index);
    Weapon* weapon(int index) const;
};

}  // namespace kits
