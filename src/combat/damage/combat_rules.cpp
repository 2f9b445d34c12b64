#include "combat/damage/combat_rules.h"

#include "combat/damage/combat_tuning.h"
#include "combat/damage/enemy_health.h"
#include "level/game_manager.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/prefs.h"

using namespace platform;

namespace combat {

int currentMode() { return GameManager::instance ? GameManager::instance->mode_is : Prefs::getInt("mode_is"); }

std::optional<int> modeLevel() {
    const GameManager* gm = GameManager::instance.get();
    switch (currentMode()) {
        case GameManager::kCareer: return gm ? gm->levelNo : Prefs::getInt("CurrentLevel");
        case GameManager::kTruck: return gm ? gm->levelNo_truck : Prefs::getInt("selected_truck_level_is");
        case GameManager::kPoint: return gm ? gm->levelNo_point : Prefs::getInt("selected_point_level_is");
        default: return std::nullopt;
    }
}

float playerLoss(int base, float race) {
    const auto level = modeLevel();
    if (!level) return race;
    return static_cast<float>(CombatTuning::get().byLevel(base, *level));
}

bool reduceEnemyHealth(Object& o, float damage) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* health = dynamic_cast<EnemyHealth*>(c.get())) {
            health->ReduceEnemyHealth(damage);
            return true;
        }
    }
    return false;
}

Component* receiverOf(Object& o, std::string_view op) {
    for (const auto& c : o.components()) {
        if (c->enabled() && c->hasOperation(op)) return c.get();
    }
    return nullptr;
}

bool callOn(Object& o, std::string_view op, std::span<const Value> args) {
    Component* c = receiverOf(o, op);
    return c && c->callWith(op, args);
}

bool callOn(Object& o, std::string_view op, const Value& arg) {
    const Value args[] = {arg};
    return callOn(o, op, std::span<const Value>(args));
}

void hurtPlayer(float amount) {
    if (GameManager::instance) GameManager::instance->ReducePlayerHealth(amount);
}

}  // namespace combat
