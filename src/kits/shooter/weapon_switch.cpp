/*
 * Keeps the active state of a list of weapon objects in line with `current`. Switching and
 * holstering both set the index first, then let show() apply it to the whole list, then update the
 * motor's equipped mark if a motor is found.
 */
#include "kits/shooter/weapon_switch.h"

#include <string>

#include "kits/shooter/character_motor.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

void WeaponSwitch::onStart() { show(); }

void WeaponSwitch::show() {
    for (size_t i = 0; i < weapons.size(); ++i) {
        // With `current` at -1 no index matches, so every weapon still present is hidden.
        if (Object* w = weapons[i].get()) w->setActive(static_cast<int>(i) == current);
    }
}

void WeaponSwitch::switchTo(int index) {
    if (index < 0 || index >= static_cast<int>(weapons.size())) {
        Log::error("WeaponSwitch on \"" + object().name() + "\": no weapon " + std::to_string(index) + " of " +
                   std::to_string(weapons.size()));
        return;
    }
    current = index;
    show();
    if (auto* motor = object().getComponentInParent<CharacterMotor>()) motor->isEquipped = true;
}

void WeaponSwitch::next() {
    if (weapons.empty()) return;
    // From -1 this draws weapon 0; with three weapons, 2 wraps to 0.
    switchTo(current + 1 >= static_cast<int>(weapons.size()) ? 0 : current + 1);
}

void WeaponSwitch::holster() {
    current = -1;
    show();
    if (auto* motor = object().getComponentInParent<CharacterMotor>()) motor->isEquipped = false;
}

Object* WeaponSwitch::currentWeapon() const {
    // `current` is a public field and may hold an index outside the list, so it is checked again
    // here.
    return current >= 0 && current < static_cast<int>(weapons.size()) ? weapons[static_cast<size_t>(current)].get()
                                                                        : nullptr;
}

MECHDRIVE_CLASS(WeaponSwitch) {
    cls.field("weapons", &WeaponSwitch::weapons)
        .field("current", &WeaponSwitch::current)
        .op("SwitchTo", &WeaponSwitch::switchTo)
        .op("Next", &WeaponSwitch::next)
        .op("Holster", &WeaponSwitch::holster);
}

}  // namespace kits
