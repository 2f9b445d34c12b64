/*
 * Publishes the preference accessor by name. The key names become static properties that are given
 * a getter and no setter, and the getters and setters become operations bound straight to the
 * static methods. The quoted names are what callers look up, so a C++ member can be renamed
 * without touching them, while changing a quoted name breaks its users.
 */
#include <string>

#include "platform/registry.h"
#include "progress/player_prefs_manager.h"

// Scripts and the inspector reach the accessor by its operation names, and
// read the key names it uses (read-only: the stored data depends on them).
MECHDRIVE_CLASS(PlayerPrefsManager) {
    // Builds the getter for one key name: the inner lambda keeps a copy of the pointer and makes a
    // string on each read. The pointer refers to a string literal, which lives as long as the
    // program, so the getter can run long after this registration.
    const auto key = [](const char* k) { return [k] { return std::string(k); }; };
    // A property is named after the C++ constant, not the stored key: reading activeLevel gives
    // "CurrentLevel".
    cls.staticProperty("activeLevel", key(PlayerPrefsManager::activeLevel))
        .staticProperty("activePlayer", key(PlayerPrefsManager::activePlayer))
        .staticProperty("playerCoins", key(PlayerPrefsManager::playerCoins))
        .staticProperty("currentGun", key(PlayerPrefsManager::currentGun))
        .staticProperty("currentRobotGun", key(PlayerPrefsManager::currentRobotGun))
        .staticProperty("carGunCurrentStatus", key(PlayerPrefsManager::carGunCurrentStatus))
        .staticProperty("RobotGunCurrentStatus", key(PlayerPrefsManager::RobotGunCurrentStatus))
        .staticProperty("RobotCurrentStatus", key(PlayerPrefsManager::RobotCurrentStatus))
        .op("GetPlayerCoins", &PlayerPrefsManager::GetPlayerCoins)
        .op("SetPlayerCoins", &PlayerPrefsManager::SetPlayerCoins)
        .op("GetCurrentLevel", &PlayerPrefsManager::GetCurrentLevel)
        .op("SetCurrentLevel", &PlayerPrefsManager::SetCurrentLevel)
        .op("GetCurrentPlayer", &PlayerPrefsManager::GetCurrentPlayer)
        .op("SetCurrentPlayer", &PlayerPrefsManager::SetCurrentPlayer)
        .op("GetRobotGun", &PlayerPrefsManager::GetRobotGun)
        .op("SetRobotGun", &PlayerPrefsManager::SetRobotGun)
        .op("GetCarCurrentGun", &PlayerPrefsManager::GetCarCurrentGun)
        .op("SetCarCurrentGun", &PlayerPrefsManager::SetCarCurrentGun)
        .op("GetRobotStatus", &PlayerPrefsManager::GetRobotStatus)
        .op("SetRobotStatus", &PlayerPrefsManager::SetRobotStatus)
        .op("GetRobotGunStatus", &PlayerPrefsManager::GetRobotGunStatus)
        .op("SetRobotGunStatus", &PlayerPrefsManager::SetRobotGunStatus)
        .op("GetCarGunStatus", &PlayerPrefsManager::GetCarGunStatus)
        .op("SetCarGunStatus", &PlayerPrefsManager::SetCarGunStatus);
}
