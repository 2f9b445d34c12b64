#include "frontend/give_coins.h"

#include "frontend/manger.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

void GiveCoins::GiveReward() {
    if (m_paid) return;
    m_paid = true;
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + kGift);
    if (Object* m = manager.get()) {
        if (auto* screen = m->getComponent<manger>()) screen->UpdatePlayerCoinsText();
    }
}

MECHDRIVE_CLASS(GiveCoins) { cls.field("manager", &GiveCoins::manager).op("GiveReward", &GiveCoins::GiveReward); }
