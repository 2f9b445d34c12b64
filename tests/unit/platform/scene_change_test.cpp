/*
 * Exercises changing the active scene: at once between frames, at the end of the frame or call
 * when asked from inside one, and over several frames in the background. SetUp registers the
 * scenes and loads Alpha; every scene it registers except Bare builds one ScKeeper. The keeper
 * writes awake, late and destroy notes that the tests drain with take(), so the order of teardown
 * and build can be compared line by line. Instance fields start over with each new keeper, while
 * the static awake count runs on from test to test and is therefore compared by difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/prefs_store.h"
#include "support/engine_fixture.h"

using namespace platform;
using mdtest::Lines;
using mdtest::note;
using mdtest::take;

namespace {

// The scene's manager: publishes itself as the instance when it wakes.
class ScKeeper : public Behaviour {
public:
    static Ref<ScKeeper> instance;
    static int awakes;  // across every scene of the run

    int coins = 0;
    int frames = 0;
    // Recorded before onAwake overwrites the instance, so false shows that the previous keeper was
    // already destroyed and its Ref had gone empty.
    bool instanceWasSetAtAwake = false;
    // One-shot orders from a test, carried out in the next onFrame so that the request comes from
    // inside a frame.
    std::string loadFromFrame;
    bool reloadFromFrame = false;

    void AddCoin() { ++coins; }

protected:
    void onAwake() override {
        instanceWasSetAtAwake = static_cast<bool>(instance);
        instance = Ref<ScKeeper>(this);
        ++awakes;
        note(scene().name() + ":awake");
    }
    void onFrame(const Frame&) override {
        ++frames;
        if (!loadFromFrame.empty()) {
            // The change waits for the end of the frame, so this keeper is still alive to clear
            // its own field after the call.
            EXPECT_TRUE(scene().engine().loadScene(loadFromFrame));
            loadFromFrame.clear();
        }
        if (reloadFromFrame) {
            reloadFromFrame = false;
            EXPECT_TRUE(scene().engine().reloadScene());
        }
    }
    // Names the engine's active scene rather than the keeper's own, so the note also shows that a
    // requested change has not happened by the late phase.
    void onLateFrame(const Frame&) override { note(scene().engine().activeSceneName() + ":late"); }
    void onDestroy() override { note(scene().name() + ":destroy"); }
};

Ref<ScKeeper> ScKeeper::instance;
int ScKeeper::awakes = 0;

}  // namespace

MECHDRIVE_CLASS(ScKeeper) {
    cls.instance(&ScKeeper::instance)
        .staticField("awakes", &ScKeeper::awakes)
        .field("coins", &ScKeeper::coins)
        .op("AddCoin", &ScKeeper::AddCoin);
}

namespace {

class SceneChange : public mdtest::EngineTest {
protected:
    void SetUp() override {
        // The order of registration gives the build index: Alpha 0, Beta 1, Gamma 2.
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            addScene(name, [](Scene& s) { s.createObject("Keeper").addComponent<ScKeeper>(); });
        }
        addScene("Bare", [](Scene& s) { s.createObject("Nothing"); });
        ASSERT_TRUE(engine.loadScene("Alpha"));
        // Drops the note from Alpha's awake, so a test sees only what it causes itself.
        take();
    }
    // Reads the instance on each call and so yields the new keeper after a change. It needs a
    // scene with a keeper: after loading Bare the instance is empty.
    ScKeeper& keeper() { return *ScKeeper::instance; }
};

TEST_F(SceneChange, BetweenFramesTheSceneChangesAtOnce) {
    // A Ref does not keep its target alive; both of these turn empty when Alpha is torn down.
    Ref<ScKeeper> old(keeper());
    Ref<Object> oldObject(&keeper().object());
    const int awakes = ScKeeper::awakes;
    ASSERT_TRUE(engine.loadScene("Beta"));
    EXPECT_EQ(engine.activeSceneName(), "Beta");
    EXPECT_EQ(take(), (Lines{"Alpha:destroy", "Beta:awake"}));
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldObject);
    ASSERT_TRUE(ScKeeper::instance);
    EXPECT_FALSE(keeper().instanceWasSetAtAwake) << "the old manager was still published";
    EXPECT_EQ(ScKeeper::awakes, awakes + 1);

    ASSERT_TRUE(engine.loadScene(0));  // by build index
    EXPECT_EQ(engine.activeSceneName(), "Alpha");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 0);
}

TEST_F(SceneChange, FromInsideAFrameTheSceneChangesAtItsEnd) {
    frames(1);
    take();
    keeper().loadFromFrame = "Beta";
    frames(1);
    // The rest of the frame still belongs to the old scene.
    EXPECT_EQ(take(), (Lines{"Alpha:late", "Alpha:destroy", "Beta:awake"}));
    EXPECT_EQ(engine.activeSceneName(), "Beta");
    frames(1);
    // The count is 1, not 2: the new keeper woke at the end of the previous frame and got no
    // onFrame from it.
    EXPECT_EQ(keeper().frames, 1);

    // Script-driven calls from outside a frame wait for the call to return.
    {
        Engine::CallScope scope(engine);
        // The call returns true although the change is still pending; closing the scope carries it
        // out.
        ASSERT_TRUE(engine.loadScene("Gamma"));
        EXPECT_EQ(engine.activeSceneName(), "Beta");
    }
    EXPECT_EQ(engine.activeSceneName(), "Gamma");
}

TEST_F(SceneChange, InstancesResetWhileStaticsAndTheStoreCarryOver) {
    keeper().AddCoin();
    keeper().AddCoin();
    engine.prefs().setInt("coins", keeper().coins);
    Prefs::setString("pilot", "Vega");
    const int awakes = ScKeeper::awakes;

    ASSERT_TRUE(engine.loadScene("Bare"));
    EXPECT_FALSE(ScKeeper::instance) << "a scene without a manager leaves none published";
    ASSERT_TRUE(engine.loadScene("Beta"));
    EXPECT_EQ(keeper().coins, 0);
    EXPECT_EQ(engine.prefs().getInt("coins"), 2);
    EXPECT_EQ(Prefs::getString("pilot"), "Vega");
    // Two loads but one awake, since Bare has no keeper.
    EXPECT_EQ(ScKeeper::awakes, awakes + 1);
}

TEST_F(SceneChange, ReloadingBuildsTheSceneAfresh) {
    frames(30);
    keeper().AddCoin();
    Ref<ScKeeper> before(keeper());
    EXPECT_GT(engine.time().timeSinceSceneLoad(), 0.4);
    keeper().reloadFromFrame = true;
    frames(1);
    EXPECT_EQ(engine.activeSceneName(), "Alpha");
    EXPECT_FALSE(before);
    EXPECT_EQ(keeper().coins, 0);
    // The reload ran after the frame's callbacks, so the fresh keeper has not counted a frame yet.
    EXPECT_EQ(keeper().frames, 0);
    EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 0.0, 1e-9);
    ASSERT_TRUE(engine.reloadScene());  // and from outside a frame, at once
    EXPECT_EQ(engine.activeSceneName(), "Alpha");
}

TEST_F(SceneChange, AnUnknownSceneChangesNothing) {
    Ref<ScKeeper> before(keeper());
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(42));
    EXPECT_EQ(engine.loadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(Log::contains("no scene named \"Nowhere\""));
    EXPECT_EQ(engine.activeSceneName(), "Alpha");
    // The Ref still being set rules out a silent reload of Alpha, which the scene name alone would
    // not show.
    EXPECT_TRUE(before);
}

TEST_F(SceneChange, ABackgroundLoadReportsProgressThenSwitchesByItself) {
    engine.setAsyncLoadFrames(4);
    auto load = engine.loadSceneAsync("Beta");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->sceneName(), "Beta");
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    // Loading covers the first 0.9 of the progress in equal parts: with 4 frames each adds 0.9 / 4
    // = 0.225. The switch takes one further frame, which brings it to 1.
    const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f};
    for (float p : expected) {
        frames(1);
        EXPECT_FLOAT_EQ(load->progress(), p);
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(engine.activeSceneName(), "Alpha");
    }
    EXPECT_EQ(keeper().frames, 4) << "the old scene runs on while the next one loads";
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.activeSceneName(), "Beta");
    frames(10);
    EXPECT_EQ(engine.activeSceneName(), "Beta");
}

TEST_F(SceneChange, ScenesAddedLaterLeaveLoadsInFlightIntact) {
    // A builder that registers more scenes while its own entry is being loaded.
    addScene("Grower", [this](Scene& s) {
        for (int i = 0; i < 64; ++i) addScene("Grown" + std::to_string(i), nullptr);
        s.createObject("Keeper").addComponent<ScKeeper>();
    });
    engine.setAsyncLoadFrames(2);
    auto load = engine.loadSceneAsync("Beta");
    ASSERT_NE(load, nullptr);
    // Growing the list of scenes during the load must not disturb the entry being loaded; Beta
    // also keeps its index 1, as later scenes go behind it.
    for (int i = 0; i < 64; ++i) addScene("Later" + std::to_string(i), nullptr);
    frames(3);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(engine.activeSceneName(), "Beta");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 1);

    Log::clearRecent();
    ASSERT_TRUE(engine.loadScene("Grower"));
    EXPECT_EQ(engine.activeSceneName(), "Grower");
    EXPECT_TRUE(Log::contains("scene \"Grower\" loaded"));
    ASSERT_TRUE(engine.loadScene("Grown63"));
    EXPECT_EQ(engine.activeSceneName(), "Grown63");
}

TEST_F(SceneChange, ADirectLoadSupersedesABackgroundOne) {
    struct Case {
        const char* what;
        bool fromInsideAFrame;
    };
    for (const Case c : {Case{"between frames", false}, Case{"inside a frame", true}}) {
        SCOPED_TRACE(c.what);
        // The second round would otherwise start in Gamma, the scene it is meant to switch to.
        ASSERT_TRUE(engine.loadScene("Alpha"));
        engine.setAsyncLoadFrames(3);
        auto background = engine.loadSceneAsync("Beta");
        frames(1);
        if (c.fromInsideAFrame) {
            keeper().loadFromFrame = "Gamma";
            frames(1);
        } else {
            ASSERT_TRUE(engine.loadScene("Gamma"));
        }
        EXPECT_EQ(engine.activeSceneName(), "Gamma");
        // Well past the 3 loading frames and the switching one, so a background load still running
        // would have replaced Gamma with Beta by now.
        frames(10);
        EXPECT_EQ(engine.activeSceneName(), "Gamma");
        EXPECT_FALSE(background->isDone());
    }
}

}  // namespace
