#pragma once

// The racing kit's car controller: a top speed (km/h) that the car's driver
// never aims past, and a boost reserve that lifts its pace on the straights
// while it lasts. RaceDriver on the same object asks it for each step's pace.
//
//   auto& car = rival.addComponent<RaceCarController>();
//   car.topSpeed = 180.0f;  car.boost = car.maxBoost;

#include "platform/platform.h"

namespace kits {

class RaceCarController final : public platform::Behaviour {
public:
    float topSpeed = 200.0f;    // km/h
    float boost = 0.0f;         // the reserve, 0..maxBoost
    float maxBoost = 1000.0f;
    float boostUse = 100.0f;    // of the reserve per second of boosting
    float boostFactor = 1.25f;  // the pace while boosting, times the driver's own
    bool boosting = false;      // read back: the last pace asked for was boosted

    static constexpr float kKmhPerMetrePerSecond = 3.6f;

    // The pace in m/s for a driver that wants `wanted`: boosted on a straight
    // while the reserve lasts (spending it over `dt`), never above the top
    // speed, never below 0. Bad settings (NaN, negative) count as none.
    float pace(float wanted, bool straight, float dt);
    float topSpeedMetresPerSecond() const;
};

}  // namespace kits
