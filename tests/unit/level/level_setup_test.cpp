/*
 * Starts a level manager from stored preferences and checks what it shows or hides on start-up. A
 * test hands its key and value pairs to start, which stores them, loads a new scene through build
 * and runs one frame, so the manager begins with just that case's settings. The tests then read
 * the active state of the objects build wired into the manager, some at once and some after
 * further frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/timer.h"
#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using Keys = std::vector<std::pair<const char*, int>>;

// A level manager with two career levels and a truck level, the joystick
// region with its hint, the pause button and the advert loader.
class SetUpTest : public mdtest::EngineTest {
protected:
    // The order matters: old keys are wiped first so nothing leaks from the previous case, and the
    // new ones are stored before the load, so they are in place when the manager starts. The
    // counter gives each load its own scene name. The reference returned belongs to that scene and
    // is not for use after the next start.
    GameManager& start(const Keys& keys) {
        Prefs::deleteAll();
        for (auto& [key, value] : keys) Prefs::setInt(key, value);
        load([this](Scene& s) { build(s); }, "SetUp" + std::to_string(m_loads++));
        frames(1);
        return *GameManager::instance;
    }

    void build(Scene& s) {
        Object& manager = s.createObject("GameManager");
        auto& gm = manager.addComponent<GameManager>();
        manager.addComponent<Timer>();
        manager.addComponent<AudioSource>();
        gm.robotPlayer = Ref<Object>(&s.createObject("Robot"));
        Object& joystick = s.createObject("JoystickRegion");
        s.createObject("Stick", &joystick);
        s.createObject("Hint", &joystick).setActive(false);
        gm.joystickRegion = Ref<Object>(&joystick);
        gm.pauseButton = Ref<Object>(&s.createObject("Pause"));
        // Begins hidden, so finding it active later proves that start-up showed it; the advert
        // loader below is hidden for the same reason.
        gm.pauseButton->setActive(false);
        gm.adsLoader = Ref<Object>(&s.createObject("AdsLoader"));
        gm.adsLoader->setActive(false);
        auto level = [&](const char* name) {
            Object& l = s.createObject(name);
            auto& stats = l.addComponent<LevelStats>();
            stats.missionText = "Go";
            stats.spawnPoints.emplace_back(&s.createObject("Spawn", &l));
            Object& goal = s.createObject("Objective", &l);
            goal.setActive(false);
            stats.objectives.emplace_back(&goal);
            l.setActive(false);
            return Ref<Object>(&l);
        };
        gm.Levels = {level("Career0"), level("Career1")};
        gm.Levels_Truck = {level("Truck0")};
    }

private:
    int m_loads = 0;
};

// The value 2 tells an exact match with one from a test for non-zero, and the last row shows that
// mode 2 does not change the answer.
TEST_F(SetUpTest, TheAdvertLoaderShowsOnlyWhenOpenWorldIsOne) {
    struct Case {
        Keys keys;
        bool shown;
    };
    const std::vector<Case> cases = {
        {{{"mode_is", 0}, {"NewOpenWorld", 0}}, false},
        {{{"mode_is", 0}, {"NewOpenWorld", 1}}, true},
        {{{"mode_is", 0}, {"NewOpenWorld", 2}}, false},
        {{{"mode_is", 2}, {"NewOpenWorld", 1}}, true},
    };
    for (const Case& c : cases) {
        // Reads the keys by position, so a row needs mode_is first and NewOpenWorld second.
        SCOPED_TRACE("mode " + std::to_string(c.keys[0].second) + ", NewOpenWorld " + std::to_string(c.keys[1].second));
        GameManager& gm = start(c.keys);
        EXPECT_EQ(gm.adsLoader->activeSelf(), c.shown);
    }
}

// The first career level hides the stick's hint region at once and shows it
// with its hint one frame later; every other run leaves the region as built.
TEST_F(SetUpTest, TheJoystickHintFollowsTheStoredFirstCareerLevel) {
    struct Case {
        const char* name;
        Keys keys;
        bool guided;
    };
    const std::vector<Case> cases = {
        {"career level 0", {{"mode_is", 0}, {"CurrentLevel", 0}}, true},
        {"open world, level 0 stored", {{"mode_is", 0}, {"CurrentLevel", 0}, {"NewOpenWorld", 1}}, true},
        {"career level 1", {{"mode_is", 0}, {"CurrentLevel", 1}}, false},
        {"truck level 0", {{"mode_is", 2}, {"CurrentLevel", 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = start(c.keys);
        Object& region = *gm.joystickRegion;
        EXPECT_TRUE(gm.pauseButton->activeSelf());
        EXPECT_EQ(region.activeSelf(), !c.guided);
        frames(2);
        EXPECT_TRUE(region.activeSelf());
        // Stick was created first and is child 0, which makes Hint child 1; swapping their
        // creation in build would break this.
        EXPECT_EQ(region.child(1)->activeSelf(), c.guided);
    }
}

}  // namespace
