#pragma once

#include "platform/platform.h"

// Turns the models of a selection panel slowly about the vertical axis, so
// a robot or gun on show is seen from every side.
class SelectionTurntable final : public platform::Behaviour {
public:
    float degreesPerSecond = 28.0f;

protected:
    void onFrame(const platform::Frame& frame) override;
};
