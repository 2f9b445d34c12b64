/*
 * Checks when the engine calls a behaviour's hooks, in what order, and what scene queries find.
 * Probe behaviours note their hooks in a shared journal; a test loads or changes a scene, runs
 * frames and compares take(), which returns the lines noted since the last take and empties the
 * journal, with the full expected list. A hook that fires twice, late or not at all therefore
 * fails the step it belongs to, and the loading lines must be taken before what follows is
 * checked. The last two tests compare queries by name, tag and type with the tree, and cached
 * answers with a fresh walk.
 */
#include <gtest/gtest.h>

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

// Writes every life-cycle hook it gets to the journal as "label:hook".
class LcProbe : public Behaviour {
public:
    LcProbe() = default;
    explicit LcProbe(std::string name) : label(std::move(name)) {}

    // Stays "?" on a probe made by class name, which gets no label.
    std::string label = "?";
    bool awoken = false;
    bool started = false;
    // Position seen inside awake; -1 on each axis means awake has not run. It shows whether a
    // spawned object was placed before it woke.
    glm::vec3 poseAtAwake{-1.0f};

protected:
    void onAwake() override {
        awoken = true;
        poseAtAwake = transform().position();
        note(label + ":awake");
    }
    void onEnable() override { note(label + ":enable"); }
    void onStart() override {
        started = true;
        note(label + ":start");
    }
    void onFrame(const Frame&) override { note(label + ":frame"); }
    void onDisable() override { note(label + ":disable"); }
    void onDestroy() override { note(label + ":destroy"); }
};

// Its start runs first of all; a sequence it starts there looks again one
// frame later, when every behaviour of the scene has started.
class LcTwoStep : public Behaviour {
public:
    // -1 means not counted yet, which a count of 0 could not tell apart.
    int startedAtOwnStart = -1;
    int awokenAtOwnStart = -1;
    int startedOneFrameLater = -1;

protected:
    void onStart() override {
        startedAtOwnStart = count(&LcProbe::started);
        awokenAtOwnStart = count(&LcProbe::awoken);
        // The two counts above are taken at once; lookAgain stops at its co_await, so its count
        // comes a frame later.
        startSequence(lookAgain());
    }

private:
    Sequence lookAgain() {
        co_await nextFrame();
        startedOneFrameLater = count(&LcProbe::started);
    }
    int count(bool LcProbe::*flag) const {
        int n = 0;
        // true takes in inactive objects too, so a probe cannot drop out of the count by being
        // switched off.
        for (auto* p : scene().findAll<LcProbe>(true)) n += (p->*flag) ? 1 : 0;
        return n;
    }
};

// Spawns `drone` once, from inside its first frame.
class LcSpawner : public LcProbe {
public:
    // Borrowed: the template must outlive the frame that spawns from it.
    const Template* drone = nullptr;
    // Also marks that the spawn has happened, so later frames do not repeat it.
    Ref<Object> spawned;

protected:
    void onFrame(const Frame& f) override {
        // The frame line goes in before the spawn, so the drone's awake and enable must follow it
        // in the journal.
        LcProbe::onFrame(f);
        if (!spawned && drone) spawned = Ref<Object>(&scene().spawn(*drone, {4, 5, 6}));
    }
};

// Notes each phase of a frame, and on the frame it is told to, destroys its
// own object and asks for another scene from inside the frame.
class LcPhases : public Behaviour {
public:
    bool finishNow = false;
    // Public and registered below, since invoke asks for it by the text of its name.
    void Delayed() { note("delayed"); }

protected:
    void onStart() override {
        note("start");
        startSequence(everyFrame());
    }
    void onPhysicsStep(const Frame&) override { note("physics"); }
    void onFrame(const Frame&) override {
        note("frame");
        if (!finishNow) return;
        // These requests are made inside onFrame but served later: the expected journal has
        // sequence, delayed, late and endOfFrame first, then this object's disable and destroy,
        // then the new scene's awake.
        invoke("Delayed", 0.0f);
        startSequence(atEndOfFrame());
        scene().destroy(object());
        scene().engine().loadScene("Next");
    }
    void onLateFrame(const Frame&) override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    Sequence everyFrame() {
        for (;;) {
            // The wait comes before the note, so the frame that starts the sequence notes nothing;
            // from the next one on it notes once a frame.
            co_await nextFrame();
            note("sequence");
        }
    }
    Sequence atEndOfFrame() {
        co_await endOfFrame();
        note("endOfFrame");
    }
};

}  // namespace

// Makes the class known by name, which addComponent("LcProbe") in the run-time test needs.
MECHDRIVE_CLASS(LcProbe) { cls.field("label", &LcProbe::label); }
MECHDRIVE_CLASS(LcPhases) { cls.op("Delayed", &LcPhases::Delayed); }

namespace {

// The label goes in before the component is attached: awake may fire at once.
LcProbe& probe(Object& o, std::string label) { return o.addComponent<LcProbe>(std::move(label)); }

// One thing done to the scene and the hooks it must fire, in order.
struct Step {
    std::string what;
    std::function<void()> act;
    Lines expected;
};

class Lifecycle : public mdtest::EngineTest {
protected:
    void play(const std::vector<Step>& steps) {
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            // A step without an action checks what is already in the journal, such as the hooks
            // fired by the load.
            if (s.act) s.act();
            EXPECT_EQ(take(), s.expected);
        }
    }
    void step() { frames(1); }
};

TEST_F(Lifecycle, LoadAwakesEveryObjectInSceneOrderAndStartsOnTheFirstFrame) {
    LcProbe* last = nullptr;
    load([&](Scene& s) {
        Object& a = s.createObject("A");
        probe(a, "A");
        // B is a child of A and C is a later root, so depth-first order is A, B, C.
        Object& b = s.createObject("B", &a);
        probe(b, "B1");
        probe(b, "B2");
        Object& c = s.createObject("C");
        last = &probe(c, "C");
    });
    // Awake and enable per behaviour, depth-first over the roots; nothing
    // starts while the scene is still loading.
    EXPECT_EQ(take(), (Lines{"A:awake", "A:enable", "B1:awake", "B1:enable", "B2:awake", "B2:enable",
                             "C:awake", "C:enable"}));
    step();
    // The starts of the whole scene come before the first frame hook; they are not paired per
    // behaviour.
    EXPECT_EQ(take(), (Lines{"A:start", "B1:start", "B2:start", "C:start", "A:frame", "B1:frame", "B2:frame",
                             "C:frame"}));
    step();
    EXPECT_EQ(take(), (Lines{"A:frame", "B1:frame", "B2:frame", "C:frame"}));
    EXPECT_TRUE(last->started);
}

TEST_F(Lifecycle, AStartThatWaitsOneFrameSeesEveryOtherStartDone) {
    LcTwoStep* first = nullptr;
    load([&](Scene& s) {
        // Made first in the scene, so its start runs before that of any probe.
        first = &s.createObject("First").addComponent<LcTwoStep>();
        Object& squad = s.createObject("Squad");
        for (int i = 0; i < 3; ++i) probe(s.createObject("Unit" + std::to_string(i), &squad), "U");
        probe(s.createObject("Last"), "L");
        // The fifth probe: three units, Last and the squad itself make the 5 expected below.
        probe(squad, "S");
    });
    step();
    // Its own start ran first: every awake was done, no other start yet.
    EXPECT_EQ(first->awokenAtOwnStart, 5);
    EXPECT_EQ(first->startedAtOwnStart, 0);
    EXPECT_EQ(first->startedOneFrameLater, -1);
    step();
    EXPECT_EQ(first->startedOneFrameLater, 5);
}

TEST_F(Lifecycle, ActivationPropagatesToChildrenAndNeverRepeatsAwakeOrStart) {
    Object *p = nullptr, *c = nullptr, *g = nullptr;
    load([&](Scene& s) {
        p = &s.createObject("P");
        probe(*p, "P");
        c = &s.createObject("C", p);
        probe(*c, "C");
        g = &s.createObject("G", c);
        probe(*g, "G");
        // Switched off while the scene is still loading, so its awake waits until it is first
        // activated.
        g->setActive(false);
    });
    play({
        {"load: the inactive grandchild is not woken", nullptr, {"P:awake", "P:enable", "C:awake", "C:enable"}},
        {"first frame", [&] { step(); }, {"P:start", "C:start", "P:frame", "C:frame"}},
        {"parent off", [&] { p->setActive(false); }, {"P:disable", "C:disable"}},
        {"a frame with the tree off", [&] { step(); }, {}},
        {"parent on again: enable only", [&] { p->setActive(true); }, {"P:enable", "C:enable"}},
        {"grandchild on for the first time", [&] { g->setActive(true); }, {"G:awake", "G:enable"}},
        {"its start comes before the next frame", [&] { step(); }, {"G:start", "P:frame", "C:frame", "G:frame"}},
        {"child off takes the grandchild", [&] { c->setActive(false); }, {"C:disable", "G:disable"}},
        {"switching an already-off subtree changes nothing", [&] { g->setActive(false); }, {}},
        {"parent off and on leaves the child off", [&] { p->setActive(false); p->setActive(true); },
         {"P:disable", "P:enable"}},
        {"child on: the grandchild stays off by itself", [&] { c->setActive(true); }, {"C:enable"}},
    });
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_FALSE(g->activeSelf());
    EXPECT_FALSE(g->activeInHierarchy());
    // activeSelf is the object's own switch, while activeInHierarchy also needs its parents on: C
    // keeps the first and loses the second.
    p->setActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(Lifecycle, ABehaviourDisabledAtLoadIsAwokenButNotEnabledOrStarted) {
    LcProbe* d = nullptr;
    load([&](Scene& s) {
        d = &probe(s.createObject("D"), "D");
        // The probe is switched off before the load wakes it: awake still runs, enable and start
        // wait.
        d->setEnabled(false);
    });
    play({
        {"load", nullptr, {"D:awake"}},
        {"frames while disabled", [&] { frames(3); }, {}},
        {"enabled", [&] { d->setEnabled(true); }, {"D:enable"}},
        {"starts on the next frame", [&] { step(); }, {"D:start", "D:frame"}},
        {"disabled", [&] { d->setEnabled(false); }, {"D:disable"}},
        {"no frames while disabled", [&] { step(); }, {}},
        {"enabled again: no second start", [&] { d->setEnabled(true); step(); }, {"D:enable", "D:frame"}},
    });
    EXPECT_TRUE(d->isActiveAndEnabled());
}

TEST_F(Lifecycle, ASpawnedTemplateWakesAtOnceAndStartsBeforeItsFirstFrame) {
    // Waking waits until the builder is done: Spare gets its probe while active and is switched
    // off only afterwards, and yet no spare:awake is expected.
    Template drone{"Drone", [](Object& root) {
                       probe(root, "drone");
                       probe(root.scene().createObject("Gun", &root), "gun");
                       Object& spare = root.scene().createObject("Spare", &root);
                       probe(spare, "spare");
                       spare.setActive(false);
                   }};
    LcSpawner* spawner = nullptr;
    load([&](Scene& s) {
        spawner = &s.createObject("Spawner").addComponent<LcSpawner>();
        spawner->label = "spawner";
        spawner->drone = &drone;
    });
    // Drops the hooks of the load, so the next take holds only the first frame.
    take();
    step();
    // Spawned from inside a frame: awake and enable right then, nothing else
    // this frame; the template's inactive child stays asleep.
    EXPECT_EQ(take(), (Lines{"spawner:start", "spawner:frame", "drone:awake", "drone:enable", "gun:awake",
                             "gun:enable"}));
    step();
    EXPECT_EQ(take(), (Lines{"drone:start", "gun:start", "spawner:frame", "drone:frame", "gun:frame"}));

    ASSERT_TRUE(spawner->spawned);
    Object& root = *spawner->spawned;
    EXPECT_EQ(root.name(), "Drone");
    EXPECT_EQ(root.parent(), nullptr);
    // The builder's objects already stood at the spawn pose when they woke.
    EXPECT_EQ(root.getComponent<LcProbe>()->poseAtAwake, glm::vec3(4, 5, 6));
    // Gun is given no offset of its own, so it stands where the root does.
    EXPECT_EQ(root.findChild("Gun")->getComponent<LcProbe>()->poseAtAwake, glm::vec3(4, 5, 6));

    // Spawned between frames, under a parent: the same, at once.
    Object& holder = scene().createObject("Holder");
    Object& second = scene().spawn(drone, {1, 0, 0}, quatFromEuler({0, 90, 0}), &holder);
    EXPECT_EQ(take(), (Lines{"drone:awake", "drone:enable", "gun:awake", "gun:enable"}));
    EXPECT_EQ(second.parent(), &holder);
    // A yaw of 90 degrees turns forward from (0, 0, 1) to (1, 0, 0).
    EXPECT_NEAR(glm::length(second.transform().forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(Lifecycle, AComponentAddedAtRunTimeWakesOnlyOnAnActiveObject) {
    Object *on = nullptr, *off = nullptr;
    load([&](Scene& s) {
        on = &s.createObject("On");
        off = &s.createObject("Off");
        off->setActive(false);
    });
    step();
    play({
        {"added to an active object", [&] { probe(*on, "late"); }, {"late:awake", "late:enable"}},
        {"added to an inactive object", [&] { probe(*off, "sleeper"); }, {}},
        {"next frame", [&] { step(); }, {"late:start", "late:frame"}},
        {"by class name", [&] {
             auto* c = on->addComponent("LcProbe");
             // On failure this leaves only the lambda, before the cast; play goes on with its
             // comparison.
             ASSERT_NE(c, nullptr);
             EXPECT_NE(dynamic_cast<LcProbe*>(c), nullptr);
         },
         {"?:awake", "?:enable"}},
        {"the inactive one wakes on activation", [&] { off->setActive(true); }, {"sleeper:awake", "sleeper:enable"}},
    });
    // An unknown class name gives null and a log line that names it.
    EXPECT_EQ(on->addComponent("LcNoSuchClass"), nullptr);
    EXPECT_TRUE(Log::contains("LcNoSuchClass"));
}

TEST_F(Lifecycle, AFrameRunsItsPhasesInOrderAndChangesSceneLast) {
    LcPhases* phases = nullptr;
    // Must be in place before the frame that asks for it by name.
    addScene("Next", [](Scene& s) { probe(s.createObject("Newcomer"), "next"); });
    load([&](Scene& s) { phases = &s.createObject("Phases").addComponent<LcPhases>(); });
    // Frames of exactly one fixed step each.
    frames(1, Time::kFixedStep);
    EXPECT_EQ(take(), (Lines{"start", "physics", "frame", "late"}));
    // Set between frames, so the next onFrame acts on it.
    phases->finishNow = true;
    frames(1, Time::kFixedStep);
    EXPECT_EQ(take(), (Lines{"physics", "frame", "sequence", "delayed", "late", "endOfFrame", "disable", "destroy",
                             "next:awake", "next:enable"}));
    // The switch is complete when frames returns. The old object is destroyed by then, so phases
    // must not be used from here on.
    EXPECT_EQ(engine.activeSceneName(), "Next");
}

TEST_F(Lifecycle, SceneQueriesSeeActiveObjectsUnlessTheyWalkAPath) {
    load([](Scene& s) {
        Object& base = s.createObject("Base");
        base.setTag("Team");
        Object& hangar = s.createObject("Hangar", &base);
        probe(hangar, "hangar");
        Object& bay = s.createObject("Bay", &hangar);
        bay.setTag("Team");
        probe(bay, "bay");
        Object& hidden = s.createObject("Hidden");
        hidden.setTag("Team");
        probe(hidden, "hidden");
        probe(s.createObject("Deep", &hidden), "deep");
        // Deep goes off with its parent: neither shows in queries that leave out inactive objects,
        // though both stay in the tree.
        hidden.setActive(false);
        s.createObject("Bay");  // a second root of the same name, later in order
    });
    Scene& s = scene();
    Object* bay = s.findPath("Base/Hangar/Bay");
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(s.find("Bay"), bay);  // the first in scene order
    EXPECT_EQ(s.find("Base/Hangar/Bay"), bay);
    EXPECT_EQ(s.find("Hidden"), nullptr);
    EXPECT_EQ(s.find("Hidden/Deep"), nullptr);
    // findPath reaches an inactive object where find, given the same path, returns null.
    ASSERT_NE(s.findPath("Hidden/Deep"), nullptr);
    EXPECT_EQ(s.findPath("Base/Nope"), nullptr);

    EXPECT_EQ(s.findWithTag("Team"), s.findPath("Base"));
    EXPECT_EQ(s.findAllWithTag("Team"), (std::vector<Object*>{s.findPath("Base"), bay}));
    EXPECT_EQ(s.countWithTag("Team"), 2);
    EXPECT_EQ(s.countWithTag("Nobody"), 0);

    EXPECT_EQ(s.findFirst<LcProbe>()->label, "hangar");
    EXPECT_EQ(s.findAll<LcProbe>().size(), 2u);
    // The two more are hidden and deep.
    EXPECT_EQ(s.findAll<LcProbe>(true).size(), 4u);

    Object* base = s.findPath("Base");
    EXPECT_EQ(base->getComponent<LcProbe>(), nullptr);
    EXPECT_EQ(base->getComponentInChildren<LcProbe>()->label, "hangar");
    // The search upwards starts at the object itself, so Bay finds its own probe; Base has neither
    // a probe nor a parent and gets null.
    EXPECT_EQ(bay->getComponentInParent<LcProbe>()->label, "bay");
    EXPECT_EQ(bay->parent()->getComponentInParent<LcProbe>()->label, "hangar");
    EXPECT_EQ(base->getComponentInParent<LcProbe>(), nullptr);
    Object* hidden = s.findPath("Hidden");
    // The inactive object is left out even though the search starts on it.
    EXPECT_EQ(hidden->getComponentInChildren<LcProbe>(), nullptr);
    EXPECT_EQ(hidden->getComponentInChildren<LcProbe>(true)->label, "hidden");
    EXPECT_EQ(hidden->getComponentsInChildren<LcProbe>(true).size(), 2u);
}

// A kind no object of the test has, next to the probes: its cached answer
// must stand through every change that touches probes only.
class LcBystander : public Behaviour {};

TEST_F(Lifecycle, CachedQueriesAnswerAsAFreshWalkAfterEveryChange) {
    load([](Scene& s) {
        Object& base = s.createObject("Base");
        probe(s.createObject("A", &base), "a");
        Object& b = s.createObject("B", &base);
        b.setTag("Team");
        probe(b, "b");
        s.createObject("Lone").addComponent<LcBystander>();
        s.createObject("Other");
    });
    Scene& s = scene();
    // What a walk of the tree finds now, with no cache in the way.
    auto walked = [&s](bool includeInactive) {
        std::vector<LcProbe*> out;
        // visit goes in scene order and the lists are compared element by element, so a cached
        // answer in the wrong order fails too.
        s.visit([&](Object& o) {
            for (auto* p : o.getComponents<LcProbe>()) out.push_back(p);
        }, includeInactive);
        return out;
    };
    auto walkedTag = [&s] {
        std::vector<Object*> out;
        s.visit([&](Object& o) {
            if (o.tag() == "Team" && !o.destroying()) out.push_back(&o);
        }, false);
        return out;
    };
    // The changes run on one scene and build on each other: New, made by the first, later loses
    // its probe, and A must still be under Base when it is moved. Keep the order when adding a
    // case.
    const struct {
        const char* change;
        std::function<void()> run;
        bool bystanderStands;  // the other kind's answer is not walked again
    } cases[] = {
        {"a probe spawned", [&] { probe(s.createObject("New"), "new"); }, true},
        {"a probe added to an object", [&] { probe(*s.findPath("Other"), "other"); }, true},
        {"a tagged object made", [&] { s.createObject("Mate").setTag("Team"); }, true},
        {"a retag", [&] { s.findPath("Base/A")->setTag("Team"); }, true},
        {"a parent deactivated", [&] { s.findPath("Base")->setActive(false); }, true},
        {"a parent reactivated", [&] { s.findPath("Base")->setActive(true); }, true},
        {"a reparent changes the order", [&] { s.findPath("Base/A")->setParent(s.findPath("Other")); }, true},
        {"a probe removed", [&] {
             s.destroy(*s.findPath("New")->getComponent<LcProbe>());
             // A destroy is carried out in the course of a frame, so one is run before comparing.
             frames(1);
         }, true},
        {"an object destroyed", [&] {
             s.destroy(*s.findPath("Base/B"));
             frames(1);
         }, true},
        {"the other kind's object destroyed", [&] {
             s.destroy(*s.findPath("Lone"));
             frames(1);
         }, false},
    };
    for (const auto& c : cases) {
        // Asked once before, so each answer comes from the cache if it can.
        s.findAll<LcProbe>();
        s.findAll<LcProbe>(true);
        s.findAllWithTag("Team");
        // Fills the bystander's cache before the change; a walk counted afterwards then means the
        // change threw it away.
        const size_t bystanders = s.findAll<LcBystander>().size();
        c.run();
        EXPECT_EQ(s.findAll<LcProbe>(), walked(false)) << c.change;
        EXPECT_EQ(s.findAll<LcProbe>(true), walked(true)) << c.change;
        EXPECT_EQ(s.findAllWithTag("Team"), walkedTag()) << c.change;
        // Read after the probe and tag queries, whose own walks would otherwise be counted.
        const uint64_t before = s.queryWalks();
        const size_t now = s.findAll<LcBystander>().size();
        if (c.bystanderStands) {
            EXPECT_EQ(s.queryWalks(), before) << c.change;
            EXPECT_EQ(now, bystanders) << c.change;
        } else {
            // Lone held the only bystander, so the answer must drop from 1 to 0.
            EXPECT_EQ(now, 0u) << c.change;
        }
    }
    // What is left in scene order is Other with its own probe, then A below it. B and New's probe
    // are gone, so "other" comes first.
    EXPECT_EQ(s.findFirst<LcProbe>()->label, "other");
}

}  // namespace
