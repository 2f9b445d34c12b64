/*
 * Pins down on which frame delayed calls, waiting sequences and fixed physics steps run when an
 * engine is stepped by hand. TsClock is the probe: its hooks and named operations count or record,
 * its coroutines write to variables that the tests own, and the tests compare these after a known
 * number of frames. Outside the step-count and long-frame tests a frame lasts 1/60 s, so a time in
 * seconds times 60 is a frame number. Variables handed to a sequence by pointer have to live until
 * its last resume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;
using mdtest::Lines;
using mdtest::note;
using mdtest::take;

namespace {

enum class Wait { Game, Real, Next, End, Until };

class TsClock : public Behaviour {
public:
    int ticks = 0;
    int hides = 0;
    bool shown = false;
    int frames = 0;
    int physicsSteps = 0;
    int laps[2] = {0, 0};
    // A real delta is not negative, so -1 shows that the hook has not run yet; 0 would not, being
    // the normal value while paused.
    float lastDt = -1.0f;
    float lastRealDt = -1.0f;
    float physicsDt = -1.0f;
    bool journalPhases = false;
    // Run once from inside the next frame hook.
    std::function<void()> inNextFrame;

    void Tick() { ++ticks; }
    // Shows a message for 2 s of game time; showing again restarts the 2 s.
    void Show() {
        shown = true;
        // The pending Hide goes first so that only the new one is left: shown at 0 and again at
        // 1.5 s, the message goes at 3.5 s, not at 2 s.
        cancelInvoke("Hide");
        invoke("Hide", 2.0f);
    }
    void Hide() {
        shown = false;
        ++hides;
    }

    uint64_t frameNow() const { return scene().time().frameCount(); }

    // Reports how many frames lie between start and resume. The amount is in seconds for Game and
    // Real, in frames for Until, and unused for Next and End.
    Sequence waitFor(Wait kind, double amount, int* framesTaken) {
        // Read before the first wait, so a sequence started inside a frame hook counts from that
        // very frame.
        const uint64_t from = frameNow();
        switch (kind) {
            case Wait::Game: co_await waitGame(amount); break;
            case Wait::Real: co_await waitReal(amount); break;
            case Wait::Next: co_await nextFrame(); break;
            case Wait::End: co_await endOfFrame(); break;
            case Wait::Until:
                co_await waitUntil([this, from, amount] { return static_cast<double>(frameNow() - from) >= amount; });
                break;
        }
        *framesTaken = static_cast<int>(frameNow() - from);
    }
    // Adds one per frame after its start and never ends by itself, so a counter that stands still
    // shows that the sequence was stopped.
    Sequence count(int* counter) {
        for (;;) {
            co_await nextFrame();
            ++*counter;
        }
    }
    Sequence flagAfterGame(double seconds, bool* flag) {
        co_await waitGame(seconds);
        *flag = true;
    }
    Sequence flagAfterReal(double seconds, bool* flag) {
        co_await waitReal(seconds);
        *flag = true;
    }
    Sequence awaitOther(SequenceHandle other, int* doneAtFrame) {
        co_await other;
        *doneAtFrame = static_cast<int>(frameNow());
    }
    Sequence setsBeforeWaiting(bool* flag) {
        *flag = true;
        co_await nextFrame();
    }
    Sequence endsAtOnce(bool* flag) {
        *flag = true;
        // Needed even with nothing to wait for: a co_ keyword is what makes the body a coroutine.
        co_return;
    }
    Sequence everyEndOfFrame() {
        for (;;) {
            co_await endOfFrame();
            note("endOfFrame");
        }
    }

protected:
    void onFrame(const Frame& f) override {
        ++frames;
        lastDt = f.dt;
        lastRealDt = f.realDt;
        if (journalPhases) note("frame");
        if (inNextFrame) {
            // Moved out and cleared before it runs, so it fires once and may itself set
            // inNextFrame for a later frame. The clearing is explicit because a moved-from
            // std::function is left in an unspecified state.
            auto run = std::move(inNextFrame);
            inNextFrame = nullptr;
            run();
        }
    }
    void onPhysicsStep(const Frame& step) override {
        ++physicsSteps;
        physicsDt = step.dt;
    }
    void onLateFrame(const Frame&) override {
        if (journalPhases) note("late");
    }
};

}  // namespace

// Delayed calls find operations by these names, so a misspelt or missing entry is reported only
// when the call comes due, not by the compiler.
MECHDRIVE_CLASS(TsClock) {
    cls.field("ticks", &TsClock::ticks)
        .op("Tick", &TsClock::Tick)
        .op("Show", &TsClock::Show)
        .op("Hide", &TsClock::Hide);
}

namespace {

class Scheduling : public mdtest::EngineTest {
protected:
    void SetUp() override {
        load([](Scene&) {});
    }
    // A clock on an object of its own, started (its first frame has run).
    TsClock& clock(std::string name = "Clock") {
        TsClock& c = scene().createObject(std::move(name)).addComponent<TsClock>();
        frames(1);
        return c;
    }
};

TEST_F(Scheduling, PausedGameTimeStopsGameWaitsStepsAndCallsButNotRealWaits) {
    TsClock& c = clock();
    bool gameDone = false, realDone = false;
    c.startSequence(c.flagAfterGame(1.0, &gameDone));
    c.startSequence(c.flagAfterReal(1.0, &realDone));
    c.invoke("Tick", 0.5f);
    c.invokeRepeating("Tick", 0.2f, 0.2f);
    const double game0 = engine.time().gameTime();
    const double real0 = engine.time().realTime();
    const int steps0 = c.physicsSteps;

    // Both waits and both calls are set up while time still runs. The 90 frames then bring 1.5 s
    // of real time and no game time.
    engine.time().setTimeScale(0.0f);
    frames(90);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(c.physicsSteps, steps0);
    EXPECT_EQ(engine.time().gameTime(), game0);
    EXPECT_NEAR(engine.time().realTime() - real0, 1.5, 1e-9);
    // The frame hook goes on running while paused, with a dt of 0 and an unchanged realDt.
    EXPECT_EQ(c.lastDt, 0.0f);
    EXPECT_FLOAT_EQ(c.lastRealDt, static_cast<float>(kFrame));

    engine.time().setTimeScale(1.0f);
    frames(60);
    EXPECT_TRUE(gameDone);
    // In one game second the single call comes at 0.5 s and the repeats at 0.2, 0.4, 0.6, 0.8 and
    // 1.0 s, so the pause used up none of their delays.
    EXPECT_EQ(c.ticks, 1 + 5);  // the single call and five of the repeating one
    EXPECT_GT(c.physicsSteps, steps0);
}

TEST(FixedSteps, CountsFollowGameTimeWithLongFramesClamped) {
    struct Case {
        double frameSeconds;
        int frames;
        float timeScale;
        int steps;
    };
    // A step covers 0.02 s of scaled game time and a frame counts for at most 1/3 s. One frame of
    // 1 s therefore gives 16 steps, and the remainder is carried over: three frames of 0.5 s give
    // 50 steps, not 3 * 16 = 48.
    const Case cases[] = {
        {1.0 / 60.0, 60, 1.0f, 50}, {0.02, 10, 1.0f, 10}, {0.05, 4, 1.0f, 10}, {1.0 / 60.0, 60, 0.5f, 25},
        {1.0 / 60.0, 60, 0.0f, 0},  {1.0, 1, 1.0f, 16},   {0.5, 3, 1.0f, 50},  {1.0 / 30.0, 30, 2.0f, 100},
    };
    Log::setEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.frameSeconds) + " s at scale " +
                     std::to_string(c.timeScale));
        // Declared before the engine built from it, so it is destroyed after the engine.
        SceneCatalog catalog;
        TsClock* clock = nullptr;
        catalog.add("Steps", 0, [&](Scene& s) { clock = &s.createObject("Clock").addComponent<TsClock>(); });
        Engine engine(catalog);
        engine.loadScene("Steps");
        engine.time().setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine.step(c.frameSeconds);
        EXPECT_EQ(clock->physicsSteps, c.steps);
        if (c.steps > 0) {
            EXPECT_FLOAT_EQ(clock->physicsDt, Time::kFixedStep);
        }
        // The clamp comes before the scale and touches game time only: three frames of 0.5 s are
        // 1.0 s of game time but 1.5 s of real time.
        const double gameFrame = std::min<double>(c.frameSeconds, Time::kMaximumDelta) * c.timeScale;
        EXPECT_NEAR(engine.time().gameTime(), gameFrame * c.frames, 1e-6);
        EXPECT_NEAR(engine.time().realTime(), c.frameSeconds * c.frames, 1e-6);
        EXPECT_NEAR(clock->lastDt, gameFrame, 1e-6);
    }
    Log::setEcho(true);
}

TEST_F(Scheduling, EachWaitResumesOnTheFrameItPromises) {
    struct Case {
        const char* what;
        Wait kind;
        double amount;
        float timeScale;
        int framesTaken;
    };
    const Case cases[] = {
        {"a game wait of 0 still waits for the next frame", Wait::Game, 0.0, 1.0f, 1},
        {"next frame", Wait::Next, 0.0, 1.0f, 1},
        {"end of frame is this frame", Wait::End, 0.0, 1.0f, 0},
        {"half a game second", Wait::Game, 0.5, 1.0f, 30},
        {"half a game second at double speed", Wait::Game, 0.5, 2.0f, 15},
        {"half a real second at double speed", Wait::Real, 0.5, 2.0f, 30},
        {"half a real second while paused", Wait::Real, 0.5, 0.0f, 30},
        {"until four frames have passed", Wait::Until, 4.0, 1.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to normal first, since clock() runs a frame. The scale of the case is then set
        // before the frame in which the wait starts.
        engine.time().setTimeScale(1.0f);
        TsClock& clk = clock(c.what);
        int taken = -1;
        // Started inside the frame hook, with the end of that frame still ahead, which is why an
        // end-of-frame wait takes 0 frames.
        clk.inNextFrame = [&] { clk.startSequence(clk.waitFor(c.kind, c.amount, &taken)); };
        engine.time().setTimeScale(c.timeScale);
        // The limit makes a wait that never resumes fail with -1 instead of hanging the test.
        for (int i = 0; i < 100 && taken < 0; ++i) frames(1);
        EXPECT_EQ(taken, c.framesTaken);
        scene().destroy(clk.object());
    }
}

TEST_F(Scheduling, SequencesRunAtOnceToTheirFirstWait) {
    TsClock& c = clock();
    bool before = false, whole = false;
    const SequenceHandle waiting = c.startSequence(c.setsBeforeWaiting(&before));
    EXPECT_TRUE(before);
    EXPECT_TRUE(c.sequenceRunning(waiting));
    const SequenceHandle finished = c.startSequence(c.endsAtOnce(&whole));
    EXPECT_TRUE(whole);
    EXPECT_FALSE(c.sequenceRunning(finished));
    frames(1);
    EXPECT_FALSE(c.sequenceRunning(waiting));

    // Not on an inactive object: refused with a warning, nothing runs.
    c.object().setActive(false);
    bool ran = false;
    // Calling endsAtOnce only creates the sequence; its body runs once startSequence accepts it,
    // so ran stays false here. The handle of a refused start converts to false.
    EXPECT_FALSE(c.startSequence(c.endsAtOnce(&ran)));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Log::contains("sequence not started"));
}

TEST_F(Scheduling, AwaitingAHandleWaitsForThatSequenceToEnd) {
    TsClock& c = clock();
    bool innerDone = false;
    int innerFrame = -1, outerFrame = -1, afterStopFrame = -1, afterFinishedFrame = -1;
    const SequenceHandle inner = c.startSequence(c.flagAfterGame(0.2, &innerDone));
    c.startSequence(c.awaitOther(inner, &outerFrame));
    for (int i = 0; i < 30 && outerFrame < 0; ++i) {
        frames(1);
        if (innerDone && innerFrame < 0) innerFrame = static_cast<int>(c.frameNow());
        if (!innerDone) {
            EXPECT_EQ(outerFrame, -1);
        }
    }
    ASSERT_GT(innerFrame, 0);
    // The waiter may resume in the frame in which the inner sequence ends or in the next, so a
    // range is checked instead of one number.
    EXPECT_GE(outerFrame, innerFrame);
    EXPECT_LE(outerFrame, innerFrame + 1);

    // A sequence stopped from outside ends the wait too.
    int forever = 0;
    const SequenceHandle endless = c.startSequence(c.count(&forever));
    c.startSequence(c.awaitOther(endless, &afterStopFrame));
    frames(3);
    EXPECT_EQ(afterStopFrame, -1);
    c.stopSequence(endless);
    frames(2);
    EXPECT_GT(afterStopFrame, 0);

    // So does one that had already ended.
    c.startSequence(c.awaitOther(inner, &afterFinishedFrame));
    frames(1);
    EXPECT_GT(afterFinishedFrame, 0);
}

TEST_F(Scheduling, SequencesStopByHandleByOwnerAndOnDeactivationButNotOnDisable) {
    struct Case {
        const char* what;
        std::function<void(TsClock&, SequenceHandle first)> act;
        bool firstStops;
        bool secondStops;
    };
    const Case cases[] = {
        {"stop by handle", [](TsClock& c, SequenceHandle h) { c.stopSequence(h); }, true, false},
        {"stop an unknown handle", [](TsClock& c, SequenceHandle) { c.stopSequence(SequenceHandle{999999}); }, false,
         false},
        {"stop all", [](TsClock& c, SequenceHandle) { c.stopAllSequences(); }, true, true},
        {"object off and on again",
         [](TsClock& c, SequenceHandle) {
             // Switching back on does not revive the sequences: deactivation ends them for good,
             // also when it comes from a parent.
             c.object().setActive(false);
             c.object().setActive(true);
         },
         true, true},
        {"parent off and on again",
         [](TsClock& c, SequenceHandle) {
             Object& parent = c.scene().createObject("Parent");
             c.object().setParent(&parent);
             parent.setActive(false);
             parent.setActive(true);
         },
         true, true},
        {"behaviour disabled", [](TsClock& c, SequenceHandle) { c.setEnabled(false); }, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TsClock& c = clock(k.what);
        const SequenceHandle h = c.startSequence(c.count(&c.laps[0]));
        c.startSequence(c.count(&c.laps[1]));
        frames(2);
        ASSERT_EQ(c.laps[0], 2);
        // Both counters stand at 2 here. Three more frames bring a running one to 5 and leave a
        // stopped one at 2.
        k.act(c, h);
        frames(3);
        EXPECT_EQ(c.laps[0], k.firstStops ? 2 : 5);
        EXPECT_EQ(c.laps[1], k.secondStops ? 2 : 5);
        EXPECT_EQ(c.sequenceRunning(h), !k.firstStops);
        // The root is destroyed because one case has put the clock under a parent, which has to go
        // too.
        scene().destroy(c.object().root());
    }
}

TEST_F(Scheduling, ADelayedCallFiresOnceOnTheFrameItsGameTimeComes) {
    struct Case {
        float delay;
        int frame;  // of 1/60 s, counted from the call
    };
    // Delays as designers write them, exact in binary or not.
    const Case cases[] = {{0.5f, 30}, {0.1f, 6}, {0.2f, 12}, {0.0f, 1}, {1.25f, 75}, {0.35f, 21}};
    for (const auto& k : cases) {
        SCOPED_TRACE("delay " + std::to_string(k.delay));
        TsClock& c = clock();
        c.invoke("Tick", k.delay);
        EXPECT_TRUE(c.isInvoking("Tick"));
        frames(k.frame - 1);
        EXPECT_EQ(c.ticks, 0);
        frames(1);
        EXPECT_EQ(c.ticks, 1);
        EXPECT_FALSE(c.isInvoking("Tick"));
        frames(30);
        EXPECT_EQ(c.ticks, 1);
        scene().destroy(c.object());
    }

    // A name nobody registered is reported when it comes due, and nothing breaks.
    TsClock& c = clock();
    c.invoke("NoSuchOperation", 0.0f);
    frames(1);
    EXPECT_TRUE(Log::contains("NoSuchOperation"));
}

TEST_F(Scheduling, CancellingBeforeReArmingExtendsTheDisplay) {
    TsClock& c = clock();
    c.Show();
    frames(90);  // 1.5 s in, the message is showing and due to go at 2 s
    ASSERT_TRUE(c.shown);
    c.Show();  // shown again: now due at 3.5 s
    // Now 2.5 s in, past the 2 s of the first Hide. The second is due 120 frames after the second
    // Show, so the checks below stop at 119 and then take the last one.
    frames(60);
    EXPECT_TRUE(c.shown) << "the first hide was cancelled";
    frames(59);
    EXPECT_TRUE(c.shown);
    frames(1);
    EXPECT_FALSE(c.shown);
    EXPECT_EQ(c.hides, 1);
}

TEST_F(Scheduling, RepeatingCallsKeepTheirPhaseUntilCancelled) {
    TsClock& other = clock("Other");
    TsClock& c = clock();
    c.invokeRepeating("Tick", 0.1f, 0.25f);
    frames(60);  // due at 0.1, 0.35, 0.6 and 0.85 s
    EXPECT_EQ(c.ticks, 4);
    c.cancelInvoke("Tick");
    // On the very frames they are due, however the float spells the period.
    std::vector<uint64_t> firedOn;
    c.invokeRepeating("Tick", 0.2f, 0.2f);
    const uint64_t from = c.frameNow();
    for (int i = 0; i < 60; ++i) {
        const int before = c.ticks;
        frames(1);
        if (c.ticks != before) firedOn.push_back(c.frameNow() - from);
    }
    EXPECT_EQ(firedOn, (std::vector<uint64_t>{12, 24, 36, 48, 60}));
    // Set back to the count before this stretch, so the totals below go on from 4.
    c.ticks = 4;
    EXPECT_TRUE(c.isInvoking("Tick"));
    EXPECT_TRUE(c.isInvoking());
    c.cancelInvoke("Tick");
    EXPECT_FALSE(c.isInvoking("Tick"));
    frames(60);
    EXPECT_EQ(c.ticks, 4);

    // A period shorter than a frame fires once a frame, not in bursts.
    c.invokeRepeating("Tick", 0.0f, 0.001f);
    frames(10);
    EXPECT_EQ(c.ticks, 14);

    // Cancelling everything takes every name of this behaviour, and only its own.
    other.invoke("Tick", 0.5f);
    c.invoke("Hide", 0.5f);
    // Drops both the repeating Tick and the pending Hide of c. The 60 frames that follow run past
    // 0.5 s, when the call on other still fires.
    c.cancelInvoke();
    EXPECT_FALSE(c.isInvoking());
    EXPECT_TRUE(other.isInvoking("Tick"));
    frames(60);
    EXPECT_EQ(c.ticks, 14);
    EXPECT_EQ(c.hides, 0);
    EXPECT_EQ(other.ticks, 1);

    // A period of 0 is refused with a message and called once.
    c.invokeRepeating("Tick", 0.0f, 0.0f);
    frames(10);
    EXPECT_EQ(c.ticks, 15);
    EXPECT_TRUE(Log::contains("needs a period above 0"));
}

TEST_F(Scheduling, ARepeatingCallAcrossOneLongClampedFrameFiresOnceThenKeepsItsPhase) {
    struct Case {
        const char* what;
        float delay;
        float period;
        int onLongFrame;                // calls during the frame of 1 s, clamped to 1/3 s of game time
        std::vector<uint64_t> firedOn;  // frames of 1/60 s after it, counted from 1
    };
    const Case cases[] = {
        // Due at 0.06, 0.16 and 0.26 s inside the long frame: one call, and
        // the next on the phase grid at 0.36, 0.46, ... s.
        {"three periods inside the frame", 0.06f, 0.1f, 1, {2, 8, 14, 20}},
        // Due beyond the clamp: nothing during the long frame.
        {"first call after the clamped frame", 0.5f, 0.1f, 0, {10, 16}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TsClock& c = clock(k.what);
        c.invokeRepeating("Tick", k.delay, k.period);
        engine.step(1.0);
        EXPECT_EQ(c.ticks, k.onLongFrame);
        std::vector<uint64_t> firedOn;
        // The long frame ends 0.3333 s after the call was set up. The one due at 0.36 s is 0.0267
        // s away and falls in frame 2, the one at 0.46 s in frame 8. Counting the period from the
        // late call instead would give frame 6.
        for (uint64_t frame = 1; frame <= 20; ++frame) {
            const int before = c.ticks;
            frames(1);
            if (c.ticks != before) firedOn.push_back(frame);
            EXPECT_LE(c.ticks - before, 1) << "more than one call in frame " << frame;
        }
        EXPECT_EQ(firedOn, k.firedOn);
        scene().destroy(c.object());
    }
}

TEST_F(Scheduling, EndOfFrameWaitsComeAfterTheLateHooksOncePerFrame) {
    // Made without clock(), so the first of the three frames is also the first for this object.
    TsClock& c = scene().createObject("Clock").addComponent<TsClock>();
    c.journalPhases = true;
    c.startSequence(c.everyEndOfFrame());
    frames(3);
    EXPECT_EQ(take(), (Lines{"frame", "late", "endOfFrame", "frame", "late", "endOfFrame", "frame", "late",
                             "endOfFrame"}));
}

}  // namespace
