#pragma once

#include <string>
#include <string_view>

#include "progress/keys.h"

// Everything the game remembers about the player between sessions, under the
// key names the saved preferences have always used. Holds no state: every
// call goes straight to platform::Prefs.
class PlayerPrefsManager {
public:
    PlayerPrefsManager() = delete;

    // Its names for the keys of the table it reads and writes.
    static constexpr const char* activeLevel = progress::keys::CurrentLevel.name();
    static constexpr const char* activePlayer = progress::keys::currentPlayer.name();
    static constexpr const char* playerCoins = progress::keys::player_coins.name();
    static constexpr const char* currentGun = progress::keys::CarCurrentGun.name();
    static constexpr const char* currentRobotGun = progress::keys::currentRobotGun.name();

    // Prefixes of the numbered ownership keys, e.g. "robotStatus13".
    static constexpr const char* carGunCurrentStatus = progress::keys::CarGun.prefix();
    static constexpr const char* RobotGunCurrentStatus = progress::keys::robotGun.prefix();
    static constexpr const char* RobotCurrentStatus = progress::keys::robotStatus.prefix();

    // The prefix followed directly by the decimal number.
    static std::string numberedKey(std::string_view prefix, int n);

    static float GetPlayerCoins();
    static void SetPlayerCoins(float value);

    static int GetCurrentLevel();
    static void SetCurrentLevel(int value);

    static int GetCurrentPlayer();
    static void SetCurrentPlayer(int value);

    static int GetRobotGun();
    static void SetRobotGun(int value);

    static int GetCarCurrentGun();
    static void SetCarCurrentGun(int value);

    // Ownership flags: owned exactly when the stored value is 1. Setting
    // false does nothing, so nothing the player has bought is ever taken back.
    static bool GetRobotStatus(int robotnumber);
    static void SetRobotStatus(int robotNumber, bool value);

    static bool GetRobotGunStatus(int roboGunNumber);
    static void SetRobotGunStatus(int roboGunNumber, bool value);

    static bool GetCarGunStatus(int gunNumber);
    static void SetCarGunStatus(int gunNumber, bool value);
};
