/*
 * Runs a car's control component beside the kit's controller and checks the boost and top speed it
 * writes there. Within a frame of loading it has found the controller and set both values; from
 * thirty seconds of game time on it sets them again whenever they are changed.
 */
#include <gtest/gtest.h>

#include "kits/racing/race_car.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "vehicles/custom_car_control.h"

using namespace platform;

namespace mdtest {
namespace {

class CustomCarControlTest : public EngineTest {
protected:
    CustomCarControlTest() {
        load([this](Scene& s) {
            Object& car = s.createObject("Rival1");
            kit = &car.addComponent<kits::RaceCarController>();
            kit->topSpeed = 90.0f;
            custom = &car.addComponent<CustomCarControl>();
        });
        frames(1);
    }
    kits::RaceCarController* kit = nullptr;
    CustomCarControl* custom = nullptr;
};

TEST_F(CustomCarControlTest, FullBoostAtTheStartKeptFullFromThirtySeconds) {
    EXPECT_EQ(custom->my_Controls.get(), kit);
    EXPECT_FLOAT_EQ(kit->boost, 1000.0f);
    EXPECT_FLOAT_EQ(kit->topSpeed, 200.0f);
    // Spent before the half minute, it stays spent.
    kit->boost = 100.0f;
    frames(60 * 29);
    EXPECT_FALSE(custom->control);
    EXPECT_FLOAT_EQ(kit->boost, 100.0f);
    // The fixture's frame, 29 s and 61 more make 1802 frames, just past 30 s at 60 a second.
    frames(61);
    EXPECT_TRUE(custom->control);
    EXPECT_FLOAT_EQ(kit->boost, 1000.0f);
    kit->boost = 0.0f;
    kit->topSpeed = 10.0f;
    frames(1);
    EXPECT_FLOAT_EQ(kit->boost, 1000.0f);
    EXPECT_FLOAT_EQ(kit->topSpeed, 200.0f);
}

TEST_F(CustomCarControlTest, ThePauseHoldsTheHalfMinuteBack) {
    engine.time().setTimeScale(0.0f);
    // Forty seconds of frames at time scale 0 must add nothing to the count.
    frames(60 * 40);
    EXPECT_FALSE(custom->control);
    engine.time().setTimeScale(1.0f);
    frames(60 * 31);
    EXPECT_TRUE(custom->control);
}

}  // namespace
}  // namespace mdtest
