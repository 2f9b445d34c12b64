#pragma once

#include "platform/platform.h"

// A fuel can of the ride mission: touched by the player's form it counts
// once and makes way for a new can near the player; one left far behind is
// moved near the player every ten seconds.
class DestroyItself final : public platform::Behaviour {
public:
    static constexpr float kFarAway = 150.0f;

    bool isGoodCollectable = true;
    const platform::Template* confettiParticleSystem = nullptr;
    bool taken = false;

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    platform::Sequence watchDistance();
    void replace(bool delayed);
};
