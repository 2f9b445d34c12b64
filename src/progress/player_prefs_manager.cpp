/*
 * Gives each remembered player value a typed getter and setter over the preference store. Single
 * values sit under fixed keys, while ownership goes through owned and grant, which build one key
 * per item with numberedKey. Item numbers are not range-checked here, so the caller must pass one
 * that exists.
 */
#include "progress/player_prefs_manager.h"

#include "platform/prefs.h"

using platform::Prefs;

namespace {

// A key that was never stored reads as 0 and so as not owned.
bool owned(std::string_view prefix, int n) {
    return Prefs::getInt(PlayerPrefsManager::numberedKey(prefix, n), 0) == 1;
}

void grant(std::string_view prefix, int n, bool value) {
    // Granting robot 13 stores robotStatus13 = 1; a false does not even create the key.
    if (value) Prefs::setInt(PlayerPrefsManager::numberedKey(prefix, n), 1);
}

}  // namespace

std::string PlayerPrefsManager::numberedKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

float PlayerPrefsManager::GetPlayerCoins() { return Prefs::getFloat(playerCoins, 0.0f); }
// Replaces the balance: to spend 50 of 200 coins, a caller stores 150.
void PlayerPrefsManager::SetPlayerCoins(float value) { Prefs::setFloat(playerCoins, value); }

// Uses the same key as levelKeyOf for career mode, so a write through either is seen by both.
int PlayerPrefsManager::GetCurrentLevel() { return Prefs::getInt(activeLevel); }
void PlayerPrefsManager::SetCurrentLevel(int value) { Prefs::setInt(activeLevel, value); }

int PlayerPrefsManager::GetCurrentPlayer() { return Prefs::getInt(activePlayer); }
void PlayerPrefsManager::SetCurrentPlayer(int value) { Prefs::setInt(activePlayer, value); }

int PlayerPrefsManager::GetRobotGun() { return Prefs::getInt(currentRobotGun); }
void PlayerPrefsManager::SetRobotGun(int value) { Prefs::setInt(currentRobotGun, value); }

int PlayerPrefsManager::GetCarCurrentGun() { return Prefs::getInt(currentGun); }
void PlayerPrefsManager::SetCarCurrentGun(int value) { Prefs::setInt(currentGun, value); }

bool PlayerPrefsManager::GetRobotStatus(int robotnumber) { return owned(RobotCurrentStatus, robotnumber); }
void PlayerPrefsManager::SetRobotStatus(int robotNumber, bool value) { grant(RobotCurrentStatus, robotNumber, value); }

bool PlayerPrefsManager::GetRobotGunStatus(int roboGunNumber) { return owned(RobotGunCurrentStatus, roboGunNumber); }
void PlayerPrefsManager::SetRobotGunStatus(int roboGunNumber, bool value) {
    grant(RobotGunCurrentStatus, roboGunNumber, value);
}

bool PlayerPrefsManager::GetCarGunStatus(int gunNumber) { return owned(carGunCurrentStatus, gunNumber); }
void PlayerPrefsManager::SetCarGunStatus(int gunNumber, bool value) { grant(carGunCurrentStatus, gunNumber, value); }
