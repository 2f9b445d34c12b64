#include "combat/placed_enemy.h"

#include "combat/ai_controll.h"
#include "combat/damage_manager.h"
#include "level/game_manager.h"

using namespace platform;

bool PlacedEnemy::countDeath(Object& enemy) {
    auto* mark = enemy.getComponent<PlacedEnemy>();
    if (!mark || mark->counted) return false;
    mark->counted = true;
    // A damage receiver on the enemy gives the place back on its own path;
    // whichever path comes first counts, the other finds it done.
    if (auto* receiver = enemy.getComponent<DamageManager>()) {
        if (receiver->killed) return false;
        receiver->killed = true;
    }
    if (AIControll::manager) AIControll::manager->releaseEnemy();
    if (mark->countsInTotal && GameManager::instance && GameManager::instance->totalEnemiesSpawned > 0)
        --GameManager::instance->totalEnemiesSpawned;
    return true;
}

bool PlacedEnemy::claimKill(Object& enemy) {
    auto* receiver = enemy.getComponent<DamageManager>();
    if (!receiver) return true;
    if (receiver->killedOnce) return false;
    receiver->killedOnce = true;
    return true;
}

MECHDRIVE_CLASS(PlacedEnemy) {
    cls.field("countsInTotal", &PlacedEnemy::countsInTotal)
        .field("counted", &PlacedEnemy::counted)
        .op("CountDeath", [](PlacedEnemy& self) -> bool { return PlacedEnemy::countDeath(self.object()); });
}
