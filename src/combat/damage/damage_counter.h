#pragma once

#include "platform/component.h"

// A ramming volume on the player's forms: what enters it takes an area hit.
// While enabled it hurts one damage receiver at most (`once`); disabling
// it rearms it. Soldiers, civilians and zombies it meets are not counted.
class DamageCounter final : public platform::Behaviour {
public:
    bool once = false;

protected:
    void onTriggerEnter(platform::Collider& other) override;
    void onDisable() override;
};
