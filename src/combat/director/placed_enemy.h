#pragma once

#include "platform/platform.h"

// Marks an enemy the director placed, so its death hands the director's
// counts back exactly once, whichever receiver (damage receiver, shooter
// wrapper, gunner, traffic death) reports it first.
class PlacedEnemy final : public platform::Behaviour {
public:
    // The director raised GameManager.totalEnemiesSpawned for this enemy
    // (it does when it places one; an enemy placed by other means may not).
    bool countsInTotal = true;
    bool counted = false;

    // Lowers AIControll.manager.currentEnemies and, where it was raised,
    // GameManager.totalEnemiesSpawned, once per enemy; false when the enemy
    // was not placed by the director or its death was counted already.
    static bool countDeath(platform::Object& enemy);

    // Whether a gunner's death report takes the kill's objective step or
    // points: true once per enemy, false when the damage receiver on it (a
    // helicopter's, beside its gunner health) took the kill already.
    static bool claimKill(platform::Object& enemy);

protected:
    // An enemy removed without a death (a clean-up, a fall out of the world)
    // gives its place back too, or the level would run dry.
    void onDestroy() override { countDeath(object()); }
};
