/*
 * Checks how one scene leads to another, either by a delayed start that counts game time or by a
 * progress loading that fills a bar. The tests register scenes in the catalog under a build index,
 * load the first and step frames, then read the active scene's name. The delayed start runs by
 * itself inside its scene, while the progress loading is stepped by hand, once a frame, with a bar
 * and a flag that the test owns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/loading.h"
#include "frontend/start_next_scene.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class LoadingTest : public mdtest::EngineTest {
protected:
    // Build indices 1 and 2 are where a scene may lead; the leading scene
    // comes from 10 up, one per call.
    LoadingTest() {
        catalog.add("Second", 1, [](Scene& s) { s.createObject("Marker"); });
        catalog.add("Third", 2, [](Scene& s) { s.createObject("Marker"); });
    }
    void chain(float wait, int next) {
        const std::string name = "First" + std::to_string(m_chains);
        // The name takes the count before it is raised, so the first call makes First0 at index 10
        // and the next First1 at index 11. A negative wait or next leaves the component's own
        // default in place.
        catalog.add(name, 10 + m_chains++, [wait, next](Scene& s) {
            auto& lead = s.createObject("Lead").addComponent<StartNextScene>();
            if (wait >= 0.0f) lead.mPlaySceneInSeconds = wait;
            if (next >= 0) lead.mNextScene = next;
        });
        ASSERT_TRUE(engine.loadScene(name));
    }
    int m_chains = 0;
    // Rounds to whole frames at 60 a second: 0.05 becomes 3 frames, and 0.0 runs none.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

TEST_F(LoadingTest, ADelayedStartWaitsItsGameSecondsThenLoadsItsBuildIndex) {
    struct Case {
        float wait;  // < 0: the default
        int next;    // < 0: the default
        double before, after;
        const char* lands;
    };
    // The two times bracket the switch: the first row still waits after 5.9 seconds and has moved
    // on by 6.1. The last row runs no frame before its first check, so even a zero wait must leave
    // the scene active right after the load.
    const Case cases[] = {{-1.0f, -1, 5.9, 0.2, "Second"}, {2.5f, 2, 2.4, 0.2, "Third"}, {0.0f, 1, 0.0, 0.05, "Second"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lands);
        chain(c.wait, c.next);
        const std::string first = engine.activeSceneName();
        seconds(c.before);
        EXPECT_EQ(engine.activeSceneName(), first);
        seconds(c.after);
        EXPECT_EQ(engine.activeSceneName(), c.lands);
    }
}

TEST_F(LoadingTest, ADelayedStartHoldsWhileGameTimeIsStopped) {
    chain(-1.0f, -1);
    frames(1);
    engine.time().setTimeScale(0.0f);
    seconds(10.0);
    EXPECT_EQ(engine.activeSceneName(), "First0");
    engine.time().setTimeScale(1.0f);
    seconds(6.1);
    EXPECT_EQ(engine.activeSceneName(), "Second");
}

TEST_F(LoadingTest, AnIndexNotInTheBuildIsLoggedAndTheSceneStays) {
    chain(1.0f, 42);
    seconds(1.2);
    EXPECT_EQ(engine.activeSceneName(), "First0");
    EXPECT_TRUE(Log::contains("build index 42 is not in this build"));
}

TEST_F(LoadingTest, AProgressLoadingFillsItsBarUntilNineTenthsThenLeavesTheSwitchToTheEngine) {
    catalog.add("From", 20, [](Scene& s) { s.createObject("Bar").addComponent<Image>().fillAmount = 0.0f; });
    catalog.add("To", 21, [](Scene& s) { s.createObject("Marker"); });
    ASSERT_TRUE(engine.loadScene("From"));
    // The Ref turns false when the bar's scene goes, which ends the loop below; a plain pointer
    // would dangle there.
    Ref<Image> bar(scene().find("Bar")->getComponent<Image>());
    EXPECT_EQ(frontend::startProgressLoading(scene(), "Nowhere"), nullptr);
    EXPECT_TRUE(Log::contains("\"Nowhere\" is not in this build"));

    auto load = frontend::startProgressLoading(scene(), "To");
    ASSERT_NE(load, nullptr);
    bool callOnce = true;
    float last = -1.0f;
    // Caps the loop at 100 steps, so a load that never finishes fails the checks below instead of
    // hanging.
    int steps = 0;
    // The bar goes with its scene once the engine switches.
    while (callOnce && bar && steps++ < 100) {
        ASSERT_TRUE(frontend::stepProgressLoading(load, bar.get(), callOnce));
        EXPECT_GE(bar->fillAmount, last);
        EXPECT_LE(bar->fillAmount, 1.0f);
        last = bar->fillAmount;
        frames(1);
    }
    EXPECT_GE(last, 0.8f) << "the bar nearly fills before the switch";
    frames(2);
    EXPECT_EQ(engine.activeSceneName(), "To");
    // Past nine tenths a step fills the bar and stops asking, even without a bar after that.
    Ref<Image> late(&scene().createObject("LateBar").addComponent<Image>());
    callOnce = true;
    ASSERT_TRUE(frontend::stepProgressLoading(load, late.get(), callOnce));
    EXPECT_FALSE(callOnce);
    EXPECT_GE(late->fillAmount, 0.9f);
    EXPECT_TRUE(frontend::stepProgressLoading(load, nullptr, callOnce));
    EXPECT_EQ(engine.activeSceneName(), "To");
}

TEST_F(LoadingTest, AProgressLoadingWithNoBarSaysSo) {
    catalog.add("From", 20, [](Scene& s) { s.createObject("Marker"); });
    catalog.add("To", 21, [](Scene& s) { s.createObject("Marker"); });
    ASSERT_TRUE(engine.loadScene("From"));
    auto load = frontend::startProgressLoading(scene(), "To");
    bool callOnce = true;
    // Stepped before any frame has run, a load with no bar returns false and leaves the flag up,
    // unlike the finished load in the test above, which needs no bar.
    EXPECT_FALSE(frontend::stepProgressLoading(load, nullptr, callOnce));
    EXPECT_TRUE(callOnce);
}

}  // namespace
