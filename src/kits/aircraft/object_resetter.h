#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace kits {

// Watches the Rigidbody on its object. Tipped over (its up axis below
// `uprightLimit`), or pushing its engine against something while barely
// moving, for `waitTime` seconds: the body goes back upright, still, on its
// heading, `resetHeight` above the last place it was upright and well.
class ObjectResetter : public platform::Behaviour {
public:
    float waitTime = 3.0f;       // seconds
    float uprightLimit = 0.3f;   // the world height of the up axis below which the body counts as tipped
    float stuckSpeed = 0.5f;     // m/s; slower than this with the throttle open is stuck
    float stuckThrottle = 0.5f;  // throttle input from which slow means stuck
    float resetHeight = 2.0f;

    // Read back.
    int resets = 0;
    float troubleTime = 0.0f;    // seconds the body has been tipped or stuck
    glm::vec3 safePoint{0.0f};

    void resetNow();

protected:
    void onStart() override;
    void onPhysicsStep(const platform::Frame& step) override;
};

}  // namespace kits
