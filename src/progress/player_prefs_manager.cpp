/*
 * Gives the player's saved state plain getters and setters, each bound to one key of the table.
 * Coins, level, player and gun choices are read and written as they are. Ownership flags go
 * through two helpers instead, so that robots, robot guns and car guns follow one rule.
 */
#include "progress/player_prefs_manager.h"

using namespace progress;

namespace {

// A number that was never stored reads the family's default 0 and so counts as not owned.
bool owned(const NumberedKey<int>& family, int n) { return family.on(n); }

// Ownership only grows: a false grants nothing and takes nothing back.
void grant(const NumberedKey<int>& family, int n, bool value) {
    // The stored value is a constant 1, so without this test a false would grant the item.
    if (value) family.set(n, 1);
}

}  // namespace

std::string PlayerPrefsManager::numberedKey(std::string_view prefix, int n) {
    // Builds the same text as NumberedKey::name: "robotGun" and 4 give "robotGun4".
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

float PlayerPrefsManager::GetPlayerCoins() { return keys::player_coins.get(); }
// Replaces the whole balance and checks no range; a caller that adds or spends reads the old
// amount first.
void PlayerPrefsManager::SetPlayerCoins(float value) { keys::player_coins.set(value); }

int PlayerPrefsManager::GetCurrentLevel() { return keys::CurrentLevel.get(); }
void PlayerPrefsManager::SetCurrentLevel(int value) { keys::CurrentLevel.set(value); }

int PlayerPrefsManager::GetCurrentPlayer() { return keys::currentPlayer.get(); }
void PlayerPrefsManager::SetCurrentPlayer(int value) { keys::currentPlayer.set(value); }

int PlayerPrefsManager::GetRobotGun() { return keys::currentRobotGun.get(); }
void PlayerPrefsManager::SetRobotGun(int value) { keys::currentRobotGun.set(value); }

int PlayerPrefsManager::GetCarCurrentGun() { return keys::CarCurrentGun.get(); }
void PlayerPrefsManager::SetCarCurrentGun(int value) { keys::CarCurrentGun.set(value); }

bool PlayerPrefsManager::GetRobotStatus(int robotnumber) { return owned(keys::robotStatus, robotnumber); }
void PlayerPrefsManager::SetRobotStatus(int robotNumber, bool value) { grant(keys::robotStatus, robotNumber, value); }

bool PlayerPrefsManager::GetRobotGunStatus(int roboGunNumber) { return owned(keys::robotGun, roboGunNumber); }
void PlayerPrefsManager::SetRobotGunStatus(int roboGunNumber, bool value) {
    grant(keys::robotGun, roboGunNumber, value);
}

bool PlayerPrefsManager::GetCarGunStatus(int gunNumber) { return owned(keys::CarGun, gunNumber); }
void PlayerPrefsManager::SetCarGunStatus(int gunNumber, bool value) { grant(keys::CarGun, gunNumber, value); }
