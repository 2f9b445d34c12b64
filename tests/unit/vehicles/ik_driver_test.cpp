#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "kits/car/car_controller.h"
#include "platform/animation/animation.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "vehicles/ik_driver.h"

using namespace platform;

namespace mdtest {
namespace {

// The wheel's roll as a signed angle.
float rollOf(const Object& o) {
    float z = o.transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// A car with a controller, a steering wheel, a hands parent, and a driver
// whose right arm (shoulder, elbow, wrist) the animator poses; the right
// hand's marker rides on the hands parent at the wheel's rim.
class DriverTest : public EngineTest {
protected:
    DriverTest() {
        load([this](Scene& s) {
            car = &s.createObject("Car");
            controller = &car->addComponent<kits::CarController>();
            wheel = &s.createObject("SteeringWheel", car);
            wheel->transform().setLocalPosition({0.0f, 1.0f, 0.6f});
            hands = &s.createObject("HandsParent", car);
            hands->transform().setLocalPosition({0.0f, 1.0f, 0.6f});
            marker = &s.createObject("RightHandMarker", hands);
            marker->transform().setLocalPosition({0.18f, 0.0f, 0.0f});
            driver = &s.createObject("Driver", car);
            shoulder = &s.createObject("ShoulderR", driver);
            shoulder->transform().setLocalPosition({0.2f, 1.3f, 0.25f});
            elbow = &s.createObject("ElbowR", shoulder);
            elbow->transform().setLocalPosition({0.0f, -0.35f, 0.0f});
            wrist = &s.createObject("WristR", elbow);
            wrist->transform().setLocalPosition({0.0f, -0.35f, 0.0f});
            animator = &driver->addComponent<Animator>();
            AnimatorController c;
            c.addLayer("Base").ikPass = true;
            c.layers.back().addState("Seated", 1.0f, true);
            animator->setController(std::move(c));
            animator->setIKLimb(IKGoal::RightHand, shoulder, elbow, wrist, {0.0f, -1.0f, 0.0f});
            ik = &driver->addComponent<IKDriver>();
            ik->steeringWheelRotation = 90.0f;
            ik->defaultSteering = {20.0f, 0.0f, 0.0f};
            ik->steeringWheel = Ref<Object>(wheel);
            ik->HandsParent = Ref<Object>(hands);
            ik->rightHandObj = Ref<Object>(marker);
            ik->carController = Ref<kits::CarController>(controller);
        });
        frames(1);
    }
    // The controller has no Vehicle, so nothing but the test writes its steering.
    void steer(float input, int n) {
        for (int i = 0; i < n; ++i) {
            controller->steerInput = input;
            frames(1);
        }
    }
    Object* car = nullptr;
    kits::CarController* controller = nullptr;
    Object* wheel = nullptr;
    Object* hands = nullptr;
    Object* marker = nullptr;
    Object* driver = nullptr;
    Object* shoulder = nullptr;
    Object* elbow = nullptr;
    Object* wrist = nullptr;
    Animator* animator = nullptr;
    IKDriver* ik = nullptr;
};

TEST_F(DriverTest, TheWheelTurnsSmoothlyToTheLockAgainstTheSteering) {
    struct Case {
        float input;
        float lock;  // where the wheel settles
    };
    const Case cases[] = {{1.0f, -90.0f}, {-1.0f, 90.0f}, {0.5f, -45.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        steer(0.0f, 60);
        const float start = rollOf(*wheel);
        float last = start;
        bool monotonic = true;
        for (int i = 0; i < 6; ++i) {  // a tenth of a second
            steer(c.input, 1);
            const float now = rollOf(*wheel);
            if ((c.lock < start && now > last + 1e-4f) || (c.lock > start && now < last - 1e-4f)) monotonic = false;
            last = now;
        }
        EXPECT_TRUE(monotonic);
        // Most of the way there in a tenth of a second, but not in one jump.
        if (c.lock != 0.0f) {
            EXPECT_GT(std::abs(last), 0.6f * std::abs(c.lock));
        }
        steer(c.input, 30);
        EXPECT_NEAR(rollOf(*wheel), c.lock, 0.5f);
        EXPECT_FLOAT_EQ(ik->SteerInput, c.input);
        // The hands parent turns with it, both at the wheel's fixed tilt.
        EXPECT_NEAR(rollOf(*hands), rollOf(*wheel), 1e-3f);
        EXPECT_NEAR(wheel->transform().localEulerAngles().x, 20.0f, 1e-2f);
    }
    // One frame in, the wheel has only started to move.
    steer(0.0f, 60);
    steer(1.0f, 1);
    EXPECT_LT(std::abs(rollOf(*wheel)), 45.0f);
    EXPECT_GT(std::abs(rollOf(*wheel)), 1.0f);
}

TEST_F(DriverTest, WithoutAHandsParentTheWheelStaysPut) {
    ik->HandsParent = Ref<Object>();
    const float before = rollOf(*wheel);
    steer(1.0f, 30);
    EXPECT_FLOAT_EQ(rollOf(*wheel), before);
    EXPECT_FLOAT_EQ(ik->SteerInput, 1.0f);
}

TEST_F(DriverTest, NonsenseSteeringCentresTheWheelAndPutsNoNaNAnywhere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {nan, std::numeric_limits<float>::infinity(), 7.0f, -1e9f};
    for (float v : values) {
        SCOPED_TRACE(v);
        steer(v, 40);
        EXPECT_TRUE(std::isfinite(ik->SteerInput));
        EXPECT_LE(std::abs(ik->SteerInput), 1.0f);
        const glm::vec3 p = wrist->transform().position();
        EXPECT_TRUE(std::isfinite(rollOf(*wheel)) && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    steer(nan, 60);
    EXPECT_NEAR(rollOf(*wheel), 0.0f, 0.5f);
}

TEST_F(DriverTest, TheHandStaysOnTheTurnedWheelAndLetsGoWhenIkIsOff) {
    steer(1.0f, 40);
    // The marker went round with the hands parent, and the hand with it.
    EXPECT_LT(marker->transform().position().y, hands->transform().position().y - 0.1f);
    EXPECT_LT(glm::length(wrist->transform().position() - marker->transform().position()), 2e-3f);
    EXPECT_GT(std::abs(glm::dot(wrist->transform().rotation(), marker->transform().rotation())), 0.9999f);
    EXPECT_EQ(ik->targetRightHandIK.get(), marker);
    EXPECT_FLOAT_EQ(animator->ikTarget(IKGoal::RightHand).positionWeight, 1.0f);
    // The limbs without markers are not pinned.
    EXPECT_FLOAT_EQ(animator->ikTarget(IKGoal::LeftFoot).positionWeight, 0.0f);

    ik->ikActive = false;
    steer(1.0f, 1);
    for (IKGoal g : {IKGoal::LeftHand, IKGoal::RightHand, IKGoal::LeftFoot, IKGoal::RightFoot}) {
        EXPECT_FLOAT_EQ(animator->ikTarget(g).positionWeight, 0.0f);
        EXPECT_FLOAT_EQ(animator->ikTarget(g).rotationWeight, 0.0f);
    }
    EXPECT_FLOAT_EQ(animator->lookAt().weight, 0.0f);
    // The arm hangs as it was built: straight down from the shoulder.
    const glm::vec3 hang = shoulder->transform().position() + glm::vec3(0.0f, -0.7f, 0.0f);
    EXPECT_LT(glm::length(wrist->transform().position() - hang), 1e-4f);
}

}  // namespace
}  // namespace mdtest
