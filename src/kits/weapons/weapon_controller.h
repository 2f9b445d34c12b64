#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace kits {

class Weapon;

// The weapons of one vehicle or turret. Launching respects each weapon's
// fire rate; an index outside the list or an empty slot launches nothing.
// While the input button named by `triggerButton` is held, the current
// weapon launches by itself.
class WeaponController : public platform::Behaviour {
public:
    std::vector<platform::Ref<Weapon>> weapons;
    int CurrentWeapon = 0;
    std::string triggerButton;

    // True when a shot went off.
    bool LaunchWeapon();
    bool LaunchWeapon(int index);
    void SwitchWeapon(int index);
    Weapon* weapon(int index) const;

protected:
    void onFrame(const platform::Frame& frame) override;
};

}  // namespace kits
