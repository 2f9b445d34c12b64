#pragma once

#include <glm/vec4.hpp>

#include "platform/platform.h"
#include "platform/render/components.h"

// Particle effects as content writes them: one description with the
// engine's own defaults, so a builder names only what makes its effect.
namespace content {

struct Effect {
    glm::vec4 startColor{1.0f, 0.8f, 0.3f, 1.0f};
    glm::vec4 endColor{1.0f, 0.2f, 0.0f, 0.0f};
    float startSpeed = 3.0f;
    float startSize = 0.3f;
    float startLifetime = 1.5f;
    float spread = 25.0f;  // cone half-angle round the object's up axis, degrees
    float gravity = 0.0f;
    float duration = 0.0f;  // seconds of emission a play; 0 emits until stopped
    float emissionRate = 20.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;

    // The same effect as one short burst of `count` particles over its
    // duration, with room for twice as many alive at once.
    Effect burst(int count) const;
};

platform::ParticleSystem& addEffect(platform::Object& o, const Effect& effect);

}  // namespace content
