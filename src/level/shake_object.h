#pragma once

#include <glm/vec3.hpp>

#include "platform/platform.h"

// Jitters its object (a camera) in x and y for a while, around where the
// shake found it, and puts it back there when the shake ends.
class ShakeObject final : public platform::Behaviour {
public:
    float shakeTimer = -1.0f;
    float shakeAmount = 0.0f;

    void ShakeCamera(float shakePower, float shakeDuration);

protected:
    void onFrame(const platform::Frame& frame) override;
    void onDisable() override;

private:
    void settle();
    bool m_shaking = false;
    glm::vec3 m_rest{0.0f};
};
