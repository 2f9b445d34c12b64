#pragma once

#include <string>

#include "platform/platform.h"

// The level clock as minutes:seconds on the Text beside it, from the Timer's
// minutes and seconds while it runs, and from the level's limit while it
// waits for the mission dialog to close.
class ClockText final : public platform::Behaviour {
public:
    platform::Ref<platform::Text> label;

    // "m:ss"; a negative time reads 0:00.
    static std::string format(float minutes, float seconds);
    static std::string format(float timeLeft);

protected:
    void onFrame(const platform::Frame& frame) override;
};
