#include "combat/director/placed_enemy.h"

#include "combat/director/ai_controll.h"
#include "combat/damage/damage_manager.h"
#include "level/game_manager.h"

using namespace platform;

bool PlacedEnemy::countDeath(Object& enemy) {
    auto* mark = enemy.getComponent<PlacedEnemy>();
    if (!mark || mark->counted) return false;
    mark->counted = true;
    if (AIControll::manager) AIControll::manager->releaseEnemy();
    if (mark->countsInTotal && GameManager::instance && GameManager::instance->totalEnemiesSpawned > 0)
        --GameManager::instance->totalEnemiesSpawned;
    return true;
}

// The damage receiver's own kill flag is the one both share: its kill path
// sets it before it takes the step.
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
