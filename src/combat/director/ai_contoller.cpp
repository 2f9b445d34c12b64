/*
 * Keeps two live counts and their limits, reachable through a static handle that is set on waking
 * and cleared on destruction. The code here only ever lowers the counts.
 */
#include "combat/director/ai_contoller.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/registry.h"

using namespace platform;

Ref<AIContoller> AIContoller::manager;

// Published for the scene it lives in; cleared with it.
void AIContoller::onAwake() { manager = Ref<AIContoller>(this); }

void AIContoller::onDestroy() {
    // Clears the handle only if it still points here, so an old instance cannot wipe out a newer
    // one's registration.
    if (manager.get() == this) manager = {};
}

// Clamped at zero: lowering a count of 0 gives max(0, -1) = 0.
void AIContoller::lowerVehicles() { currentVehiclesEnemies = std::max(0, currentVehiclesEnemies - 1); }

void AIContoller::lowerHumans() { currentHumanEnemies = std::max(0, currentHumanEnemies - 1); }

MECHDRIVE_CLASS(AIContoller) {
    cls.staticField("manager", &AIContoller::manager)
        .field("currentVehiclesEnemies", &AIContoller::currentVehiclesEnemies)
        .field("maxVehiclesEnemies", &AIContoller::maxVehiclesEnemies)
        .field("currentHumanEnemies", &AIContoller::currentHumanEnemies)
        .field("maxHumanEnemies", &AIContoller::maxHumanEnemies)
        .op("lowerVehicles", &AIContoller::lowerVehicles)
        .op("lowerHumans", &AIContoller::lowerHumans);
}
