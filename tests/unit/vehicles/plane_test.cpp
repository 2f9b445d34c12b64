/*
 * Flies a car with a PlaneController through missiles, gravity, steering, throttle and banking,
 * without a real input device. The fixture hangs the car 40 m above a wide floor, and the tests
 * set the throttle with PlaneForward, feed virtual axes and buttons, and advance time in frames of
 * one fixed step. Results are read from the car's transform and rigid body and from the
 * controller's public fields. Several tests open the throttle first, because in the air a closed
 * one brings gravity on and the nose down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"
#include "vehicles/plane_controller.h"

namespace mdtest {
namespace {

using namespace platform;

// The controller is given a pointer to this template, so it lives at namespace scope and outlasts
// the fixtures. With gravity off, a shot's velocity shows the launch alone.
const Template kShot{"Shot", [](Object& root) {
    root.addComponent<SphereCollider>().radius = 0.2f;
    auto& b = root.addComponent<Rigidbody>();
    b.useGravity = false;
    b.mass = 2.0f;
}};

// A flying car over a wide floor: on it (the probe's 5 m reach the floor)
// or high above it.
class PlaneTest : public EngineTest {
protected:
    PlaneTest() {
        load([this](Scene& s) {
            auto& ground = s.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            // The box is 1 m thick and centred at -0.5, which puts the floor's surface at y = 0.
            ground.addComponent<BoxCollider>().size = {4000, 1, 4000};
            auto& car = s.createObject("Car");
            car.transform().setPosition({0, 40.0f, 0});
            car.addComponent<BoxCollider>().size = {1.8f, 0.9f, 4.0f};
            auto& body = car.addComponent<Rigidbody>();
            body.mass = 1200.0f;
            body.useGravity = false;
            looks = &s.createObject("Frame", &car);
            mount = &s.createObject("Tube", &car);
            // The car's box ends 2 m ahead of its centre, so a shot of 0.2 m radius starting at
            // 2.6 m is clear of it.
            mount->transform().setLocalPosition({0, -0.2f, 2.6f});
            p = &car.addComponent<PlaneController>();
            p->planeBody = Ref<Object>(looks);
            p->missleSpawnLocation = Ref<Object>(mount);
            p->missile = &kShot;
        });
    }
    // A frame here is as long as a fixed step, so amounts given per step, such as a turn of one
    // degree, can be counted in frames.
    void steps(int n) { frames(n, Time::kFixedStep); }
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep)); }
    Input& input() { return engine.input(); }
    Rigidbody& body() { return *p->object().getComponent<Rigidbody>(); }
    float heading() { return p->transform().eulerAngles().y; }
    float pitch() { return PlaneController::ClampAngle(p->transform().eulerAngles().x); }
    // The release gets a frame of its own, so two calls in a row are two presses and not one long
    // hold. A call therefore takes two steps of time.
    void press(const char* button) {
        input().setVirtualButton(button, true);
        frames(1, Time::kFixedStep);
        input().setVirtualButton(button, false);
        frames(1, Time::kFixedStep);
    }
    // Counts the rigid bodies in the scene less the car's own. Anything else a test adds must have
    // no Rigidbody, or it would pass for a missile.
    size_t shots() { return scene().findAll<Rigidbody>().size() - 1; }

    PlaneController* p = nullptr;
    Object* looks = nullptr;
    Object* mount = nullptr;
};

TEST_F(PlaneTest, OneMissileAPressAndNoneWithinTwiceTheRate) {
    seconds(1.0f);
    press("FireMissile");
    EXPECT_EQ(p->missilesFired, 1);
    ASSERT_TRUE(p->spawnedMissile);
    EXPECT_LT(glm::length(p->spawnedMissile->transform().position() - mount->transform().position()), 0.5f);
    // Presses 1 s and 3.9 s after it are lost; at 4.1 s one fires.
    seconds(1.0f);
    press("FireMissile");
    // The waits add up to 3.8 s here and 4.0 s after the next one. The steps spent inside press()
    // come on top and carry the last press past the four seconds.
    seconds(2.8f);
    press("FireMissile");
    EXPECT_EQ(p->missilesFired, 1);
    seconds(0.2f);
    press("FireMissile");
    EXPECT_EQ(p->missilesFired, 2);
    // The lost presses left no bodies behind either, and the first missile is still in the scene.
    EXPECT_EQ(shots(), 2u);
}

TEST_F(PlaneTest, AMissileLeavesWithTheCarsSpeedOnTopAndAimsAtALock) {
    Object& enemy = scene().createObject("Enemy");
    enemy.transform().setPosition({60.0f, 40.0f, 60.0f});
    p->SetEnemy(Ref<Object>(&enemy));
    EXPECT_TRUE(p->lookAtTarget);
    // This speed sets the missile's push: 20 as an impulse on 2 kg gives about 10 m/s, well over
    // the 5 checked below.
    body().setVelocity({0.0f, 0.0f, 20.0f});
    p->PlaneForward(1.0f);
    steps(2);
    const glm::vec3 aim = mount->transform().forward();
    EXPECT_GT(glm::dot(aim, glm::normalize(glm::vec3(60, -0.2f, 57.4f))), 0.99f) << "the mount looks at the lock";
    press("FireMissile");
    ASSERT_TRUE(p->spawnedMissile);
    auto* shot = p->spawnedMissile->getComponent<Rigidbody>();
    // An impulse of the car's speed on a missile of 2 kg.
    EXPECT_GT(glm::length(shot->velocity), 5.0f);
    EXPECT_GT(glm::dot(glm::normalize(shot->velocity), aim), 0.95f);
    p->UnSetEnemy();
    steps(1);
    EXPECT_FALSE(p->lookAtTarget);
    EXPECT_GT(mount->transform().forward().z, 0.999f) << "straight ahead again";
}

TEST_F(PlaneTest, GravityOnlyInTheAirUnderAThrottleOfOneTwentieth) {
    struct Case {
        const char* what;
        float y;
        float throttle;
        bool gravity;
    };
    // The throttles 0.049 and 0.5 lie on either side of the limit of 0.05. The last height, 0.46,
    // leaves the car's box, 0.45 from centre to underside, a centimetre above the floor.
    for (const Case& k : {Case{"in the air, throttle closed", 40.0f, 0.0f, true},
                          Case{"in the air, just under", 40.0f, 0.049f, true},
                          Case{"in the air, throttle open", 40.0f, 0.5f, false},
                          Case{"on the ground, throttle closed", 0.46f, 0.0f, false}}) {
        SCOPED_TRACE(k.what);
        p->transform().setPosition({0.0f, k.y, 0.0f});
        p->transform().setRotation(glm::quat(1, 0, 0, 0));
        body().setVelocity(glm::vec3(0.0f));
        // Gravity starts switched off, so where it is expected on, the controller must have done
        // it.
        body().useGravity = false;
        p->PlaneForward(k.throttle);
        steps(3);
        EXPECT_EQ(body().useGravity, k.gravity);
        EXPECT_EQ(p->isGrounded, k.y < 5.0f);
    }
}

TEST_F(PlaneTest, FallingItNosesDownToFiftyDegreesAtMost) {
    p->PlaneForward(0.0f);
    const float y0 = p->transform().position().y;
    // Two seconds of free fall are about 20 m, so from 40 m the car stays well out of the ground
    // probe's reach.
    seconds(2.0f);
    EXPECT_LT(p->transform().position().y, y0 - 5.0f);
    // The nose drops a degree a frame while the stick's easing back lifts it.
    EXPECT_GT(pitch(), 3.0f);
    EXPECT_LE(pitch(), 50.0f);
    // Held at 49 degrees the fall takes it to 50 and no further.
    p->transform().setEulerAngles({49.5f, 0.0f, 0.0f});
    // Without the easing back, only the fall moves the nose, and it can be seen to stop at its
    // limit.
    p->tiltBackSpeed = 0.0f;
    seconds(1.0f);
    EXPECT_GE(pitch(), 49.9f);
    // A whole degree added at 49.5 ends at 50.5, hence the slack above 50.
    EXPECT_LE(pitch(), 50.6f);
    EXPECT_NEAR(PlaneController::ClampAngle(p->transform().eulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(PlaneTest, TheStickTurnsAndPitchesOnlyPastItsDeadZoneAndOnceMoving) {
    p->PlaneForward(0.5f);
    struct Case {
        const char* axis;
        float value;
        float speed;
        bool turns;
    };
    // The cases bracket the limits: sideways 0.8 is ignored and 0.9 turns, and a full stick does
    // nothing at 0.2 m/s sideways or at 2 m/s up and down.
    for (const Case& k : {Case{"Horizontal", 0.8f, 10.0f, false}, Case{"Horizontal", 0.9f, 10.0f, true},
                          Case{"Horizontal", -1.0f, 10.0f, true}, Case{"Horizontal", 1.0f, 0.2f, false},
                          Case{"Vertical", 0.5f, 10.0f, false}, Case{"Vertical", 1.0f, 10.0f, true},
                          Case{"Vertical", 1.0f, 2.0f, false}, Case{"Vertical", -1.0f, 10.0f, true}}) {
        SCOPED_TRACE(testing::Message() << k.axis << " " << k.value << " at " << k.speed);
        p->transform().setRotation(glm::quat(1, 0, 0, 0));
        input().setVirtualAxis(k.axis, k.value);
        body().setVelocity({0.0f, 0.0f, k.speed});
        body().drag = 0.0f;
        frames(1, Time::kFixedStep);
        // The frame before this let the new stick value take effect and may already have turned
        // the car. Speed and rotation are put back so that exactly one step is measured.
        body().setVelocity({0.0f, 0.0f, k.speed});
        p->transform().setRotation(glm::quat(1, 0, 0, 0));
        const glm::vec3 before = p->transform().eulerAngles();
        steps(1);
        const glm::vec3 after = p->transform().eulerAngles();
        // The axis is a char pointer, so it is made a string to compare text and not addresses.
        // Both angles go through ClampAngle, so that a turn from 0 to 359 counts as one degree.
        // The sign is dropped, and only the size of the turn is checked.
        const float turned = std::string(k.axis) == "Horizontal"
                                 ? std::fabs(PlaneController::ClampAngle(after.y) - PlaneController::ClampAngle(before.y))
                                 : std::fabs(PlaneController::ClampAngle(after.x) - PlaneController::ClampAngle(before.x));
        if (k.turns) {
            EXPECT_NEAR(turned, 1.0f, 0.05f);
        } else {
            EXPECT_LT(turned, 0.05f);
        }
        // The axis would otherwise keep its value into the next case, which may test the other
        // one.
        input().clearVirtualAxis(k.axis);
    }
}

TEST_F(PlaneTest, ANonZeroStickInsideTheDeadZoneStopsTheEasingBack) {
    p->PlaneForward(0.5f);
    body().setVelocity({0.0f, 0.0f, 10.0f});
    input().setVirtualAxis("Vertical", 0.5f);
    frames(1, Time::kFixedStep);
    // The pitch is set only after a frame with the stick held, so no easing back from the centred
    // stick gets into the measurement.
    p->transform().setEulerAngles({20.0f, 0.0f, 0.0f});
    steps(5);
    EXPECT_NEAR(pitch(), 20.0f, 0.01f);
    input().setVirtualAxis("Vertical", 0.0f);
    steps(5);
    EXPECT_LT(pitch(), 19.0f) << "let go, it eases back to level";
}

TEST_F(PlaneTest, TheThrottleIsHeldToZeroToOneAndNeverCarriesANaN) {
    // Finite values are clamped to the nearer end, so 7 becomes 1, but infinity counts as nonsense
    // like NaN and closes the throttle.
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-3.0f, 0.0f}, {7.0f, 1.0f},
                           {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                           {std::numeric_limits<float>::infinity(), 0.0f}}) {
        p->PlaneForward(in);
        EXPECT_FLOAT_EQ(p->forwardInput, out) << in;
    }
    input().setVirtualAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    input().setVirtualAxis("Vertical", std::numeric_limits<float>::infinity());
    p->PlaneForward(1.0f);
    seconds(1.0f);
    const glm::vec3 at = p->transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_GT(body().velocity.z, 1.0f) << "the throttle still pushes";
}

TEST_F(PlaneTest, TheBodyBanksIntoATurnOnlyInTheAirAndLevelsAfter) {
    // Half throttle keeps gravity off, so the car stays up in the air for the whole turn.
    p->PlaneForward(0.5f);
    input().setVirtualAxis("Horizontal", 1.0f);
    body().setVelocity({0.0f, 0.0f, 10.0f});
    steps(20);
    // The bank is read from the frame's local angles, so the car's own turning does not enter into
    // it. A turn to the right gives a negative roll.
    const float bank = PlaneController::ClampAngle(looks->transform().localEulerAngles().z);
    EXPECT_LE(bank, -29.0f);
    EXPECT_GE(bank, -35.0f);
    input().setVirtualAxis("Horizontal", 0.0f);
    seconds(2.0f);
    EXPECT_NEAR(PlaneController::ClampAngle(looks->transform().localEulerAngles().z), 0.0f, 2.0f);
}

}  // namespace
}  // namespace mdtest
