#include <gtest/gtest.h>

#include "content/gameplay/clock_text.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/widgets.h"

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

// Whatever the robot HUD's pause button is bound to, the car HUD's runs too,
// while the robot HUD is hidden: bindings first, then listeners, once each.
TEST(CarHud, PauseButtonWorksTheRobotHudsBindings) {
    platform::Log::setEcho(false);
    platform::Engine engine;
    ASSERT_TRUE(engine.loadScene("GamePlay"));
    platform::Scene& scene = *engine.activeScene();
    auto* gm = scene.findPath("GameManager")->getComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    platform::Button* robotPause = gm->pauseButton->getComponent<platform::Button>();
    robotPause->bind(*gm, "ChangeSenstivity", platform::Value(0.3f));
    int heard = 0;
    robotPause->addListener([&] { ++heard; });
    scene.findPath("RobotCanvas")->setActive(false);
    platform::Object* car = scene.findPath("CarCanvas");
    car->setActive(true);
    platform::Button* carPause = car->findChild("PauseButton")->getComponent<platform::Button>();
    ASSERT_TRUE(carPause->press());
    EXPECT_FLOAT_EQ(gm->touchTrackPad->touchSmoothing, 0.3f);
    EXPECT_EQ(heard, 1);
    platform::Log::setEcho(true);
}
