/*
 * Links the mode buttons to the saved progress. A choice number becomes a mode with at most one
 * career flag set, and applyModeChoice stores those four values together. Later calls read them
 * back from the store, as no copy is held here, and pick the level and unlock keys that belong to
 * them.
 */
#include "progress/game_modes.h"

#include "platform/prefs.h"

namespace progress {

ModeChoice modeChoice(int i) {
    switch (i) {
        case kCareerChoice: return {"Career Mode Selected", kCareer, false, false, false};
        case kMultiplayerChoice: return {"Multiplayer Mode Selected", kMultiplayer, false, false, false};
        // Choice 2 is a career variant although kTruck is also 2, so no choice number stores the
        // truck mode.
        case kTitanChoice: return {"Titan Mode Selected", kCareer, false, true, false};
        case kPointChoice: return {"Point Mode Selected", kPoint, false, false, false};
        case kZombieChoice: return {"Zombie Mode Selected", kCareer, true, false, false};
        case kOpenWorldChoice: return {"OpenWorld Mode Selected", kCareer, false, false, true};
        default: return {"", i, false, false, false};
    }
}

ModeChoice applyModeChoice(int i) {
    const ModeChoice c = modeChoice(i);
    // A mode and its variant flags are one choice: never half of one.
    platform::PrefsTransaction save;
    // The zeros are written too: choosing zombie after titan must also clear TitanMode, or both
    // flags would read as on.
    keys::mode_is.set(c.mode);
    keys::ZombieMode.set(c.zombie ? 1 : 0);
    keys::TitanMode.set(c.titan ? 1 : 0);
    keys::NewOpenWorld.set(c.openWorld ? 1 : 0);
    save.commit();
    return c;
}

int storedMode() { return keys::mode_is.get(); }
bool zombieMode() { return keys::ZombieMode.on(); }
bool titanMode() { return keys::TitanMode.on(); }
bool openWorldMode() { return keys::NewOpenWorld.on(); }

const Key<int>* levelKeyOf(int mode) {
    switch (mode) {
        case kCareer: return &keys::CurrentLevel;
        case kMultiplayer: return &keys::selected_multi_level_is;
        case kTruck: return &keys::selected_truck_level_is;
        case kPoint: return &keys::selected_point_level_is;
        default: return nullptr;
    }
}

const Key<int>* wonLevelKeyOf(int mode) { return mode == kMultiplayer ? nullptr : levelKeyOf(mode); }

const Key<int>* unlockKeyOf(int mode, bool zombie, bool titan) {
    switch (mode) {
        case kCareer:
            // Open world has no unlock key of its own and shares the plain career one.
            return zombie ? &keys::UnlockedLevels_Zombie : titan ? &keys::UnlockedLevels_Titan : &keys::UnlockedLevels;
        case kMultiplayer: return &keys::UnlockedLevels_multi_levels;
        case kTruck: return &keys::UnlockedLevels_truck;
        case kPoint: return &keys::UnlockedLevels_point;
        default: return nullptr;
    }
}

const Key<int>* storedUnlockKey() { return unlockKeyOf(storedMode(), zombieMode(), titanMode()); }

int levelIndexOfButton(int mode, int onPageNumber, int page) {
    if (mode == kMultiplayer) return onPageNumber - 1;
    // Buttons count from 1, indices and pages from 0: button 3 on page 2 is 3 + 16 - 1 = 18.
    return onPageNumber + kLevelButtonsPerPage * page - 1;
}

}  // namespace progress
