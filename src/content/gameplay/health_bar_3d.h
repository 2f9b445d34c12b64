#pragma once

#include "platform/platform.h"

// A health bar over an enemy in the world: the bar's object carries the
// slider or filled image the enemy's rules lower, and this shows its share
// as the length of the red fill, turned to face the level's camera.
class HealthBar3D final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> fill;
    float width = 1.6f;  // the fill's length at full health

    // The share shown, 0..1.
    float shown = 1.0f;

protected:
    void onLateFrame(const platform::Frame& frame) override;
};
