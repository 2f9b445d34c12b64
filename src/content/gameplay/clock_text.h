#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// The level clock as minutes:seconds on `label`, from the Timer's minutes
// and seconds while it runs, and from the level's limit while it waits for
// the mission dialog to close. The clock's `row` (caption, bar, figure) shows
// only in a level with a time limit; open world has none. Sits outside the
// row, which it switches off.
class ClockText final : public platform::Behaviour {
public:
    platform::Ref<platform::Text> label;
    std::vector<platform::Ref<platform::Object>> row;

    // "m:ss"; a negative time reads 0:00.
    static std::string format(float minutes, float seconds);
    static std::string format(float timeLeft);

protected:
    void onFrame(const platform::Frame& frame) override;
};
