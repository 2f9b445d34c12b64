#pragma once

#include "platform/animation/animator.h"
#include "platform/platform.h"

// Fills its Image over `seconds` of real time each time it is shown: a
// waiting screen's progress bar.
class FillOnShow final : public platform::Behaviour {
public:
    float seconds = 1.0f;

protected:
    void onEnable() override;
    void onFrame(const platform::Frame& frame) override;

private:
    float m_elapsed = 0.0f;
};

namespace content {

// The victory stage: a studio far from the city with its own camera, where
// the robot dances one of three dances ("golf", "salsa", "simpleVic" on its
// animator) under confetti and spinning coins. It is shown only while the
// celebration panel is (the panel carries a ShowWhileShown pointing at it).
struct Celebration {
    platform::Object* stage = nullptr;
    platform::Animator* dancer = nullptr;
};

Celebration buildCelebrationStage(platform::Scene& scene);

}  // namespace content
