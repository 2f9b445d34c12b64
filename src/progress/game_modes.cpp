#include "progress/game_modes.h"

#include "platform/prefs.h"

using platform::Prefs;

namespace progress {

namespace {
constexpr int kButtonsPerPage = 8;
}

ModeChoice modeChoice(int i) {
    switch (i) {
        case 0: return {"Career Mode Selected", kCareer, false, false, false};
        case 1: return {"Multiplayer Mode Selected", kMultiplayer, false, false, false};
        case 2: return {"Titan Mode Selected", kCareer, false, true, false};
        case 3: return {"Point Mode Selected", kPoint, false, false, false};
        case 4: return {"Zombie Mode Selected", kCareer, true, false, false};
        case 5: return {"OpenWorld Mode Selected", kCareer, false, false, true};
        default: return {"", i, false, false, false};
    }
}

ModeChoice applyModeChoice(int i) {
    const ModeChoice c = modeChoice(i);
    // A mode and its variant flags are one choice: never half of one.
    platform::PrefsTransaction save;
    Prefs::setInt(kModeKey, c.mode);
    Prefs::setInt(kZombieKey, c.zombie ? 1 : 0);
    Prefs::setInt(kTitanKey, c.titan ? 1 : 0);
    Prefs::setInt(kOpenWorldKey, c.openWorld ? 1 : 0);
    save.commit();
    return c;
}

const char* levelKeyOf(int mode) {
    switch (mode) {
        case kCareer: return "CurrentLevel";
        case kMultiplayer: return "selected_multi_level_is";
        case kTruck: return "selected_truck_level_is";
        case kPoint: return "selected_point_level_is";
        default: return nullptr;
    }
}

const char* unlockKeyOf(int mode, bool zombie, bool titan) {
    switch (mode) {
        case kCareer: return zombie ? "UnlockedLevels_Zombie" : titan ? "UnlockedLevels_Titan" : "UnlockedLevels";
        case kMultiplayer: return "UnlockedLevels_multi_levels";
        case kTruck: return "UnlockedLevels_truck";
        case kPoint: return "UnlockedLevels_point";
        default: return nullptr;
    }
}

const char* storedUnlockKey() {
    return unlockKeyOf(Prefs::getInt(kModeKey), Prefs::getInt(kZombieKey) == 1, Prefs::getInt(kTitanKey) == 1);
}

int levelIndexOfButton(int mode, int onPageNumber, int page) {
    if (mode == kMultiplayer) return onPageNumber - 1;
    return onPageNumber + kButtonsPerPage * page - 1;
}

}  // namespace progress
