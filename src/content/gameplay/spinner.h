#pragma once

#include <glm/vec3.hpp>

#include "platform/platform.h"

// Turns its object about a local axis: rotors, radar dishes.
class Spinner final : public platform::Behaviour {
public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float degreesPerSecond = 720.0f;

protected:
    void onFrame(const platform::Frame& frame) override {
        transform().rotate(axis, degreesPerSecond * frame.dt, platform::Space::Self);
    }
};
