#pragma once

#include "platform/platform.h"

// The robot's supersonic blast: lives 4 s and spends itself on the first
// enemy, vehicle, person, raptor or tank that enters it. Civilians in its
// way are knocked down and the blast goes on.
class SuperSonicMode final : public platform::Behaviour {
public:
    static constexpr float kLife = 4.0f;
    static constexpr int kHit = 150;

    // Read back: the blast took its one hit and ignores everything after.
    bool spent = false;

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
};
