#pragma once

#include "platform/platform.h"

// The level clock on the level manager's object: counts game time down from
// the level's limit once the mission dialog closes, and hands over a lost run
// when it runs out.
class Timer final : public platform::Behaviour {
public:
    static platform::Ref<Timer> instance;

    float timeLeft = 300.0f;
    bool stop = true;
    platform::Ref<platform::Slider> timeSlider;
    float minutes = 0.0f;
    float seconds = 0.0f;
    float totalTime = 0.0f;
    // Set once the clock ran out, so the run is lost exactly once.
    bool expired = false;

    void StartTimer(float from);

protected:
    void onAwake() override { instance = platform::Ref<Timer>(this); }
    void onFrame(const platform::Frame& frame) override;
};
