#pragma once

#include "platform/component.h"
#include "platform/handle.h"

// The traffic and civilian counter of a level: the live traffic cars and
// civilians against their limits. Nothing places objects by it; deaths lower
// its counts, never below zero.
class AIContoller final : public platform::Behaviour {
public:
    static platform::Ref<AIContoller> manager;

    int currentVehiclesEnemies = 0;
    int maxVehiclesEnemies = 8;
    int currentHumanEnemies = 0;
    int maxHumanEnemies = 8;

    void lowerVehicles();
    void lowerHumans();

protected:
    void onAwake() override;
    void onDestroy() override;
};
