// However a script or the game turns the time scale, a frame ends: the
// scale is held to 0..100 and the fixed steps of one frame stay bounded.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/time.h"

using namespace platform;

TEST(TimeLimits, TheScaleIsHeldToAHundredWithOneLine) {
    for (float asked : {1e30f, 1e10f, 101.0f}) {
        SCOPED_TRACE(asked);
        Time t;
        t.setTimeScale(asked);
        EXPECT_FLOAT_EQ(t.timeScale(), 100.0f);
        EXPECT_TRUE(Log::contains("is more than 100; 100 is used"));
        // A long stall at the largest scale is a third of a second of real
        // time, 33.3 s of game time: 1,667 fixed steps at most, never more.
        const int steps = t.beginFrame(10.0);
        EXPECT_GT(steps, 1600);
        EXPECT_LE(steps, 1667);
        EXPECT_LE(t.beginFrame(1.0 / 60.0), 84);
    }
    Time t;
    t.setTimeScale(100.0f);
    EXPECT_FLOAT_EQ(t.timeScale(), 100.0f);
    t.setTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(t.timeScale(), 100.0f);
}
