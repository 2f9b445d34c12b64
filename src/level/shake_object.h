#pragma once

#include "platform/platform.h"

// Jitters its object (a camera) in x and y for a while.
class ShakeObject final : public platform::Behaviour {
public:
    float shakeTimer = -1.0f;
    float shakeAmount = 0.0f;

    void ShakeCamera(float shakePower, float shakeDuration);

protected:
    void onFrame(const platform::Frame& frame) override;
};
