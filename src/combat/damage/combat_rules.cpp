/*
 * Supplies the mode, the level number and the player's loss that hits are worked out from, and
 * finds components on an object by type or by operation name. The mode picks the level and the
 * level picks the loss, so the result follows the level manager when there is one and the stored
 * preferences otherwise. Lookups stop at the first enabled match.
 */
#include "combat/damage/combat_rules.h"

#include "combat/damage/combat_tuning.h"
#include "combat/damage/enemy_health.h"
#include "level/game_manager.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "progress/game_modes.h"

using namespace platform;

namespace combat {

int currentMode() { return GameManager::instance ? GameManager::instance->mode_is : progress::storedMode(); }

std::optional<int> modeLevel() {
    const GameManager* gm = GameManager::instance.get();
    switch (currentMode()) {
        case progress::kCareer: return gm ? gm->levelNo : progress::keys::CurrentLevel.get();
        case progress::kTruck: return gm ? gm->levelNo_truck : progress::keys::selected_truck_level_is.get();
        case progress::kPoint: return gm ? gm->levelNo_point : progress::keys::selected_point_level_is.get();
        default: return std::nullopt;
    }
}

// With the built-in step figures, a missile of base 40 at level 9 costs 3 × (9 div 4) + 40 = 46.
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

// False also covers a receiver that was found but whose callWith returned false.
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
