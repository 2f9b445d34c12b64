#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "kits/car/car.h"
#include "kits/shooter/shooter.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics/vehicle.h"
#include "platform/prefs.h"
#include "platform/render/components.h"
#include "platform/scene.h"

using namespace platform;

namespace {

float yawOf(glm::vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }

float angleBetween(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return std::fabs(d);
}

// The first career level as the player meets it, the mission dialog closed.
class PlayerMoves : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Prefs::setInt("mode_is", progress::kCareer);
        Prefs::setInt("CurrentLevel", 0);
        Prefs::setInt("currentPlayer", 0);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        seconds(0.5);
        gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->DeactiveMissionDialog();
        seconds(0.5);
        robot = gm->robotPlayer.get();
        ASSERT_NE(robot, nullptr);
        motor = robot->getComponent<kits::CharacterMotor>();
        camera = gm->robotPlayerCamera->getComponent<kits::ThirdPersonCamera>();
        ASSERT_TRUE(motor && camera);
    }
    void TearDown() override { Log::setEcho(true); }

    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60.0)); ++i) engine.step(1.0 / 60.0);
    }
    Input& input() { return engine.input(); }
    glm::vec3 at() const { return robot->transform().position(); }
    float cameraYaw() const { return yawOf(gm->robotPlayerCamera->transform().forward()); }

    Engine engine;
    GameManager* gm = nullptr;
    Object* robot = nullptr;
    kits::CharacterMotor* motor = nullptr;
    kits::ThirdPersonCamera* camera = nullptr;
};

// Forward on the stick is where the camera looks and right is its right,
// whichever way the camera has been turned: the level starts facing west.
TEST_F(PlayerMoves, TheRobotWalksWhereItsCameraLooks) {
    EXPECT_LT(angleBetween(cameraYaw(), 270.0f), 2.0f) << "the camera starts behind the robot";
    struct Case {
        const char* what;
        float turn;        // the camera turned by this much first
        float x, y;        // the stick
        float offCamera;   // the walk's heading from the camera's
    };
    const Case cases[] = {
        {"forward", 0.0f, 0.0f, 1.0f, 0.0f},
        {"right", 0.0f, 1.0f, 0.0f, 90.0f},
        {"left after a quarter turn", 90.0f, -1.0f, 0.0f, -90.0f},
        {"back after a turn", -60.0f, 0.0f, -1.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->yaw += c.turn;
        seconds(0.2);
        const float view = cameraYaw();
        const glm::vec3 from = at();
        input().setVirtualAxis("Horizontal", c.x);
        input().setVirtualAxis("Vertical", c.y);
        seconds(0.8);
        input().clearVirtualAxis("Horizontal");
        input().clearVirtualAxis("Vertical");
        glm::vec3 moved = at() - from;
        moved.y = 0.0f;
        ASSERT_GT(glm::length(moved), 1.0f);
        EXPECT_LT(angleBetween(yawOf(moved), view + c.offCamera), 8.0f) << "walked towards " << yawOf(moved);
        seconds(0.3);
    }
}

// A robot whose camera was never named still walks by the camera that shows
// the scene.
TEST_F(PlayerMoves, WithoutItsOwnCameraTheRobotWalksByTheOneOnScreen) {
    motor->viewpoint = Ref<Object>();
    camera->yaw += 40.0f;
    seconds(0.2);
    // The rig carries its lens on a child.
    ASSERT_EQ(Camera::active(*engine.activeScene()), gm->robotPlayerCamera->getComponentInChildren<Camera>());
    const float view = cameraYaw();
    const glm::vec3 from = at();
    input().setVirtualAxis("Vertical", 1.0f);
    seconds(0.8);
    input().clearVirtualAxis("Vertical");
    glm::vec3 moved = at() - from;
    moved.y = 0.0f;
    ASSERT_GT(glm::length(moved), 1.0f);
    EXPECT_LT(angleBetween(yawOf(moved), view), 8.0f);
}

}  // namespace

namespace {

// Changed into the car on the first level's street, heading west down it at
// full throttle with the wheel left alone: six seconds later the car is still
// in its lane, on all four wheels, pointing the way it started.
TEST_F(PlayerMoves, AtFullThrottleTheCarKeepsToAStraightRoad) {
    gm->TransformToCar();
    seconds(2.5);
    Object* car = gm->activePlayer.get();
    ASSERT_EQ(car, gm->vehiclePlayer[0].get());
    auto* wheels = car->getComponent<Vehicle>();
    const glm::vec3 start = car->transform().position();
    const float heading = yawOf(car->transform().forward());
    ASSERT_LT(angleBetween(heading, 270.0f), 1.0f);
    input().setVirtualAxis("Vertical", 1.0f);
    int offTheRoad = 0;
    for (int i = 0; i < 360; ++i) {
        engine.step(1.0 / 60.0);
        offTheRoad += wheels->wheelsOnGround < 4 ? 1 : 0;
    }
    input().clearVirtualAxis("Vertical");
    const glm::vec3 moved = car->transform().position() - start;
    EXPECT_GT(-moved.x, 50.0f) << "six seconds of full throttle";
    EXPECT_LT(std::fabs(moved.z), 0.5f) << "drifted across the road";
    EXPECT_LT(angleBetween(yawOf(car->transform().forward()), heading), 1.0f);
    EXPECT_EQ(offTheRoad, 0) << "frames with a wheel off the road";
}

}  // namespace
