/*
 * Turns a held button or a scripted call into a launch from one slot of the weapon list. Both
 * paths end in LaunchWeapon(int), which finds the slot through weapon() and leaves the fire rate
 * to the weapon's own launch().
 */
#include "kits/weapons/weapon_controller.h"

#include "kits/weapons/weapon.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

Weapon* WeaponController::weapon(int index) const {
    if (index < 0 || index >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<size_t>(index)].get();
}

void WeaponController::onFrame(const Frame&) {
    // Asked every frame; launch() refuses those that come too early, so at 60 frames a second and
    // a FireRate of 0.2 about one in twelve fires.
    if (!triggerButton.empty() && scene().engine().input().getButton(triggerButton)) LaunchWeapon();
}

bool WeaponController::LaunchWeapon() { return LaunchWeapon(CurrentWeapon); }

bool WeaponController::LaunchWeapon(int index) {
    if (!isActiveAndEnabled()) return false;
    Weapon* w = weapon(index);
    return w && w->launch();
}

void WeaponController::SwitchWeapon(int index) {
    // A bad index or an empty slot keeps the current choice.
    if (weapon(index)) CurrentWeapon = index;
}

MECHDRIVE_CLASS(WeaponController) {
    cls.field("weapons", &WeaponController::weapons)
        .field("CurrentWeapon", &WeaponController::CurrentWeapon)
        .field("triggerButton", &WeaponController::triggerButton)
        .op("LaunchWeapon", [](WeaponController& c) { return c.LaunchWeapon(); })
        .op("LaunchWeapon", [](WeaponController& c, int index) { return c.LaunchWeapon(index); })
        .op("SwitchWeapon", &WeaponController::SwitchWeapon);
}

}  // namespace kits
