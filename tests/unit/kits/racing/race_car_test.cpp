/*
 * Runs one table of cases through the car controller's pace(), each on a fresh controller with a
 * 0.1 s step, and checks both results of a call: the speed returned and the boost left in the
 * controller.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kits/racing/race_car.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace mdtest {
namespace {

TEST(RaceCarController, PaceIsBoostedOnStraightsAndHeldUnderTheTopSpeed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float wanted;
        bool straight;
        float boost;
        float topSpeed;  // km/h
        float pace;      // m/s
        float boostLeft;
    };
    // Boost on a straight multiplies the pace by 1.25 (15 becomes 18.75) and burns 100 a second,
    // so 0.1 s takes 500 to 490. The top speed is applied after it: 36 km/h is 10 m/s, yet the
    // boost is still spent.
    const Case cases[] = {
        {"no boost", 15.0f, true, 0.0f, 200.0f, 15.0f, 0.0f},
        {"boost on a straight", 15.0f, true, 500.0f, 200.0f, 18.75f, 490.0f},
        {"boost kept for a bend", 15.0f, false, 500.0f, 200.0f, 15.0f, 500.0f},
        {"top speed caps the boost", 15.0f, true, 500.0f, 36.0f, 10.0f, 490.0f},
        {"top speed caps the pace", 30.0f, false, 0.0f, 72.0f, 20.0f, 0.0f},
        {"last of the reserve", 15.0f, true, 4.0f, 200.0f, 18.75f, 0.0f},
        {"reserve past its cap", 15.0f, false, 5000.0f, 200.0f, 15.0f, 1000.0f},
        {"NaN top speed stops it", 15.0f, true, 0.0f, nan, 0.0f, 0.0f},
        {"NaN reserve is none", 15.0f, true, nan, 200.0f, 15.0f, 0.0f},
        {"backwards pace is none", -5.0f, true, 500.0f, 200.0f, 0.0f, 500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kits::RaceCarController car;
        car.boost = c.boost;
        car.topSpeed = c.topSpeed;
        EXPECT_NEAR(car.pace(c.wanted, c.straight, 0.1f), c.pace, 1e-4f);
        EXPECT_NEAR(car.boost, c.boostLeft, 1e-3f);
    }
}

}  // namespace
}  // namespace mdtest
