/*
 * Flies a simulated aircraft off a flat runway and checks its controller, player control, sound
 * and resetter. The fixture sets the plane down on a frictionless hull and lets it settle; tests
 * then write the controller's inputs, advance physics steps and read back pose, speed and
 * throttle. Time is counted in fixed steps of 0.02 s, so 50 steps make one second. The resetter
 * tests build on the same fixture and add their component once the plane is at rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kits/aircraft/aircraft.h"
#include "platform/audio/audio.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

using namespace platform;
using kits::AircraftAudio;
using kits::AircraftController;
using kits::AircraftUserControl;
using kits::ObjectResetter;

// Height of the plane's centre at rest: the runway's top is at y = 0 and the hull is 1 m tall, so
// its centre sits 0.5 m up.
constexpr float kRestY = 0.5f;

// An aircraft on skids that slide freely, on a wide runway.
class AircraftTest : public EngineTest {
protected:
    AircraftTest() {
        load([this](Scene& s) {
            auto& runway = s.createObject("Runway");
            runway.transform().setPosition({0, -0.5f, 0});
            runway.addComponent<BoxCollider>().size = {4000, 1, 4000};
            auto& plane = s.createObject("Plane");
            plane.transform().setPosition({0, kRestY + 0.02f, 0});
            auto& hull = plane.addComponent<BoxCollider>();
            hull.size = {2, 1, 4};
            // Combining by minimum keeps the contact at zero friction whatever the runway's own
            // material says, so only thrust and drag decide the speed.
            hull.setMaterial({.friction = 0.0f, .frictionCombine = MaterialCombine::Minimum});
            body = &plane.addComponent<Rigidbody>();
            body->mass = 500.0f;
            aircraft = &plane.addComponent<AircraftController>();
        });
        steps(20);
    }
    // Each frame lasts exactly one fixed step, so a number of steps converts directly into
    // simulated time.
    void steps(int n) { frames(n, Time::kFixedStep); }
    Transform& pose() const { return aircraft->transform(); }
    // Full throttle until airborne and a little above the runway.
    void takeOff() {
        aircraft->throttleInput = 1.0f;
        // The limit of 2000 steps, 40 s, ends the loop for a plane that never climbs, and the
        // check below then reports it.
        for (int i = 0; i < 2000 && pose().position().y < 15.0f; ++i) steps(1);
        ASSERT_GT(pose().position().y, 15.0f);
    }

    Rigidbody* body = nullptr;
    AircraftController* aircraft = nullptr;
};

TEST_F(AircraftTest, TakesOffOnlyPastItsTakeOffSpeed) {
    struct Case {
        float throttle;  // drag settles the speed below or above the take-off speed
        bool flies;
    };
    for (const Case& c : {Case{0.15f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.throttle);
        pose().setPositionAndRotation({0, kRestY + 0.02f, 0}, glm::quat(1, 0, 0, 0));
        // Both cases fly the same plane, so the speed left over from the first run is cleared
        // before the second.
        body->setVelocity(glm::vec3(0.0f));
        steps(10);
        aircraft->throttleInput = c.throttle;
        // A negative value means the plane has not left the runway. The first step more than 0.3 m
        // above rest stores the airspeed, and later steps leave it alone.
        float speedAtLiftOff = -1.0f;
        for (int i = 0; i < 1000; ++i) {
            steps(1);
            if (speedAtLiftOff < 0.0f && pose().position().y > kRestY + 0.3f) speedAtLiftOff = aircraft->airspeed;
        }
        if (c.flies) {
            EXPECT_GT(aircraft->altitude, 10.0f);
            EXPECT_GE(speedAtLiftOff, aircraft->takeOffSpeed * 0.95f);
        } else {
            // Still -1 if the plane never rose, which is what the low throttle must give.
            EXPECT_LT(speedAtLiftOff, 0.0f) << "left the runway at " << speedAtLiftOff << " m/s";
            EXPECT_GT(aircraft->airspeed, 10.0f) << "it does roll";
        }
    }
}

TEST_F(AircraftTest, TheEngineSpoolsTowardsTheThrottle) {
    aircraft->throttleInput = 1.0f;
    steps(25);  // half a second
    // The throttle climbs in a straight line: 25 steps are 0.5 s, so it has covered half of
    // spoolRate.
    EXPECT_NEAR(aircraft->throttle, 0.5f * aircraft->spoolRate, 0.02f);
    steps(100);
    // After 2.5 s in all it stands exactly at the input and does not overshoot.
    EXPECT_FLOAT_EQ(aircraft->throttle, 1.0f);
    aircraft->setThrottleInput(7.0f);
    EXPECT_FLOAT_EQ(aircraft->throttleInput, 1.0f);
}

TEST_F(AircraftTest, PitchRaisesTheNoseAndRollBanksIntoATurn) {
    takeOff();
    aircraft->pitchInput = 1.0f;
    steps(25);
    EXPECT_GT(pose().forward().y, 0.2f);
    // The same time with the opposite input brings the nose back to about level, so the roll check
    // starts from near level flight.
    aircraft->pitchInput = -1.0f;
    steps(25);
    aircraft->pitchInput = 0.0f;
    EXPECT_NEAR(pose().forward().y, 0.0f, 0.25f);

    // The heading is flattened onto the ground plane so that climbing or diving does not show up
    // as turning.
    const glm::vec3 headingBefore = glm::normalize(glm::vec3(pose().forward().x, 0, pose().forward().z));
    aircraft->rollInput = 1.0f;
    steps(25);
    aircraft->rollInput = 0.0f;
    EXPECT_LT(pose().right().y, -0.3f) << "right wing down";
    steps(50);
    const glm::vec3 after = glm::normalize(glm::vec3(pose().forward().x, 0, pose().forward().z));
    // A positive y means a turn to the right: from +Z to +X the cross product is (0, 1, 0).
    EXPECT_GT(glm::cross(headingBefore, after).y, 0.1f) << "turned to the right";
}

TEST_F(AircraftTest, LosingSpeedItComesBackDown) {
    takeOff();
    aircraft->throttleInput = 0.0f;
    bool landed = false;
    for (int i = 0; i < 3000 && !landed; ++i) {
        steps(1);
        // takeOff() left the plane above 15 m, so this can only become true after a real descent.
        landed = pose().position().y < kRestY + 0.2f;
    }
    EXPECT_TRUE(landed);
}

TEST_F(AircraftTest, UserControlFeedsTheAxesAndMovesTheThrottleWhileHeld) {
    auto& control = aircraft->object().addComponent<AircraftUserControl>();
    Input& input = engine.input();
    input.setVirtualAxis("Horizontal", -0.5f);
    input.setVirtualAxis("Vertical", 1.0f);
    input.setVirtualAxis("Yaw", 0.25f);
    aircraft->throttleInput = 0.3f;  // a throttle slider
    steps(5);
    EXPECT_FLOAT_EQ(aircraft->rollInput, -0.5f);
    EXPECT_FLOAT_EQ(aircraft->pitchInput, 1.0f);
    EXPECT_FLOAT_EQ(aircraft->yawInput, 0.25f);
    EXPECT_FLOAT_EQ(aircraft->throttleInput, 0.3f) << "no throttle axis held: the slider's value stands";
    input.setVirtualAxis("Throttle", 1.0f);
    steps(50);
    // Fifty steps are one second at full axis, which adds throttleRate once to the slider's 0.3.
    EXPECT_NEAR(aircraft->throttleInput, 0.3f + control.throttleRate, 0.02f);
    control.invertPitch = true;
    steps(1);
    EXPECT_FLOAT_EQ(aircraft->pitchInput, -1.0f);
    control.setEnabled(false);
    // No step runs in between, so disabling the control must itself release the stick.
    EXPECT_FLOAT_EQ(aircraft->pitchInput, 0.0f);
}

TEST_F(AircraftTest, AudioFollowsThrottleAndAirspeed) {
    Object& plane = aircraft->object();
    auto& engineSound = plane.addComponent<AudioSource>();
    engineSound.clip = "engine";
    auto& windSound = plane.addComponent<AudioSource>();
    windSound.clip = "engine";
    auto& audio = plane.addComponent<AircraftAudio>();
    // Both sources sit on the same object, so each role is assigned explicitly.
    audio.engineSource = Ref<AudioSource>(&engineSound);
    audio.windSource = Ref<AudioSource>(&windSound);
    steps(2);
    EXPECT_TRUE(engineSound.isPlaying);
    EXPECT_TRUE(windSound.loop);
    // With no throttle and no airspeed the engine plays at its idle values and the wind is silent,
    // though already looping.
    EXPECT_FLOAT_EQ(engineSound.volume, audio.engineIdleVolume);
    EXPECT_FLOAT_EQ(engineSound.pitch, audio.engineIdlePitch);
    EXPECT_NEAR(windSound.volume, 0.0f, 0.01f);

    aircraft->throttleInput = 1.0f;
    steps(300);
    EXPECT_FLOAT_EQ(engineSound.volume, audio.engineFullVolume);
    // The volume stops at its full value, while the pitch goes beyond its own at speed.
    EXPECT_GT(engineSound.pitch, audio.engineFullPitch);
    // Wind grows in proportion to airspeed and is capped: at half of windFullSpeed it has half its
    // full volume, and above windFullSpeed it stays at full.
    const float windShare = std::min(aircraft->airspeed / audio.windFullSpeed, 1.0f);
    EXPECT_NEAR(windSound.volume, audio.windFullVolume * windShare, 0.05f);
    EXPECT_GT(windSound.volume, 0.3f);

    audio.setEnabled(false);
    EXPECT_FALSE(engineSound.isPlaying);
    EXPECT_FALSE(windSound.isPlaying);
}

class ResetterTest : public AircraftTest {
protected:
    // The base fixture has already settled the plane, and the extra step runs the new component
    // once before a test starts.
    ResetterTest() { resetter = &aircraft->object().addComponent<ObjectResetter>(); steps(1); }
    ObjectResetter* resetter = nullptr;
};

TEST_F(ResetterTest, RightsAnAircraftLeftUpsideDownAfterItsWait) {
    const glm::vec3 start = pose().position();
    pose().setRotation(quatFromEuler({0.0f, 90.0f, 180.0f}));
    steps(10);
    ASSERT_LT(pose().up().y, -0.9f);
    // With the 10 steps already run this stops 10 steps short of the wait; the 20 steps that
    // follow end about 10 past it.
    steps(static_cast<int>(resetter->waitTime / Time::kFixedStep) - 20);
    EXPECT_EQ(resetter->resets, 0) << "not before the wait is over";
    steps(20);
    EXPECT_EQ(resetter->resets, 1);
    EXPECT_GT(pose().up().y, 0.999f);
    EXPECT_NEAR(pose().forward().x, 1.0f, 0.01f) << "keeps its heading";
    EXPECT_NEAR(pose().position().x, start.x, 0.1f);
    // Up to about ten steps of falling follow the reset, so the height is checked as a range and
    // not as the exact lift.
    EXPECT_GT(pose().position().y, start.y + 0.5f * resetter->resetHeight) << "lifted clear of the ground";
    EXPECT_LT(pose().position().y, start.y + resetter->resetHeight + 0.05f);
    steps(200);
    EXPECT_EQ(resetter->resets, 1) << "upright again, it stays put";
}

TEST_F(ResetterTest, RightsAnAircraftPushingAgainstAWall) {
    auto& wall = scene().createObject("Wall");
    // The wall's near face is at z = 2.5 and the nose at z = 2, so the plane meets it after half a
    // metre, too slow to lift off.
    wall.transform().setPosition({0, 2, 3});
    wall.addComponent<BoxCollider>().size = {20, 4, 1};
    aircraft->throttleInput = 1.0f;
    // The two extra seconds cover spooling up and reaching the wall before the wait can begin.
    steps(static_cast<int>((resetter->waitTime + 2.0f) / Time::kFixedStep));
    EXPECT_GE(resetter->resets, 1);
}

TEST_F(ResetterTest, LeavesAParkedAircraftAlone) {
    // Standing still for three waits is no trouble by itself: the plane is upright and no throttle
    // is asked for.
    steps(static_cast<int>(3.0f * resetter->waitTime / Time::kFixedStep));
    EXPECT_EQ(resetter->resets, 0);
    EXPECT_FLOAT_EQ(resetter->troubleTime, 0.0f);
}

}  // namespace
}  // namespace mdtest
