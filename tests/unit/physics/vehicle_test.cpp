/*
 * Drives a four-wheeled car over flat boxes in the physics world and checks where it ends up. The
 * fixture lets a car settle on a wide road first, so its tests start from rest, set the controls
 * or the wheels, run steps and read position and speed. The street test builds its own narrower
 * floor and car, and so hangs on the plain physics fixture.
 */
#include <gtest/gtest.h>

#include "platform/physics/vehicle.h"
#include "unit/physics/physics_fixture.h"

namespace mdtest {
namespace {

using namespace platform;

class VehicleTest : public PhysicsTest {
protected:
    VehicleTest() {
        // Centre -0.5 and height 1 put the road's top at y 0, so a y position reads as height
        // above the road.
        box("Road", {0, -0.5f, 0}, {600, 1, 600});
        auto& o = box("Car", {0, 1.2f, 0}, {2, 1, 4}, 800.0f);
        car = &o.addComponent<Vehicle>();
        car->addStandardWheels({1, 0.5f, 2}, 0.4f);
        steps(60);  // settle on the suspension
    }
    glm::vec3 where() { return car->transform().position(); }
    Vehicle* car = nullptr;
};

TEST_F(VehicleTest, RestsOnItsWheelsAndDrivesForwardOnThrottle) {
    EXPECT_EQ(car->wheelsOnGround, 4);
    EXPECT_GT(where().y, 0.6f) << "held up by the suspension, not lying on the road";
    car->throttle = 1.0f;
    steps(150);
    EXPECT_GT(where().z, 5.0f);
    EXPECT_GT(car->speed, 5.0f);
    EXPECT_NEAR(where().x, 0.0f, 0.2f);
}

TEST_F(VehicleTest, TopSpeedCapsTheMotorAndBrakesStopTheCar) {
    car->topSpeed = 8.0f;
    car->throttle = 1.0f;
    steps(500);
    EXPECT_GT(car->speed, 7.0f);
    EXPECT_LT(car->speed, 8.5f);
    car->throttle = 0.0f;
    car->brake = 1.0f;
    steps(300);
    EXPECT_NEAR(car->speed, 0.0f, 0.2f);
}

TEST_F(VehicleTest, PositiveSteerTurnsRight) {
    car->throttle = 0.6f;
    car->steer = 1.0f;
    steps(150);
    EXPECT_GT(where().x, 1.0f);
    EXPECT_GT(where().z, 1.0f);
}

TEST_F(VehicleTest, WheelVisualsFollowTheWheels) {
    auto& visual = scene().createObject("WheelVisual");
    auto wheels = car->wheels();
    wheels[0].visual = Ref<Object>(&visual);
    // auto took a copy of the wheel list above, so it outlives clearWheels and can be put back
    // with the visual set.
    car->clearWheels();
    for (const auto& w : wheels) car->addWheel(w);
    steps(2);
    EXPECT_NEAR(glm::length(visual.transform().position() - car->wheelPosition(0)), 0.0f, 1e-3f);
    EXPECT_LT(visual.transform().position().y, where().y);
}

// The game's streets are long boxes: a car driven down one at full throttle
// keeps all four wheels on it and drives straight, away from the box's middle
// as well as over it.
TEST_F(PhysicsTest, ACarDrivesStraightDownALongStreet) {
    box("Street", {0, -0.5f, 0}, {428, 1, 12});
    auto& o = box("Car", {-80, 1.2f, 3}, {1.8f, 0.9f, 4.0f}, 1200.0f);
    // A yaw of 270 degrees turns forward from +z to -x, so driving takes x down from -80 while z
    // should hold at 3.
    o.transform().setRotation(quatFromEuler({0, 270, 0}));
    auto& car = o.addComponent<Vehicle>();
    car.addStandardWheels({0.9f, 0.45f, 2.0f}, 0.35f);
    steps(100);
    ASSERT_EQ(car.wheelsOnGround, 4);
    car.throttle = 1.0f;
    int lifted = 0;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        // Counted after each single step, so even a one-step hop shows.
        lifted += car.wheelsOnGround < 4 ? 1 : 0;
    }
    EXPECT_EQ(lifted, 0) << "steps with a wheel off the street";
    EXPECT_LT(o.transform().position().x, -80.0f - 50.0f);
    EXPECT_NEAR(o.transform().position().z, 3.0f, 0.2f);
    EXPECT_NEAR(o.transform().position().y, 0.78f, 0.05f) << "held up by its suspension";
}

}  // namespace
}  // namespace mdtest
