#include "platform/registry.h"
#include "progress/player_prefs_manager.h"

// Scripts and the inspector reach the accessor by its operation names.
MECHDRIVE_CLASS(PlayerPrefsManager) {
    cls.op("GetPlayerCoins", &PlayerPrefsManager::GetPlayerCoins)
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
