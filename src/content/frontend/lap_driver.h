#pragma once

#include <vector>

#include "platform/platform.h"

// Drives a car of the car kit round a loop of points with no one at the
// wheel: it steers for the point ahead, holds a cruising speed on the
// straights and eases off where the road turns. Shown again, it sets off
// from the first point at rest.
class LapDriver final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> points;
    float cruiseSpeed = 11.0f;   // m/s on the straights
    float cornerSpeed = 6.0f;    // m/s while the point ahead is well off the nose
    float reachDistance = 5.0f;  // a point counts as passed this close
    int currentPoint = 0;

protected:
    void onEnable() override;
    void onPhysicsStep(const platform::Frame& step) override;
};
