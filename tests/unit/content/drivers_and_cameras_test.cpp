// The drivers, orbit and follow cameras and race opponents as the scenes
// wire them: every car's driver, every selection stage, both flight rigs and
// every rival.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "kits/car/car.h"
#include "kits/racing/race_car.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render/components.h"
#include "platform/scene.h"
#include "vehicles/cam_roate.h"
#include "vehicles/clear_view.h"
#include "vehicles/custom_car_control.h"
#include "vehicles/follow_target_camera.h"
#include "vehicles/ik_driver.h"
#include "progress/game_modes.h"

using namespace platform;

namespace {

// gtest builds a new fixture for each test, so every test loads GamePlay afresh in its own engine.
// gm is a bare pointer into that scene and is good only while the engine keeps it loaded.
class GamePlayWiring : public ::testing::Test {
protected:
    // The mode is stored before the load, so it is already in place when the scene starts. A
    // failed ASSERT in here makes gtest skip the test body, which is why the tests use gm without
    // checking it again.
    void SetUp() override {
        Prefs::setInt("mode_is", progress::kCareer);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        Object* manager = engine.activeScene()->findPath("GameManager");
        ASSERT_NE(manager, nullptr);
        gm = manager->getComponent<GameManager>();
        ASSERT_NE(gm, nullptr);
    }
    Engine engine;
    GameManager* gm = nullptr;
};

TEST_F(GamePlayWiring, EveryCarsDriverHoldsTheWheelOfThatCar) {
    ASSERT_EQ(gm->vehiclePlayer.size(), 3u);
    for (const auto& car : gm->vehiclePlayer) {
        SCOPED_TRACE(car->name());
        Object* driver = car->findChild("Frame/Driver");
        ASSERT_NE(driver, nullptr);
        auto* ik = driver->getComponent<IKDriver>();
        ASSERT_NE(ik, nullptr);
        EXPECT_TRUE(ik->ikActive);
        // The driver's references are compared with parts found under this same car, so a driver
        // wired to another car's wheel or controller fails even though its references are set.
        EXPECT_EQ(ik->carController.get(), car->getComponent<kits::CarController>());
        EXPECT_EQ(ik->steeringWheel.get(), car->findChild("Frame/SteeringWheel"));
        EXPECT_EQ(ik->HandsParent.get(), car->findChild("Frame/HandsParent"));
        for (const Ref<Object>* marker : {&ik->leftHandObj, &ik->rightHandObj, &ik->leftFootObj, &ik->rightFootObj})
            EXPECT_TRUE(marker->alive());
        auto* animator = driver->getComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        for (IKGoal g : {IKGoal::LeftHand, IKGoal::RightHand, IKGoal::LeftFoot, IKGoal::RightFoot})
            EXPECT_TRUE(animator->hasIKLimb(g));
    }
    // Out on the road, a turned wheel carries both hands with it.
    Object& car = *gm->vehiclePlayer[1];
    car.setActive(true);
    auto* ik = car.findChild("Frame/Driver")->getComponent<IKDriver>();
    auto* controls = car.getComponent<kits::CarController>();
    // The steering comes from the setInputs call below rather than from player input, which keeps
    // the result the same on each run.
    controls->useInput = false;
    controls->setInputs(-1.0f, 0.0f, false);
    // 45 steps of 1/60 s give the car 0.75 s to bring the steering to full lock and the arms to
    // follow.
    for (int i = 0; i < 45; ++i) engine.step(1.0 / 60.0);
    EXPECT_FLOAT_EQ(ik->SteerInput, -1.0f);
    for (const char* pair : {"L|LeftHandMarker", "R|RightHandMarker"}) {
        // Each entry packs the side letter and the marker name around a bar: from
        // "L|LeftHandMarker" the first character gives "L", and skipping two gives
        // "LeftHandMarker". The wrist is then sought at ShoulderL/ElbowL/WristL under the driver.
        const std::string side(pair, 1), marker(pair + 2);
        Object* wrist = car.findChild("Frame/Driver/Shoulder" + side + "/Elbow" + side + "/Wrist" + side);
        Object* goal = car.findChild("Frame/HandsParent/" + marker);
        ASSERT_TRUE(wrist && goal);
        // Both positions are in world space, so the hand must really reach the marker, to within
        // 0.01 units, wherever the car has got to.
        EXPECT_LT(glm::length(wrist->transform().position() - goal->transform().position()), 0.01f) << side;
    }
}

TEST_F(GamePlayWiring, TheFlightRigsCarryAnOrbitingCameraThatKeepsOutOfTheScenery) {
    struct Case {
        const char* rig;
        const char* camera;
        Ref<Object> form;
    };
    const Case cases[] = {{"HeliCamera", "HeliOrbitCamera", gm->heliPlayer},
                          {"DragonObjects/DragonCamera", "DragonOrbitCamera", gm->dragonPlayer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rig);
        Object* rig = engine.activeScene()->findPath(c.rig);
        ASSERT_NE(rig, nullptr);
        // The rig must have no Camera of its own; the one that draws sits on its child, where
        // CamRoate can turn it apart from the rig's own movement.
        EXPECT_EQ(rig->getComponent<Camera>(), nullptr);
        Object* view = rig->findChild(c.camera);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getComponent<Camera>(), nullptr);
        auto* orbit = view->getComponent<CamRoate>();
        ASSERT_NE(orbit, nullptr);
        EXPECT_TRUE(orbit->IsThisGameplay);
        // CamRoate and ClearView must both point at the form the manager holds, or the camera
        // would circle one object while keeping the view clear to another.
        EXPECT_EQ(orbit->vehicleRoot.get(), c.form.get());
        ASSERT_NE(view->getComponent<ClearView>(), nullptr);
        EXPECT_EQ(view->getComponent<ClearView>()->target.get(), c.form.get());
    }
    EXPECT_EQ(gm->heliCam.get(), engine.activeScene()->findPath("HeliCamera"));
    auto* follow = gm->heliCam->getComponent<FollowTargetCamera>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Target.get(), gm->heliPlayer.get());
    // The helicopter's rig follows by FollowTargetCamera alone; a CarCamera beside it would be a
    // second follower on the same object.
    EXPECT_EQ(gm->heliCam->getComponent<kits::CarCamera>(), nullptr);
}

TEST_F(GamePlayWiring, EveryRivalRacesWithTheKitsControllerHeld) {
    for (const char* name : {"Rivals/Rival1", "Rivals/Rival2", "Rivals/Rival3"}) {
        SCOPED_TRACE(name);
        Object* rival = engine.activeScene()->findPath(name);
        ASSERT_NE(rival, nullptr);
        EXPECT_NE(rival->getComponent<kits::RaceCarController>(), nullptr);
        EXPECT_NE(rival->getComponent<CustomCarControl>(), nullptr);
    }
}

// Each shop's camera goes round its plinth; the plinth itself stands still.
TEST(SelectionStages, EachCameraOrbitsItsStillTurntable) {
    Engine engine;
    ASSERT_TRUE(engine.loadScene("SelectionPreview"));
    for (const char* stage : {"RobotStage", "RobotGunStage", "CarGunStage"}) {
        SCOPED_TRACE(stage);
        Object* root = engine.activeScene()->findPath(stage);
        ASSERT_NE(root, nullptr);
        Object* cam = root->findChild("StageCamera");
        Object* turntable = root->findChild("Turntable");
        ASSERT_TRUE(cam && turntable);
        auto* orbit = cam->getComponent<CamRoate>();
        ASSERT_NE(orbit, nullptr);
        EXPECT_FALSE(orbit->IsThisGameplay);
        EXPECT_EQ(orbit->vehicleRoot.get(), turntable);
        root->setActive(true);
        // One frame runs before the starting pose is read, so the orbit is measured from where the
        // camera has settled and not from where the scene placed it.
        engine.step(1.0 / 60.0);
        const glm::quat still = turntable->transform().rotation();
        const glm::vec3 from = cam->transform().position();
        // The radius is taken in the ground plane, x and z only, so the camera's height does not
        // count towards it.
        const float radius = glm::length(glm::vec2(from.x, from.z) -
                                         glm::vec2(turntable->transform().position().x, turntable->transform().position().z));
        // 240 steps make 4 s of orbiting.
        for (int i = 0; i < 240; ++i) engine.step(1.0 / 60.0);
        EXPECT_FLOAT_EQ(orbit->cameraRotateSpeed, 2.0f);
        // The dot of two unit quaternions is the cosine of half the angle between them, so 0.99999
        // allows about half a degree. The absolute value is needed because q and -q are the same
        // rotation.
        EXPECT_GT(std::abs(glm::dot(turntable->transform().rotation(), still)), 0.99999f);
        const glm::vec3 to = cam->transform().position();
        // Read with the radius check below: the camera has to move, yet stay within 0.01 of its
        // first distance, which together mean it went round the plinth.
        EXPECT_GT(glm::length(to - from), 0.1f);
        EXPECT_NEAR(glm::length(glm::vec2(to.x, to.z) - glm::vec2(turntable->transform().position().x,
                                                                   turntable->transform().position().z)),
                    radius, 1e-2f);
        // Switched off again so that the next stage runs without this one.
        root->setActive(false);
    }
}

}  // namespace
