#pragma once

#include "platform/platform.h"

// Spins a checkpoint marker about its own forward axis.
class RotateCheckpoint final : public platform::Behaviour {
public:
    float rotateSpeed = 90.0f;  // degrees per second

protected:
    void onFrame(const platform::Frame& frame) override;
};
