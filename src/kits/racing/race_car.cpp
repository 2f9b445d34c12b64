/*
 * Turns the speed a driver wants into the pace it gets, capped at the top speed; each boosted call
 * also drains the reserve, so pace() should be called once per step.
 */
#include "kits/racing/race_car.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace kits {

namespace {
float sane(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }
}  // namespace

float RaceCarController::topSpeedMetresPerSecond() const { return sane(topSpeed, 0.0f) / kKmhPerMetrePerSecond; }

float RaceCarController::pace(float wanted, bool straight, float dt) {
    wanted = sane(wanted, 0.0f);
    const float reserveCap = sane(maxBoost, 0.0f);
    boost = std::clamp(sane(boost, 0.0f), 0.0f, reserveCap);
    boosting = straight && boost > 0.0f && wanted > 0.0f;
    if (boosting) {
        // Wanting 12 at factor 1.25 gives 15, and 0.02 s at a use of 100 costs 2. The lift is full
        // even when less than that is left, since the reserve stops at 0.
        wanted *= std::max(sane(boostFactor, 1.0f), 1.0f);
        boost = std::max(0.0f, boost - sane(boostUse, 0.0f) * sane(dt, 0.0f));
    }
    return std::min(wanted, topSpeedMetresPerSecond());
}

}  // namespace kits

using kits::RaceCarController;

MECHDRIVE_CLASS_NAMED(RaceCarController, "RaceCarController") {
    cls.field("topSpeed", &RaceCarController::topSpeed)
        .field("boost", &RaceCarController::boost)
        .field("maxBoost", &RaceCarController::maxBoost)
        .field("boostUse", &RaceCarController::boostUse)
        .field("boostFactor", &RaceCarController::boostFactor)
        .field("boosting", &RaceCarController::boosting);
}
