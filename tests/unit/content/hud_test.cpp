#include <gtest/gtest.h>

#include "content/gameplay/clock_text.h"

TEST(ClockText, ReadsMinutesAndTwoDigitSeconds) {
    const struct Case {
        float timeLeft;
        const char* shown;
    } cases[] = {
        {180.0f, "3:00"}, {179.5f, "2:59"}, {61.0f, "1:01"}, {59.99f, "0:59"},
        {600.0f, "10:00"}, {0.4f, "0:00"}, {0.0f, "0:00"}, {-3.0f, "0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        EXPECT_EQ(ClockText::format(c.timeLeft), c.shown);
    }
    // The Timer's own fields, out of range as a run-out leaves them, still read as a clock.
    EXPECT_EQ(ClockText::format(2.0f, 7.0f), "2:07");
    EXPECT_EQ(ClockText::format(-1.0f, -1.0f), "0:00");
    EXPECT_EQ(ClockText::format(0.0f, 60.0f), "0:59");
}
