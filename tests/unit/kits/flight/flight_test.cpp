/*
 * Lets a hovering flyer go above flat ground and checks how its controller holds height, moves,
 * turns and leans. The fixture places it at 5 m, between a floor of 1 m and a ceiling of 12 m,
 * with a child object for the visible tilt. Tests set input, run fixed steps and read the pose;
 * the physics body has to stay upright while the child leans.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kits/flight/flight.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

using namespace platform;
using kits::HoverFlightController;

// A flyer let go 5 m above the ground, with a looks child that tilts.
class FlyerTest : public EngineTest {
protected:
    FlyerTest() {
        load([this](Scene& s) {
            auto& ground = s.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().size = {1000, 1, 1000};
            auto& flyer = s.createObject("Flyer");
            flyer.transform().setPosition({0, 5, 0});
            flyer.addComponent<SphereCollider>().radius = 0.8f;
            flyer.addComponent<Rigidbody>().mass = 300.0f;
            looks = &s.createObject("Looks", &flyer);
            controller = &flyer.addComponent<HoverFlightController>();
            // The controller tilts this child and not its own object, which keeps the collider and
            // the heading level.
            controller->body = Ref<Object>(looks);
            controller->floor = 1.0f;
            controller->ceiling = 12.0f;
        });
    }
    void steps(int n) { frames(n, Time::kFixedStep); }
    // Converts to whole steps of 0.02 s, so half a second is about 25 steps.
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep)); }
    Input& input() { return engine.input(); }
    glm::vec3 where() const { return controller->transform().position(); }

    HoverFlightController* controller = nullptr;
    Object* looks = nullptr;
};

TEST_F(FlyerTest, HoversWhereItIsLetGo) {
    seconds(3.0f);
    EXPECT_NEAR(where().y, 5.0f, 0.1f);
    EXPECT_LT(controller->groundSpeed, 0.05f);
}

TEST_F(FlyerTest, ClimbsToItsCeilingAndHoldsIt) {
    input().setVirtualButton("Jump", true);
    float highest = 0.0f;
    // Twenty seconds of held climb. The peak is tracked at every step, because an overshoot that
    // settles again would not show in the final height.
    for (int i = 0; i < 1000; ++i) {
        steps(1);
        highest = std::max(highest, where().y);
    }
    EXPECT_LT(highest, controller->ceiling + 0.2f);
    EXPECT_NEAR(where().y, controller->ceiling, 0.1f);
    EXPECT_NEAR(controller->altitude, controller->ceiling, 0.1f);
}

TEST_F(FlyerTest, DescendsToItsFloorAndNoFurther) {
    // Goes through the setter instead of a button, so the vertical input also works without the
    // input system.
    controller->setVerticalInput(-1.0f);
    float lowest = 100.0f;
    for (int i = 0; i < 500; ++i) {
        steps(1);
        lowest = std::min(lowest, where().y);
    }
    EXPECT_GT(lowest, controller->floor - 0.2f);
    EXPECT_NEAR(where().y, controller->floor, 0.1f);
}

TEST_F(FlyerTest, FliesForwardAndSidewaysAlongItsHeading) {
    struct Case {
        const char* axis;
        float value;
        glm::vec3 way;  // with the flyer turned to face +X
        float speed;
    };
    // Turned to +X, the flyer has its right side towards -Z, which is why the sideways case
    // expects that direction. Movement along world axes would fail here.
    controller->transform().setRotation(quatFromEuler({0.0f, 90.0f, 0.0f}));
    for (const Case& c : {Case{"Vertical", 1.0f, {1, 0, 0}, controller->forwardSpeed},
                          Case{"Vertical", -1.0f, {-1, 0, 0}, controller->forwardSpeed},
                          Case{"Horizontal", 1.0f, {0, 0, -1}, controller->strafeSpeed}}) {
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.value);
        const glm::vec3 start = where();
        input().setVirtualAxis(c.axis, c.value);
        seconds(3.0f);
        const glm::vec3 moved = where() - start;
        EXPECT_GT(glm::dot(glm::normalize(moved), c.way), 0.99f);
        EXPECT_NEAR(controller->groundSpeed, c.speed, 0.5f);
        EXPECT_NEAR(where().y, 5.0f, 0.2f) << "level flight";
        input().clearVirtualAxis(c.axis);
        // Time to come to rest, so that the next case does not start with this one's speed.
        seconds(3.0f);
    }
}

TEST_F(FlyerTest, YawsRoundTheVerticalOnly) {
    input().setVirtualAxis("Mouse X", 1.0f);
    seconds(0.5f);
    input().clearVirtualAxis("Mouse X");
    steps(2);
    const glm::vec3 f = controller->transform().forward();
    // atan2(x, z) is 0 facing +Z and 90 degrees facing +X, so it reads the yaw directly. Half a
    // second should give half of yawSpeed.
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 0.5f * controller->yawSpeed, 3.0f);
    EXPECT_GT(controller->transform().up().y, 0.999f);
}

TEST_F(FlyerTest, TheLooksLeanIntoTheMotionAndTheBodyStaysLevel) {
    input().setVirtualAxis("Vertical", 1.0f);
    seconds(2.0f);
    // A forward y of -0.2 is a lean of about 11.5 degrees.
    EXPECT_LT(looks->transform().forward().y, -0.2f) << "nose down flying forward";
    EXPECT_GT(controller->transform().up().y, 0.999f);
    input().setVirtualAxis("Vertical", 0.0f);
    input().setVirtualAxis("Horizontal", 1.0f);
    seconds(3.0f);
    EXPECT_LT(looks->transform().right().y, -0.2f) << "right side down flying right";
    controller->setEnabled(false);
    // No step runs after disabling, so the controller must level the child as it is switched off.
    EXPECT_GT(looks->transform().up().y, 0.999f) << "level again once the controller lets go";
}

TEST_F(FlyerTest, WithTheControllerOffItFalls) {
    controller->setEnabled(false);
    seconds(2.0f);
    // Below the hover floor of 1 m: gravity acts on the body throughout, and the controller is
    // what holds it up. Its sphere comes to rest at about 0.8 m.
    EXPECT_LT(where().y, 1.0f);
}

}  // namespace
}  // namespace mdtest
