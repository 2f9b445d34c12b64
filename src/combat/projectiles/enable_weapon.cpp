/*
 * Shows the weapon models that belong to the saved car gun, leaving the other entries of the list
 * untouched.
 */
#include "combat/projectiles/enable_weapon.h"

#include <vector>

#include "platform/platform.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

void EnableWeapon::EnableWeapons() {
    currentWeapon = PlayerPrefsManager::GetCarCurrentGun();
    std::vector<size_t> shown;
    switch (currentWeapon) {
        case 0: shown = {3}; break;
        case 1: shown = {0, 1}; break;
        case 2: shown = {2}; break;
        default: break;
    }
    // Gun 1 needs entries 0 and 1. If the list holds one entry, 0 is shown, 1 is logged and
    // skipped, and the loop goes on. An unknown gun number shows nothing.
    for (size_t i : shown) {
        if (i >= weapons.size()) {
            Log::error("EnableWeapon on \"" + object().name() + "\": car gun " + std::to_string(currentWeapon) +
                       " needs weapons entry " + std::to_string(i) + " of " + std::to_string(weapons.size()));
            continue;
        }
        if (weapons[i]) weapons[i]->setActive(true);
    }
}

MECHDRIVE_CLASS(EnableWeapon) {
    cls.field("weapons", &EnableWeapon::weapons)
        .field("currentWeapon", &EnableWeapon::currentWeapon)
        .op("EnableWeapons", &EnableWeapon::EnableWeapons);
}
