/*
 * Checks what happens when objects and components are destroyed: the work waits for the end of the
 * frame, covers the whole tree, and leaves references reading as dead. Tests build a scene through
 * load(), trigger a destroy from outside or from a behaviour's hook, run frames() and compare the
 * journal that take() hands over and empties. DtProbe is both the recorder and the one that
 * destroys from inside hooks; DtWaker re-enables behaviours in the middle of a frame. Raw pointers
 * to destroyed things dangle once that frame has ended, so checks after it go through Ref.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;
using mdtest::Lines;
using mdtest::note;
using mdtest::take;

namespace {

// Notes its disable and destroy hooks; on its first frame it destroys
// whatever it was told to, and in every late hook it checks on `watch`.
class DtProbe : public Behaviour {
public:
    std::string label = "?";
    std::vector<Ref<Object>> kill;
    Ref<Object> killOnDestroy;
    Ref<Object> watch;
    // Counted from 1, the value of `frames` during the first onFrame(). The comparison is for
    // equality, so the kill list is worked through once.
    int killOnFrame = 1;
    int frames = 0;
    int ticks = 0;
    int sequenceSteps = 0;
    bool watchAliveInLate = false;
    std::string watchNameInLate;

    void Tick() { ++ticks; }
    // Never ends by itself; it stops when its behaviour is destroyed, which is what the sequence
    // test relies on.
    Sequence countFrames() {
        for (;;) {
            co_await nextFrame();
            ++sequenceSteps;
        }
    }

protected:
    void onFrame(const Frame&) override {
        ++frames;
        if (frames != killOnFrame) return;
        // Destroying is deferred, so the list may hold this probe's own object and the loop still
        // finishes. The check skips references that died in an earlier frame.
        for (auto& k : kill) {
            if (k) scene().destroy(*k);
        }
    }
    void onLateFrame(const Frame&) override {
        watchAliveInLate = static_cast<bool>(watch);
        // A dead reference must not be followed, so the name falls back to empty.
        watchNameInLate = watch ? watch->name() : "";
    }
    void onDisable() override { note(label + ":disable"); }
    void onDestroy() override {
        note(label + ":destroy");
        // Runs while the end-of-frame destruction is already under way, so this adds to work in
        // progress.
        if (killOnDestroy) scene().destroy(*killOnDestroy);
    }
};

// On its second frame it re-enables behaviours that had started before.
class DtWaker : public Behaviour {
public:
    std::vector<Ref<DtProbe>> parked;
    int frames = 0;

protected:
    void onFrame(const Frame&) override {
        // The second frame, because the behaviours must have started and then been disabled in
        // between.
        if (++frames != 2) return;
        for (auto& p : parked) {
            if (p) p->setEnabled(true);
        }
    }
};

}  // namespace

// Registration makes the names usable as text: invokeRepeating("Tick") and getComponent("DtProbe")
// depend on it. DtWaker does without, since nothing here looks it up by name.
MECHDRIVE_CLASS(DtProbe) { cls.field("label", &DtProbe::label).field("frames", &DtProbe::frames).op("Tick", &DtProbe::Tick); }

namespace {

// The label is set after attaching, so hooks that run during addComponent() would still see "?".
// That does no harm because DtProbe notes nothing until it is disabled or destroyed.
DtProbe& probe(Object& o, std::string label) {
    auto& p = o.addComponent<DtProbe>();
    p.label = std::move(label);
    return p;
}

using Destruction = mdtest::EngineTest;

TEST_F(Destruction, IsDeferredToTheEndOfTheFrameAndTakesTheWholeTree) {
    DtProbe *killer = nullptr, *witness = nullptr, *child = nullptr;
    Object* victim = nullptr;
    load([&](Scene& s) {
        killer = &probe(s.createObject("Killer"), "killer");
        victim = &s.createObject("Victim");
        probe(*victim, "victim");
        child = &probe(s.createObject("Gunner", victim), "gunner");
        witness = &probe(s.createObject("Witness"), "witness");
        killer->kill.emplace_back(victim);
        witness->watch = Ref<Object>(victim);
    });
    // Taken while the objects are alive; after the frame the raw pointers can no longer be used to
    // ask.
    Ref<Object> victimRef(victim);
    Ref<DtProbe> childRef(child);
    frames(1);
    // Still readable after the destroy call, later in the same frame.
    EXPECT_TRUE(witness->watchAliveInLate);
    EXPECT_EQ(witness->watchNameInLate, "Victim");
    // Then every behaviour of the tree is disabled before any is destroyed.
    EXPECT_EQ(take(), (Lines{"victim:disable", "gunner:disable", "victim:destroy", "gunner:destroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(victimRef.get(), nullptr);
    EXPECT_EQ(scene().findPath("Victim"), nullptr);
    frames(1);
    EXPECT_FALSE(witness->watchAliveInLate);
    // The witness stood outside the destroyed tree and has missed no frame.
    EXPECT_EQ(witness->frames, 2);
}

TEST_F(Destruction, AReferenceStaysDeadWhenItsSlotIsReused) {
    load([](Scene&) {});
    Object& first = scene().createObject("First");
    // Read now, because `first` is gone by the time the slots are compared.
    const uint32_t slot = first.handleSlot();
    Ref<Object> old(&first);
    scene().destroy(first);
    frames(1);
    Object& second = scene().createObject("Second");
    // The freed slot is handed out again; only the generation tells them apart.
    ASSERT_EQ(second.handleSlot(), slot);
    EXPECT_FALSE(old);
    EXPECT_FALSE(old == Ref<Object>(&second));
    EXPECT_EQ(Ref<Object>(&second)->name(), "Second");
}

TEST_F(Destruction, ADelayedDestroyWaitsGameSeconds) {
    struct Case {
        float timeScale;
        float delay;
        int frames;  // of 1/60 s
        bool alive;
    };
    // At scale 1 a frame is worth 1/60 game second, so 0.5 s is alive after 29 frames and gone
    // after 30. At scale 0.5 a frame is worth 1/120, which doubles that to 60. At scale 0 game
    // time stands still and the object outlives 120 frames.
    const Case cases[] = {
        {1.0f, 0.5f, 29, true}, {1.0f, 0.5f, 30, false}, {0.5f, 0.5f, 59, true}, {0.5f, 0.5f, 60, false},
        {1.0f, 0.1f, 5, true},  {1.0f, 0.1f, 6, false},  {0.0f, 0.5f, 120, true},
    };
    load([](Scene&) {});
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", delay " + std::to_string(c.delay) + ", " +
                     std::to_string(c.frames) + " frames");
        engine.time().setTimeScale(c.timeScale);
        Object& o = scene().createObject("Doomed");
        probe(o, "doomed");
        Ref<Object> ref(&o);
        scene().destroy(o, c.delay);
        frames(1);
        EXPECT_TRUE(ref) << "a delayed destroy is not an immediate one";
        // One frame has already run above, so the total is exactly c.frames.
        frames(c.frames - 1);
        EXPECT_EQ(static_cast<bool>(ref), c.alive);
        // Rows that expect a living object would leave it in the scene for the next row; a destroy
        // without delay clears it even when the time scale is 0.
        if (ref) scene().destroy(*ref);
        frames(1);
        take();
    }
}

TEST_F(Destruction, ChildAndParentDestroyedInOneFrameAreEachToldOnce) {
    Object *parent = nullptr, *childObject = nullptr;
    load([&](Scene& s) {
        parent = &s.createObject("Parent");
        probe(*parent, "parent");
        childObject = &s.createObject("Child", parent);
        probe(*childObject, "child");
    });
    // The child first: the parent's destroy then covers the child's tree too.
    scene().destroy(*childObject);
    // Child is now due twice, by its own request and as part of Parent's tree, yet its hooks must
    // run once.
    scene().destroy(*parent);
    frames(1);
    const Lines got = take();
    for (const std::string who : {"parent", "child"}) {
        SCOPED_TRACE(who);
        const auto disable = std::find(got.begin(), got.end(), who + ":disable");
        const auto destroy = std::find(got.begin(), got.end(), who + ":destroy");
        EXPECT_EQ(std::count(got.begin(), got.end(), who + ":disable"), 1);
        EXPECT_EQ(std::count(got.begin(), got.end(), who + ":destroy"), 1);
        // find() gives end() for a missing note, so a probe that was never told to disable fails
        // here as well.
        EXPECT_LT(disable, destroy);
    }
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Destruction, DestroysDuringTheFrameLoopLeaveTheSurvivorsRunning) {
    DtWaker* waker = nullptr;
    std::vector<Ref<DtProbe>> units;
    std::vector<DtProbe*> parked;
    load([&](Scene& s) {
        waker = &s.createObject("Waker").addComponent<DtWaker>();
        for (int i = 0; i < 12; ++i) units.emplace_back(&probe(s.createObject("U" + std::to_string(i)), "u"));
        Object& depot = s.createObject("Depot");
        for (int i = 0; i < 200; ++i) parked.push_back(&probe(depot, "parked"));
    });
    // In one pass of the frame loop the middle unit kills those before it,
    // those after it and itself, while the waker ahead of it has just grown
    // the list under the loop by re-enabling 200 started behaviours.
    DtProbe& killer = *units[6];
    killer.killOnFrame = 2;
    // Picks units 0, 2, 4, 6, 8 and 10; 6 is the killer itself, and the six odd ones must survive.
    for (size_t i = 0; i < units.size(); i += 2) killer.kill.emplace_back(&units[i]->object());
    // Gives the parked behaviours their start and first frame, so that enabling them later is a
    // re-enable and not a first start.
    frames(1);
    for (auto* p : parked) {
        p->setEnabled(false);
        waker->parked.emplace_back(p);
    }
    // The first of these two frames is the one where waker and killer both act; the second runs
    // over the list that is left.
    frames(2);
    // Whether a behaviour re-enabled during the loop still runs in that same frame is left open
    // here. Taking the count afterwards pins down just that they all run once per frame from then
    // on.
    const int parkedFrames = parked.front()->frames;
    frames(1);
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE("unit " + std::to_string(i));
        EXPECT_EQ(static_cast<bool>(units[i]), i % 2 == 1);
        if (units[i]) {
            // One frame before the parking, two with the kill, one after: a survivor that was
            // skipped or run twice would not show 4.
            EXPECT_EQ(units[i]->frames, 4);
        }
    }
    for (auto* p : parked) EXPECT_EQ(p->frames, parkedFrames + 1);
    take();
}

TEST_F(Destruction, AnOnDestroyMayDestroyMoreInTheSameFrame) {
    Object *first = nullptr, *second = nullptr, *third = nullptr;
    load([&](Scene& s) {
        first = &s.createObject("First");
        second = &s.createObject("Second");
        third = &s.createObject("Third");
        probe(*first, "first").killOnDestroy = Ref<Object>(second);
        probe(*second, "second").killOnDestroy = Ref<Object>(third);
        probe(*third, "third");
    });
    Ref<Object> last(third);
    scene().destroy(*first);
    // A single frame must drain the whole chain, First to Second to Third, and each object gets
    // both hooks before the next one's begin.
    frames(1);
    EXPECT_FALSE(last);
    EXPECT_EQ(take(), (Lines{"first:disable", "first:destroy", "second:disable", "second:destroy", "third:disable",
                             "third:destroy"}));
}

TEST_F(Destruction, DestroyingEndsSequencesAndDelayedCalls) {
    DtProbe* p = nullptr;
    load([&](Scene& s) { p = &probe(s.createObject("Busy"), "busy"); });
    frames(1);
    // The handle lets the test ask about this one sequence later, while the scheduler's
    // runningCount() covers the whole scene.
    const SequenceHandle h = p->startSequence(p->countFrames());
    p->invokeRepeating("Tick", 0.0f, 0.05f);
    frames(3);
    ASSERT_GT(p->sequenceSteps, 0);
    ASSERT_GT(p->ticks, 0);
    scene().destroy(p->object());
    EXPECT_TRUE(p->sequenceRunning(h)) << "nothing stops before the end of the frame";
    frames(1);
    EXPECT_EQ(scene().scheduler().runningCount(), 0u);
    // Five frames of 1/60 s are about 0.083 s, longer than the 0.05 s interval, so a repeating
    // call left behind would have come due.
    frames(5);  // would touch the dead behaviour if anything were left
    EXPECT_EQ(scene().scheduler().runningCount(), 0u);
}

TEST_F(Destruction, AnObjectThatNeverWokeIsDestroyedSilently) {
    Object* sleeper = nullptr;
    load([&](Scene& s) {
        sleeper = &s.createObject("Sleeper");
        probe(*sleeper, "sleeper");
        // Switched off inside the builder, before the scene wakes its objects, so the probe gets
        // no awake; without that it gets no disable or destroy either.
        sleeper->setActive(false);
    });
    Ref<Object> ref(sleeper);
    scene().destroy(*sleeper);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(take(), Lines{});
}

TEST_F(Destruction, RemovingAComponentIsDeferredAndKeepsTheObject) {
    Object* unit = nullptr;
    DtProbe *gone = nullptr, *stays = nullptr;
    load([&](Scene& s) {
        unit = &s.createObject("Unit");
        gone = &probe(*unit, "gone");
        stays = &probe(*unit, "stays");
    });
    frames(1);
    gone->invokeRepeating("Tick", 0.0f, 0.05f);
    frames(3);
    ASSERT_GT(gone->ticks, 0);
    Ref<DtProbe> goneRef(gone);
    // Shows that it is the component that dies and not its owner.
    Ref<Object> unitRef(unit);

    unit->removeComponent(*gone);
    // Queries stop seeing it at once; the behaviour itself lives to the frame's end.
    EXPECT_EQ(unit->getComponents<DtProbe>(), (std::vector<DtProbe*>{stays}));
    EXPECT_EQ(unit->getComponent("DtProbe"), stays);
    EXPECT_TRUE(goneRef);
    EXPECT_EQ(take(), Lines{});
    frames(1);
    EXPECT_EQ(take(), (Lines{"gone:disable", "gone:destroy"}));
    EXPECT_FALSE(goneRef);
    ASSERT_TRUE(unitRef);
    EXPECT_EQ(unit->components().size(), 1u);
    const int staysFrames = stays->frames;
    // Ten frames also outlast the 0.05 s interval of the removed probe's repeating Tick, so a
    // leftover call would have had its chance to fire.
    frames(10);
    EXPECT_EQ(stays->frames, staysFrames + 10);
    unit->removeComponent(*stays);
    // `stays` is still valid here because the first removal has not been carried out yet.
    unit->removeComponent(*stays);  // twice is once
    frames(1);
    EXPECT_EQ(take(), (Lines{"stays:disable", "stays:destroy"}));
    EXPECT_TRUE(unit->components().empty());
}

// Components of every size and alignment, made and destroyed over and over,
// never share memory and keep what was written into them.
TEST_F(Destruction, ComponentsOfEverySizeComeAndGoWithoutSharingMemory) {
    // Aligned more strictly than plain allocation has to provide, so storage that ignored the
    // type's alignment would fail the modulo check below.
    struct alignas(64) Wide : Behaviour {
        unsigned char fill[100];
    };
    struct Huge : Behaviour {
        unsigned char fill[2000];
    };
    load([](Scene&) {});
    // The later rounds allocate after the earlier ones have released their components, so reused
    // memory is covered as well as fresh.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        struct Span {
            const unsigned char* at;
            size_t size;
        };
        std::vector<Span> spans;
        std::vector<std::pair<unsigned char*, size_t>> fills;
        std::vector<Object*> made;
        for (int i = 0; i < 300; ++i) {
            Object& o = scene().createObject("Holder");
            made.push_back(&o);
            auto& small = probe(o, "small");
            auto& wide = o.addComponent<Wide>();
            auto& huge = o.addComponent<Huge>();
            EXPECT_EQ(reinterpret_cast<uintptr_t>(&wide) % 64, 0u);
            // Wraps past 255: i = 299 in round 2 gives 301, stored as 45. The check below wraps
            // the same way.
            const unsigned char mark = static_cast<unsigned char>(i + round);
            std::fill(std::begin(wide.fill), std::end(wide.fill), mark);
            std::fill(std::begin(huge.fill), std::end(huge.fill), mark);
            fills.emplace_back(wide.fill, sizeof(wide.fill));
            fills.emplace_back(huge.fill, sizeof(huge.fill));
            spans.push_back({reinterpret_cast<const unsigned char*>(&small), sizeof(small)});
            spans.push_back({reinterpret_cast<const unsigned char*>(&wide), sizeof(wide)});
            spans.push_back({reinterpret_cast<const unsigned char*>(&huge), sizeof(huge)});
        }
        // Checked after all 300 objects exist, so a later component that overlapped an earlier one
        // has already overwritten its bytes. Two fills were stored per object, so index 598 / 2
        // leads back to i = 299.
        for (size_t i = 0; i < fills.size(); ++i) {
            const unsigned char mark = static_cast<unsigned char>(i / 2 + static_cast<size_t>(round));
            const auto* begin = fills[i].first;
            EXPECT_EQ(std::count(begin, begin + fills[i].second, mark), static_cast<long>(fills[i].second));
        }
        // Once sorted by address, comparing neighbours is enough to rule out overlap between any
        // two of the 900 spans.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
        for (size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].at + spans[i - 1].size, spans[i].at);
        for (auto* o : made) scene().destroy(*o);
        // Destruction is deferred, so the memory is not released until this frame has run.
        frames(1);
        take();
    }
}

}  // namespace
