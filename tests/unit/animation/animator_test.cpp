/*
 * Drives an animator through small controllers built in code and checks how parameters choose
 * transitions, when events fire, how layers and tracks shape the pose, and how hooks and named
 * calls work. Each test gets a fresh actor, arm, probe and animator, sets a controller, then
 * advances time with steps of 0.1 s or with one larger update. At normal speed a step moves a 1 s
 * state by 0.1 of normalized time. Events and hooks show up in the probe's counter and in the
 * journal, which take empties, so each take sees just what came after the one before.
 */
#include <functional>
#include <glm/glm.hpp>

#include "unit/animation/animation_fixture.h"

using namespace platform;

namespace mdtest {
namespace {

// Idle loops; Run and Walk follow a bool and a float; Aim follows an int;
// Attack is a one-shot on a trigger that returns to Idle when it ends.
AnimatorController locomotion() {
    AnimatorController c;
    c.addBool("Run").addTrigger("Attack").addInt("Weapon").addFloat("Speed");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Idle", 1.0f, true);
    base.addState("Run", 1.0f, true);
    // Walk and Aim have no transition back to Idle, so a test can jump into either with play and
    // stay there whatever Speed and Weapon hold.
    base.addState("Walk", 1.0f, true);
    base.addState("Aim", 1.0f, true);
    base.addState("Attack", 0.5f);
    // When several transitions could be taken, the one added first wins, so Attack beats Run.
    // AnUnusedTriggerWaitsAndCanBeReset also counts on this being the first entry, because it
    // erases that one.
    base.addAnyStateTransition("Attack").when("Attack");
    base.addTransition("Idle", "Run").when("Run");
    base.addTransition("Run", "Idle").whenNot("Run");
    base.addTransition("Idle", "Walk").when("Speed", AnimCompare::Greater, 0.5f);
    base.addTransition("Idle", "Aim").when("Weapon", AnimCompare::Equals, 2.0f);
    // Exit time is a fraction of the state's length, so 1.0 means the full 0.5 s has played.
    base.addTransition("Attack", "Idle").afterExitTime(1.0f);
    return c;
}

using AnimatorStates = AnimationTest;

TEST_F(AnimatorStates, ParametersPickTheTransition) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // Each row gets one step from Idle. Weapon 1 fails the test for 2, and 0.6 and 0.4 lie on
    // either side of the 0.5 threshold. The last two rows show that setBool does not fire a
    // trigger and that an unknown parameter changes nothing.
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"bool on", [](Animator& a) { a.setBool("Run", true); }, "Run"},
        {"trigger", [](Animator& a) { a.setTrigger("Attack"); }, "Attack"},
        {"int equal", [](Animator& a) { a.setInteger("Weapon", 2); }, "Aim"},
        {"int other", [](Animator& a) { a.setInteger("Weapon", 1); }, "Idle"},
        {"float above", [](Animator& a) { a.setFloat("Speed", 0.6f); }, "Walk"},
        {"float below", [](Animator& a) { a.setFloat("Speed", 0.4f); }, "Idle"},
        {"first added wins", [](Animator& a) { a.setBool("Run", true); a.setTrigger("Attack"); }, "Attack"},
        {"bool on a trigger", [](Animator& a) { a.setBool("Attack", true); }, "Idle"},
        {"unknown name", [](Animator& a) { a.setBool("Fly", true); }, "Idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the controller again puts the animator back in Idle with its parameters cleared,
        // so no row inherits from the one before.
        animator->setController(locomotion());
        c.set(*animator);
        steps(1);
        EXPECT_EQ(animator->currentStateName(), c.expected);
        EXPECT_EQ(animator->state, c.expected);
    }
}

TEST_F(AnimatorStates, ABoolTurnedOffLeadsBack) {
    animator->setController(locomotion());
    animator->setBool("Run", true);
    steps(1);
    ASSERT_TRUE(animator->isInState("Run"));
    animator->setBool("Run", false);
    steps(1);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorStates, ATriggerIsUsedOnce) {
    animator->setController(locomotion());
    animator->setTrigger("Attack");
    // Setting a trigger only marks it; the next step takes the transition and clears the mark.
    EXPECT_TRUE(animator->getTrigger("Attack"));
    steps(1);
    EXPECT_TRUE(animator->isInState("Attack"));
    EXPECT_FALSE(animator->getTrigger("Attack"));
    // The one-shot ends after 0.5 s and the state machine stays in Idle.
    steps(4);
    // The step that entered Attack already advanced it, so 1 + 4 steps put it at 0.5 s. The return
    // to Idle comes within the next two steps.
    EXPECT_TRUE(animator->isInState("Attack"));
    steps(2);
    EXPECT_TRUE(animator->isInState("Idle"));
    steps(10);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorStates, AnUnusedTriggerWaitsAndCanBeReset) {
    AnimatorController c = locomotion();
    c.layers[0].transitions.erase(c.layers[0].transitions.begin());  // no any-state attack
    c.layers[0].addTransition("Idle", "Attack").when("Attack");
    animator->setController(c);
    animator->setBool("Run", true);
    // Run must be entered before the trigger is set, or Idle would use the trigger at once.
    steps(1);
    animator->setTrigger("Attack");  // nothing in Run uses it
    steps(3);
    EXPECT_TRUE(animator->isInState("Run"));
    EXPECT_TRUE(animator->getTrigger("Attack"));
    animator->setBool("Run", false);
    steps(2);  // back to Idle, then the waiting trigger
    EXPECT_TRUE(animator->isInState("Attack"));

    // play puts the animator back in Run, and the trigger is withdrawn before a step can use it,
    // so turning Run off leads to Idle and no further.
    animator->play("Run");
    animator->setTrigger("Attack");
    animator->resetTrigger("Attack");
    animator->setBool("Run", false);
    steps(3);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorStates, PlayJumpsToANamedState) {
    animator->setController(locomotion());
    // play ignores conditions: Aim is entered although Weapon is 0. The last argument is the
    // normalized start time, to which five steps add 0.5.
    EXPECT_TRUE(animator->play("Aim", 0, 0.25f));
    EXPECT_TRUE(animator->isInState("Aim"));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    steps(5);
    EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-4);
    steps(5);  // looping states count laps
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 1e-4);

    EXPECT_FALSE(animator->play("Nowhere"));
    // A wrong state name and a layer the controller does not have both return false and leave Aim
    // playing; the two calls give one matching log line between them.
    EXPECT_FALSE(animator->play("Idle", 3));
    EXPECT_TRUE(animator->isInState("Aim"));
    EXPECT_EQ(logLines("no such state"), 1);

    // Starting at half leaves 0.25 s to play, so ten steps run past the end and the exit
    // transition leads to Idle.
    animator->play("Attack", 0, 0.5f);
    steps(10);  // one-shots stop at the end
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorStates, SpeedAndStopPlayback) {
    animator->setController(locomotion());
    animator->speed = 2.0f;
    steps(2);
    // Two steps of 0.1 s at speed 2 make 0.4 of the 1 s Idle state.
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4);
    // Stopping holds back transitions as well as time, though parameters can still be set. The
    // later play starts things again, and one step at speed 2 gives 0.2.
    animator->stopPlayback();
    animator->setBool("Run", true);
    steps(3);
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-4);
    EXPECT_TRUE(animator->isInState("Idle"));
    animator->play("Walk");
    steps(1);
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
}

TEST_F(AnimatorStates, DisabledOrPausedTimeStandsStill) {
    animator->setController(locomotion());
    steps(2);
    animator->setEnabled(false);
    // The bool is stored while the animator is disabled but not acted on. It keeps waiting through
    // the time scale of 0 and is used on the first step in unscaled time.
    animator->setBool("Run", true);
    steps(5);
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
    EXPECT_TRUE(animator->isInState("Idle"));
    animator->setEnabled(true);
    engine.time().setTimeScale(0.0f);
    steps(5);
    EXPECT_TRUE(animator->isInState("Idle"));
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-4);
    // Real-time animators keep going through a pause.
    animator->updateMode = AnimUpdateMode::UnscaledTime;
    steps(1);
    EXPECT_TRUE(animator->isInState("Run"));
}

// ---- events -----------------------------------------------------------------

AnimatorController eventful() {
    AnimatorController c;
    c.addTrigger("Go");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Spin", 1.0f, true).event(0.25f, "Hit");
    // Once has no transition out, so it holds its end. Its events at 0.0 and 1.0 test both edges
    // of the state.
    base.addState("Once", 1.0f).event(0.0f, "HitWith", 7).event(0.55f, "Hit").event(1.0f, "Hit");
    base.addAnyStateTransition("Once").when("Go");
    return c;
}

using AnimatorEvents = AnimationTest;

TEST_F(AnimatorEvents, FireOnceAtTheirTimeAndAgainEachLap) {
    animator->setController(eventful());
    steps(2);
    EXPECT_EQ(probe->hits, 0);
    steps(1);
    EXPECT_EQ(probe->hits, 1);
    steps(9);  // to 1.2 s
    EXPECT_EQ(probe->hits, 1);
    // This step reaches 1.3 s and so passes 1.25, the event's place in the second lap.
    steps(1);
    EXPECT_EQ(probe->hits, 2);
    // A long advance crosses several laps and fires once per lap.
    animator->speed = 10.0f;
    // 0.3 s at speed 10 moves the time from 1.3 to 4.3, past 2.25, 3.25 and 4.25, which adds three
    // hits to the two before.
    animator->update(0.3f);
    EXPECT_EQ(probe->hits, 5);
}

TEST_F(AnimatorEvents, NotWhileDisabledOrPaused) {
    animator->setController(eventful());
    animator->setEnabled(false);
    steps(10);
    EXPECT_EQ(probe->hits, 0);
    animator->setEnabled(true);
    engine.time().setTimeScale(0.0f);
    steps(10);
    EXPECT_EQ(probe->hits, 0);
    engine.time().setTimeScale(1.0f);
    // The idle steps are not caught up: time runs on from 0, and three steps to 0.3 pass the event
    // at 0.25 once.
    steps(3);
    EXPECT_EQ(probe->hits, 1);
}

TEST_F(AnimatorEvents, AtTheStartWithAnArgumentAndOnlyOnceInAOneShot) {
    animator->setController(eventful());
    animator->setTrigger("Go");
    // The step that enters Once reaches its event at 0.0 at once; Spin was left before its own
    // event at 0.25.
    steps(1);
    EXPECT_EQ(take(), (Lines{"hit:7"}));
    steps(30);  // an event at the very end fires once, not on every frame the one-shot holds its end
    EXPECT_EQ(take(), (Lines{"hit", "hit"}));
    EXPECT_EQ(probe->lastArg, 7);
}

TEST_F(AnimatorEvents, PlayingPastAnEventSkipsIt) {
    animator->setController(eventful());
    animator->play("Spin", 0, 0.5f);
    // Time runs from 0.5 to 1.0, so the event at 0.25 lies behind the starting point and is not
    // made up.
    steps(5);
    EXPECT_EQ(probe->hits, 0);
    steps(3);  // 1.3 s: the next lap's event
    EXPECT_EQ(probe->hits, 1);
    animator->play("Spin", 0, 0.25f);  // landing exactly on it counts as reaching it
    steps(1);
    EXPECT_EQ(probe->hits, 2);
}

TEST_F(AnimatorEvents, AMissingReceiverIsOneWarning) {
    AnimatorController c;
    c.addLayer("Base").addState("Spin", 0.2f, true).event(0.05f, "NobodyHome").event(0.1f, "Hit");
    animator->setController(c);
    // Ten steps are five laps of the 0.2 s state. The name without a receiver comes up in each lap
    // but is logged once, and it does not hold back the Hit after it.
    steps(10);
    EXPECT_EQ(logLines("\"NobodyHome\""), 1);
    EXPECT_EQ(probe->hits, 5);
}

TEST_F(AnimatorEvents, AReceiverMayJumpDisableOrDestroy) {
    AnimatorController c;
    AnimLayer& base = c.addLayer("Base");
    // Each of these states puts Hit after the event that disturbs the animator, so a hit count
    // still at 0 proves the rest of the batch was dropped. Here both share one time, and Leap runs
    // first because it was added first.
    base.addState("Jumpy", 1.0f).event(0.1f, "Leap").event(0.1f, "Hit");
    base.addState("Quiet", 1.0f).event(0.1f, "Mute").event(0.15f, "Hit");
    base.addState("Gone", 1.0f).event(0.1f, "Vanish").event(0.15f, "Hit");
    animator->setController(c);

    // The rest of a batch belongs to the state that was left.
    probe->leapTo = "Quiet";
    // One update of 0.2 s covers both events of the state, which puts them in the same batch.
    animator->update(0.2f);
    EXPECT_EQ(take(), (Lines{"leap"}));
    EXPECT_TRUE(animator->isInState("Quiet"));
    animator->update(0.2f);
    EXPECT_EQ(take(), (Lines{"mute"}));
    EXPECT_FALSE(animator->enabled());

    animator->setEnabled(true);
    animator->play("Gone");
    animator->update(0.2f);
    EXPECT_EQ(take(), (Lines{}));  // the animator went inactive with its object: the batch ends there
    // The probe is read before the next steps, because the actor that carries it is gone after
    // them.
    EXPECT_EQ(probe->hits, 0);
    steps(2);
    EXPECT_EQ(scene().findPath("Actor"), nullptr);
}

TEST_F(AnimatorEvents, ALayerOfNoWeightFiresNothing) {
    AnimatorController c;
    c.addLayer("Base").addState("Still", 1.0f, true);
    c.addLayer("Upper", 0.0f).addState("Spin", 1.0f, true).event(0.05f, "Hit");
    animator->setController(c);
    steps(3);
    EXPECT_EQ(probe->hits, 0);
    animator->setLayerWeight(1, 0.3f);
    // Ten steps are one lap of the 1 s state, so its event comes up once. A partial weight of 0.3
    // is enough for it to fire.
    steps(10);
    EXPECT_EQ(probe->hits, 1);
}

// ---- pose -------------------------------------------------------------------

using AnimatorPose = AnimationTest;

TEST_F(AnimatorPose, LayersBlendByWeight) {
    AnimatorController c;
    AnimLayer& base = c.addLayer("Base");
    base.addState("Stand", 1.0f, true).track({"Arm", AnimProperty::Position, {{0.0f, glm::vec3(2, 0, 0)}}});
    AnimLayer& upper = c.addLayer("Upper", 0.5f);
    // A track finds its target by name below the animator's object; the empty name is that object
    // itself, so the scale lands on the actor.
    upper.addState("Reach", 1.0f, true)
        .track({"Arm", AnimProperty::Position, {{0.0f, glm::vec3(4, 0, 0)}}})
        .track({"", AnimProperty::Scale, {{0.0f, 3.0f}}});
    animator->setController(c);
    struct Case {
        float weight;
        float armX;
        float scale;  // the base layer leaves the scale at rest (1)
    };
    // Upper blends over Base: arm x is 2 + (4 - 2) * weight and scale is 1 + (3 - 1) * weight, so
    // 0.25 gives 2.5 and 1.5. A weight of 7 is cut to 1; that row must stay last, because the
    // check after the loop reads the weight it leaves.
    const Case cases[] = {{0.5f, 3.0f, 2.0f}, {0.0f, 2.0f, 1.0f}, {1.0f, 4.0f, 3.0f}, {0.25f, 2.5f, 1.5f}, {7.0f, 4.0f, 3.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.weight);
        animator->setLayerWeight(1, k.weight);
        steps(1);
        EXPECT_NEAR(arm->transform().localPosition().x, k.armX, 1e-4);
        EXPECT_NEAR(actor->transform().localScale().y, k.scale, 1e-4);
    }
    EXPECT_FLOAT_EQ(animator->getLayerWeight(1), 1.0f);
    EXPECT_EQ(animator->layerIndex("Upper"), 1);
}

TEST_F(AnimatorPose, TracksInterpolateAndLeavingAStateRestoresRest) {
    // The arm is placed before the controller is set, which makes y = 1 the rest value expected at
    // the end.
    arm->transform().setLocalPosition({0, 1, 0});
    auto& img = arm->addComponent<Image>();
    AnimatorController c;
    c.addBool("Wave");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Rest", 1.0f, true);
    base.addState("Wave", 1.0f)
        .track({"Arm", AnimProperty::Position, {{0.0f, glm::vec3(0, 1, 0)}, {1.0f, glm::vec3(0, 3, 0)}}})
        .track({"Arm", AnimProperty::Rotation, {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(0, 90, 0)}}})
        .track({"Arm", AnimProperty::Colour, {{0.0f, glm::vec4(1, 0, 0, 1)}}});
    base.addTransition("Rest", "Wave").when("Wave");
    base.addTransition("Wave", "Rest").whenNot("Wave");
    animator->setController(c);
    animator->setBool("Wave", true);
    steps(1);
    // Five steps put Wave at 0.5 s, midway between the keys: y from 1 to 3 gives 2, and the angle
    // from 0 to 90 gives 45. The colour track has a single key, which holds.
    steps(4);
    EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-4);
    EXPECT_NEAR(arm->transform().localEulerAngles().y, 45.0f, 1e-2);
    EXPECT_EQ(img.color, glm::vec4(1, 0, 0, 1));
    animator->setBool("Wave", false);
    // Wave is left midway, since this transition has no exit time. Rest has no tracks, so position
    // and colour return to their earlier values instead of keeping the last pose.
    steps(1);
    EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-4);
    EXPECT_EQ(img.color, glm::vec4(1.0f));
}

TEST_F(AnimatorPose, RootMotionAndIKHooksWhenAsked) {
    AnimatorController c;
    c.addLayer("Base").addState("Idle", 1.0f, true);
    // Just this layer asks for the IK pass, so the hook reports layer 1 and nothing for layer 0.
    c.addLayer("Hands").ikPass = true;
    c.layers[1].addState("Grip", 1.0f, true);
    animator->setController(c);
    steps(1);
    EXPECT_EQ(take(), (Lines{"ik:1"}));
    animator->applyRootMotion = true;
    // Root motion adds the move hook, which runs before the IK hook within the step.
    steps(1);
    EXPECT_EQ(take(), (Lines{"move", "ik:1"}));

    animator->setIKPosition(IKGoal::RightHand, {1, 2, 3});
    // The weight of 2 is cut to 1, and the left hand keeps its weight of 0.
    animator->setIKPositionWeight(IKGoal::RightHand, 2.0f);
    animator->setLookAtPosition({0, 5, 0});
    animator->setLookAtWeight(0.5f);
    EXPECT_EQ(animator->ikTarget(IKGoal::RightHand).position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(animator->ikTarget(IKGoal::RightHand).positionWeight, 1.0f);
    EXPECT_FLOAT_EQ(animator->ikTarget(IKGoal::LeftHand).positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(animator->lookAt().weight, 0.5f);
    EXPECT_EQ(animator->lookAt().position, glm::vec3(0, 5, 0));
}

TEST_F(AnimatorPose, ScriptsDriveItByName) {
    animator->setController(locomotion());
    EXPECT_TRUE(animator->call("SetTrigger", std::string("Attack")));
    steps(1);
    EXPECT_TRUE(animator->isInState("Attack"));
    Value args[] = {std::string("Run"), true};
    EXPECT_TRUE(animator->callWith("SetBool", args));
    // The arguments follow the order of play: state, layer, normalized start. The jump takes
    // effect at once, so state and stateTime can be read without a step.
    Value play[] = {std::string("Aim"), 0, 0.5f};
    EXPECT_TRUE(animator->callWith("Play", play));
    EXPECT_EQ(animator->state, "Aim");
    EXPECT_FLOAT_EQ(animator->stateTime, 0.5f);
}

}  // namespace
}  // namespace mdtest
