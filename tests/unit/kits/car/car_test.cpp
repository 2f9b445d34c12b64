/*
 * Drives a car through virtual axes and buttons and checks how the controller turns them into
 * throttle, brake and steering on the vehicle below it. The fixture drops a car on a flat road and
 * lets it settle, so tests start from rest facing +Z. Input is set, a number of 0.02 s steps is
 * run, and then speed, position and pedals are compared. The camera tests add a follow camera to
 * the same car and measure where it stands.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kits/car/car.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

using namespace platform;
using kits::CarCamera;
using kits::CarController;
using kits::SteeringMode;

// A car settled on a large road, driven through the engine's input.
class CarTest : public EngineTest {
protected:
    CarTest() {
        load([this](Scene& s) {
            auto& road = s.createObject("Road");
            road.transform().setPosition({0, -0.5f, 0});
            road.addComponent<BoxCollider>().size = {600, 1, 600};
            auto& car = s.createObject("Car");
            car.transform().setPosition({0, 1.2f, 0});
            car.addComponent<BoxCollider>().size = {2, 1, 4};
            car.addComponent<Rigidbody>().mass = 800.0f;
            vehicle = &car.addComponent<Vehicle>();
            // The first argument equals half the size of the body box, 2 by 1 by 4.
            vehicle->addStandardWheels({1, 0.5f, 2}, 0.4f);
            vehicle->brakeForce = 600.0f;
            controller = &car.addComponent<CarController>();
        });
        steps(60);  // settle on the suspension
    }
    void steps(int n) { frames(n, Time::kFixedStep); }
    Input& input() { return engine.input(); }
    glm::vec3 where() const { return controller->transform().position(); }

    Vehicle* vehicle = nullptr;
    CarController* controller = nullptr;
};

TEST_F(CarTest, AcceleratesOnTheThrottleAxis) {
    input().setVirtualAxis("Vertical", 1.0f);
    steps(150);
    EXPECT_GT(controller->speed, 5.0f);
    // The car starts facing +Z, so driving ahead shows as growing z with x close to zero.
    EXPECT_GT(where().z, 5.0f);
    EXPECT_NEAR(where().x, 0.0f, 0.3f);
    EXPECT_FLOAT_EQ(vehicle->throttle, 1.0f);
}

TEST_F(CarTest, SteersTheWayTheAxisPoints) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        // One car is used for both sides, so it is repaired, put back at the start and given time
        // to settle before it steers the other way.
        controller->repair();
        controller->transform().setPositionAndRotation({0, 1.2f, 0}, glm::quat(1, 0, 0, 0));
        steps(30);
        input().setVirtualAxis("Vertical", 0.6f);
        input().setVirtualAxis("Horizontal", side);
        steps(150);
        // Multiplying by the side lets one check serve both: x = -3 with side -1 gives 3.
        EXPECT_GT(where().x * side, 1.0f);
        EXPECT_FLOAT_EQ(controller->steerInput, side);
        // A virtual axis keeps its value until it is changed or cleared, so it would still drive
        // the car while the next case settles.
        input().clearVirtualAxis("Vertical");
        input().clearVirtualAxis("Horizontal");
    }
}

// Each way of stopping, from a car already rolling at speed.
TEST_F(CarTest, StopsOnTheBrakePedalAndTheHandbrake) {
    struct Case {
        const char* name;
        float pedal;
        bool handbrake;
    };
    for (const Case& c : {Case{"pedal held back", -1.0f, false}, Case{"handbrake", 0.0f, true}}) {
        SCOPED_TRACE(c.name);
        controller->transform().setPositionAndRotation({0, 1.2f, 0}, glm::quat(1, 0, 0, 0));
        steps(30);
        input().setVirtualAxis("Vertical", 1.0f);
        steps(150);
        ASSERT_GT(controller->speed, 5.0f);
        // For the handbrake this returns the pedal to zero, so that the handbrake alone does the
        // stopping.
        input().setVirtualAxis("Vertical", c.pedal);
        input().setVirtualButton("Jump", c.handbrake);
        // One step lets the controller read the new input before its fields are checked.
        steps(1);
        EXPECT_GT(controller->brakeInput, 0.0f);
        EXPECT_FLOAT_EQ(controller->throttleInput, 0.0f) << "no motor while braking";
        EXPECT_EQ(controller->handbrake, c.handbrake);
        int stepsToStop = 0;
        // Held back, the pedal would go on to reverse the car, so the loop ends as soon as the
        // speed is nearly zero. The limit of 400 steps is 8 s.
        while (controller->speed > 0.5f && stepsToStop < 400) {
            steps(1);
            ++stepsToStop;
        }
        EXPECT_LT(stepsToStop, 400) << "still at " << controller->speed << " m/s";
        input().clearVirtualAxis("Vertical");
        input().setVirtualButton("Jump", false);
    }
}

TEST_F(CarTest, PedalBackFromRestReverses) {
    // The same pedal position that brakes a rolling car drives a standing one backwards.
    input().setVirtualAxis("Vertical", -1.0f);
    steps(150);
    EXPECT_LT(controller->speed, -2.0f);
    EXPECT_LT(where().z, -2.0f);
}

TEST_F(CarTest, AStoppedEngineGivesNoDriveUntilStarted) {
    controller->stopEngine();
    input().setVirtualAxis("Vertical", 1.0f);
    steps(100);
    EXPECT_NEAR(controller->speed, 0.0f, 0.2f);
    // The axis is still at full, so it is the stopped engine that keeps the throttle from the
    // vehicle.
    EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
    controller->startEngine();
    steps(100);
    EXPECT_GT(controller->speed, 3.0f);
}

TEST_F(CarTest, ButtonsSteerOnlyInTheButtonsModeAndTurnTheWheelGradually) {
    input().setVirtualButton("SteerRight", true);
    input().setVirtualButton("Gas", true);
    steps(20);
    EXPECT_FLOAT_EQ(controller->steerInput, 0.0f) << "the wheel mode ignores the buttons";
    EXPECT_FLOAT_EQ(controller->throttleInput, 0.0f);

    controller->steeringMode = static_cast<int>(SteeringMode::Buttons);
    steps(1);
    EXPECT_GT(controller->steerInput, 0.0f);
    // A button moves the steering by a limited amount per step: less than 0.2 after one, and the
    // full 1.0 after 31.
    EXPECT_LT(controller->steerInput, 0.2f) << "one step turns the wheel a little";
    EXPECT_FLOAT_EQ(controller->throttleInput, 1.0f);
    steps(30);
    EXPECT_FLOAT_EQ(controller->steerInput, 1.0f);
    input().setVirtualButton("SteerRight", false);
    steps(30);
    // With no button held the steering runs back to zero within 30 steps and stops there.
    EXPECT_FLOAT_EQ(controller->steerInput, 0.0f) << "the wheel centres once let go";
}

TEST_F(CarTest, TopSpeedCapsTheCarAndABoostRaisesItForItsTime) {
    controller->topSpeed = 8.0f;
    input().setVirtualAxis("Vertical", 1.0f);
    steps(400);
    EXPECT_LT(controller->speed, 8.5f);
    EXPECT_GT(controller->speed, 7.0f);
    controller->startBoost(4.0f);
    // The boost lasts 4 s, or 200 steps: after 150 it is still on, and the 60 that follow take it
    // past its end.
    steps(150);
    EXPECT_GT(controller->speed, 9.0f);
    EXPECT_TRUE(controller->boosting());
    steps(60);
    EXPECT_FALSE(controller->boosting());
    // The end of the boost must give the vehicle its normal limit back.
    EXPECT_FLOAT_EQ(vehicle->topSpeed, 8.0f);
}

TEST_F(CarTest, RepairRestoresHealthAndPutsTheCarBackOnItsWheels) {
    controller->health = 12.0f;
    // On its side, facing right.
    controller->transform().setRotation(quatFromEuler({0.0f, 90.0f, 90.0f}));
    steps(60);
    // Makes sure the car really lies on its side, since repair() would otherwise have nothing to
    // put right.
    ASSERT_LT(controller->transform().up().y, 0.5f);
    controller->repair();
    EXPECT_FLOAT_EQ(controller->health, controller->maxHealth);
    // Checked before any step runs, so repair() itself turns the car upright and not the physics.
    EXPECT_GT(controller->transform().up().y, 0.999f);
    EXPECT_NEAR(controller->transform().forward().x, 1.0f, 0.05f) << "keeps its heading";
    // Time to drop back onto the suspension before the wheels are counted.
    steps(120);
    EXPECT_EQ(vehicle->wheelsOnGround, 4);
}

TEST_F(CarTest, DisablingTheControllerLetsGoOfThePedals) {
    input().setVirtualAxis("Vertical", 1.0f);
    steps(10);
    ASSERT_FLOAT_EQ(vehicle->throttle, 1.0f);
    controller->setEnabled(false);
    // Disabling lets go at once, without a step; the steps below show that the held axis does not
    // bring the throttle back.
    EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
    steps(10);
    EXPECT_FLOAT_EQ(vehicle->throttle, 0.0f);
}

TEST_F(CarTest, SetInputsDrivesWhenThePlayerIsNotAtTheWheel) {
    controller->useInput = false;
    // The axis asks for the opposite direction, so driving forward shows that it is ignored.
    input().setVirtualAxis("Vertical", -1.0f);
    // Steering comes first, then throttle, then handbrake: full left and full ahead, hence a
    // negative x.
    controller->setInputs(-1.0f, 1.0f, false);
    steps(100);
    EXPECT_GT(controller->speed, 3.0f);
    EXPECT_LT(where().x, -0.5f);
}

// The camera of the car.
class CarCameraTest : public CarTest {
protected:
    CarCameraTest() {
        auto& rig = scene().createObject("Rig");
        camera = &rig.addComponent<CarCamera>();
        camera->target = Ref<Object>(&controller->object());
        // Gives the camera a chance to take its place behind the target before a test measures it.
        steps(2);
    }
    glm::vec3 cameraAt() const { return camera->transform().position(); }
    CarCamera* camera = nullptr;
};

TEST_F(CarCameraTest, SitsBehindAndAboveLookingAtTheCar) {
    const glm::vec3 car = where();
    EXPECT_NEAR(cameraAt().y - car.y, camera->height, 0.05f);
    EXPECT_NEAR(car.z - cameraAt().z, camera->distance, 0.05f);
    // The camera aims at a point lookHeight above the car's position, so the direction is measured
    // to that point.
    const glm::vec3 toCar = glm::normalize(car + glm::vec3(0, camera->lookHeight, 0) - cameraAt());
    EXPECT_GT(glm::dot(camera->transform().forward(), toCar), 0.999f);
    EXPECT_FALSE(camera->pulledIn);
}

TEST_F(CarCameraTest, SmoothFollowLagsBehindAndResetCatchesUp) {
    const float rest = camera->distance;
    // The jump makes the gap 10 m longer than at rest. One step must leave more than 5 m of that,
    // while reset() removes it without any step.
    controller->transform().setPosition(where() + glm::vec3(0, 0, 10));
    steps(1);
    EXPECT_GT(where().z - cameraAt().z, rest + 5.0f) << "one frame closes only part of the gap";
    camera->reset();
    EXPECT_NEAR(where().z - cameraAt().z, rest, 0.05f);
}

TEST_F(CarCameraTest, SwingsRoundBehindATurnedCar) {
    controller->transform().setRotation(quatFromEuler({0.0f, 90.0f, 0.0f}));
    steps(120);
    // The car now faces +X, so behind it means a smaller x and the same z.
    EXPECT_NEAR(where().x - cameraAt().x, camera->distance, 0.3f);
    EXPECT_NEAR(cameraAt().z, where().z, 0.3f);
}

TEST_F(CarCameraTest, AWallBehindTheCarPullsTheCameraInFrontOfIt) {
    auto& wall = scene().createObject("Wall");
    // Centred 3.5 m behind the car and 1 m thick, the wall spans 3 to 4 m back, so the camera has
    // to stay within 3 m.
    wall.transform().setPosition(where() + glm::vec3(0, 1, -3.5f));
    wall.addComponent<BoxCollider>().size = {10, 6, 1};
    steps(3);
    EXPECT_TRUE(camera->pulledIn);
    EXPECT_GT(cameraAt().z, where().z - 3.0f) << "on the car's side of the wall";
    // A small sphere around the camera touches nothing, so the camera is not inside a collider
    // either.
    EXPECT_TRUE(PhysicsWorld::of(engine).overlapSphere(cameraAt(), 0.05f).empty());
    // A body in the way is no reason to pull in.
    wall.transform().setPosition({50, 0, 50});
    // No step runs between this move and the reset below, so the collider is refreshed by hand to
    // take the wall out of the camera's way.
    wall.getComponent<BoxCollider>()->refresh();
    auto& crate = scene().createObject("Crate");
    crate.transform().setPosition(where() + glm::vec3(0, 2, -3.5f));
    crate.addComponent<BoxCollider>();
    // Kinematic, so the crate hangs in place behind the car. Having a Rigidbody is what sets it
    // apart from the wall.
    crate.addComponent<Rigidbody>().isKinematic = true;
    camera->reset();
    EXPECT_FALSE(camera->pulledIn);
}

}  // namespace
}  // namespace mdtest
