#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/registry.h"

using namespace platform;

// The Time class reads and writes the clocks of the engine of this run; an
// engine made inside another (a tool, a test) hands "current" back on exit.
TEST(TimeClass, ReachesTheNewestLiveEngineAndFallsBackWhenItGoes) {
    SceneCatalog catalog;
    Engine outer(catalog);
    const ClassInfo* time = Registry::global().find("Time");
    ASSERT_NE(time, nullptr);
    const FieldInfo* scale = time->field("timeScale");
    const FieldInfo* gameTime = time->field("time");
    ASSERT_TRUE(scale && gameTime);
    {
        Engine inner(catalog);
        EXPECT_EQ(Engine::current(), &inner);
        EXPECT_TRUE(scale->set(nullptr, 0, Value(0.25f)));
        EXPECT_FLOAT_EQ(inner.time().timeScale(), 0.25f);
        EXPECT_FLOAT_EQ(outer.time().timeScale(), 1.0f);
    }
    EXPECT_EQ(Engine::current(), &outer);
    EXPECT_TRUE(scale->set(nullptr, 0, Value(0)));
    EXPECT_FLOAT_EQ(outer.time().timeScale(), 0.0f);
    // Read-only clocks refuse writes, and a negative scale is refused by Time.
    EXPECT_FALSE(gameTime->set(nullptr, 0, Value(3.0f)));
    EXPECT_TRUE(scale->set(nullptr, 0, Value(-1.0f)));
    EXPECT_FLOAT_EQ(outer.time().timeScale(), 0.0f);
}
