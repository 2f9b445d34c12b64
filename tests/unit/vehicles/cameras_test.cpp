/*
 * Runs two camera components inside a live engine and checks their motion after a set number of
 * frames. The orbit tests feed touches, mouse state or axis values into the engine's input, step
 * it, then read the orbit's step x, its speed, the lens and the camera's pose. The gameplay
 * variant reuses the same rig with one flag changed. The follow tests move, turn or destroy a
 * target and read back the rig's pose. Both fixtures build their scene through load and run one
 * frame before a test body starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "platform/input.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"
#include "vehicles/cam_roate.h"
#include "vehicles/follow_target_camera.h"

using namespace platform;

namespace mdtest {
namespace {

// NaN fails every ordered comparison, so a limit written with < or > can let it slip through
// unchanged.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The yaw in degrees of the direction from the centre to the camera.
float bearing(const glm::vec3& centre, const glm::vec3& at) {
    // Taking x before z puts 0 degrees on +z and 90 on +x, so the starting camera at (0, 2, -6)
    // has a bearing of 180.
    return glm::degrees(std::atan2(at.x - centre.x, at.z - centre.z));
}

// A 1200 × 900 screen; an orbit centre at the origin and a camera 6 m
// behind it, looking at it with a wide lens.
class OrbitTest : public EngineTest {
protected:
    // The default argument lets GoogleTest build the fixture without arguments, while
    // GameplayOrbit passes true.
    explicit OrbitTest(bool gameplay = false) {
        engine.addSystem(ui);
        ui.setScreenSize(1200, 900);
        load([this, gameplay](Scene& s) {
            centre = &s.createObject("Plinth");
            rig = &s.createObject("Rig");
            cam = &s.createObject("OrbitCamera", rig);
            cam->transform().setLocalPosition({0.0f, 2.0f, -6.0f});
            camera = &cam->addComponent<Camera>();
            camera->fieldOfView = 60.0f;
            orbit = &cam->addComponent<CamRoate>();
            orbit->IsThisGameplay = gameplay;
            orbit->vehicleRoot = Ref<Object>(centre);
        });
        frames(1);
    }
    // ui is a member here and the engine belongs to the base class, so ui is destroyed first. It
    // has to be unregistered before that, or the engine would be left holding a dead system.
    ~OrbitTest() override { engine.removeSystem(ui); }

    Input& input() { return engine.input(); }
    void touches(std::vector<Touch> t) { input().setTouches(std::move(t)); }
    static Touch moving(glm::vec2 at, glm::vec2 delta, int id = 0) { return {id, at, delta, TouchPhase::Moved}; }
    // Measured on the ground plane only: the camera's height of 2 is left out, so the starting
    // radius is 6.
    float radius() const {
        const glm::vec3 p = cam->transform().position();
        return glm::length(glm::vec2(p.x, p.z));
    }

    UiSystem ui{engine};
    Object* centre = nullptr;
    Object* rig = nullptr;
    Object* cam = nullptr;
    Camera* camera = nullptr;
    CamRoate* orbit = nullptr;
};

using ShowroomOrbit = OrbitTest;

TEST_F(ShowroomOrbit, IdlesIntoOneSlowTurnOfATenthOfADegreeAFrame) {
    EXPECT_FLOAT_EQ(orbit->cameraRotateSpeed, 2.0f);
    frames(400);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-4f);
    const float before = bearing({0, 0, 0}, cam->transform().position());
    frames(10);
    float turned = bearing({0, 0, 0}, cam->transform().position()) - before;
    // The camera starts at the bearing where atan2 jumps between 180 and -180. Going from 179.5 to
    // -179.5 reads as -359, and adding 360 gives the true turn of 1 degree.
    if (turned > 180.0f) turned -= 360.0f;
    if (turned < -180.0f) turned += 360.0f;
    EXPECT_NEAR(std::abs(turned), 1.0f, 1e-2f);
    EXPECT_NEAR(radius(), 6.0f, 1e-3f);
    // It still looks the same way at the centre.
    const glm::vec3 toCentre = glm::normalize(-cam->transform().position() * glm::vec3(1, 0, 1));
    const glm::vec3 forward = glm::normalize(cam->transform().forward() * glm::vec3(1, 0, 1));
    // A dot product of 0.9999 allows about 0.8 degrees between the two flattened directions.
    EXPECT_GT(glm::dot(toCentre, forward), 0.9999f);
}

TEST_F(ShowroomOrbit, SwipesTurnNoFasterThanTwiceTheSpeedAFrame) {
    struct Case {
        // The expected step is the finger's motion times the speed, held within twice the speed:
        // 0.5 × 2 gives 1, while 80 × 2 is cut to 4 and -500 × 2 to -4.
        const char* what;
        glm::vec2 at;
        float delta;
        float speed;
        float settle;  // the step x settles on
    };
    // Off the middle third the finger's own motion counts; in it, "Mouse X".
    const Case cases[] = {
        {"long swipe right at the edge", {100.0f, 100.0f}, 80.0f, 2.0f, 4.0f},
        {"long swipe left at the edge", {1100.0f, 450.0f}, -500.0f, 2.0f, -4.0f},
        {"short swipe", {100.0f, 800.0f}, 0.5f, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orbit->cameraRotateSpeed = c.speed;
        // The cases share one camera and x eases from frame to frame, so without this reset a case
        // would start from the last one's step.
        orbit->x = 0.0f;
        float most = 0.0f;
        for (int i = 0; i < 300; ++i) {
            touches({moving(c.at, {c.delta, 0.0f})});
            frames(1);
            most = std::max(most, std::abs(orbit->x));
        }
        EXPECT_LE(most, 2.0f * c.speed + 1e-4f);
        EXPECT_NEAR(orbit->x, c.settle, 1e-2f);
    }
    touches({});
}

TEST_F(ShowroomOrbit, AMiddleSwipeSlowsTheIdleSpinToHalf) {
    for (int i = 0; i < 30; ++i) {
        touches({moving({600.0f, 450.0f}, {40.0f, 0.0f})});
        input().setDeviceAxis("Mouse X", 9.0f);
        frames(1);
        // The limit follows the halved speed: twice 1 is 2, however far the axis value of 9 lies
        // above it.
        EXPECT_LE(std::abs(orbit->x), 2.0f + 1e-4f);
    }
    EXPECT_FLOAT_EQ(orbit->cameraRotateSpeed, 1.0f);
    EXPECT_GT(orbit->x, 1.0f);
    // The lens was clamped to 40 degrees by the swipe.
    EXPECT_LE(camera->fieldOfView, 40.0f);
    touches({});
    input().setDeviceAxis("Mouse X", 0.0f);
    frames(400);
    // The idle step scales with the speed: 0.1 at a speed of 2, so 0.05 at the 1 the swipe left
    // behind.
    EXPECT_NEAR(orbit->x, 0.05f, 1e-4f);
}

TEST_F(ShowroomOrbit, TwoFingersNeverOrbitButTheSlowSpinGoesOn) {
    // Starts well above the idle step, so ending at 0.1 shows that x decayed while both fingers
    // were moving.
    orbit->x = 3.0f;
    for (int i = 0; i < 400; ++i) {
        touches({moving({100.0f, 100.0f}, {90.0f, 0.0f}, 0), moving({300.0f, 100.0f}, {-90.0f, 0.0f}, 1)});
        frames(1);
    }
    EXPECT_NEAR(orbit->x, 0.1f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f, 0.1f);
    // A finger held still changes nothing.
    const float x = orbit->x;
    touches({{0, {100.0f, 100.0f}, {0.0f, 0.0f}, TouchPhase::Stationary}});
    frames(20);
    EXPECT_FLOAT_EQ(orbit->x, x);
    touches({});
}

TEST_F(ShowroomOrbit, ALeftButtonMouseDragIsOneMovingFinger) {
    input().setMousePosition({100.0f, 100.0f});
    frames(1);
    input().setDeviceButton(Input::mouseButton(0), true);
    for (int i = 0; i < 200; ++i) {
        input().setMousePosition({100.0f + 30.0f * static_cast<float>(i + 1), 100.0f});
        frames(1);
    }
    // 4 is twice the default speed of 2, the same ceiling a long edge swipe reaches with a real
    // touch.
    EXPECT_NEAR(orbit->x, 4.0f, 1e-2f);
    // The button let go: back to the idle spin, even with the pointer moving.
    input().setDeviceButton(Input::mouseButton(0), false);
    for (int i = 0; i < 400; ++i) {
        // Moves the pointer between 100 and 106 in y, so it changes every frame with no button
        // held.
        input().setMousePosition({100.0f, 100.0f + static_cast<float>(i % 7)});
        frames(1);
    }
    EXPECT_NEAR(orbit->x, 0.1f, 1e-4f);
}

TEST_F(ShowroomOrbit, BadNumbersNeverReachTheCamera) {
    orbit->x = kNaN;
    orbit->cameraRotateSpeed = std::numeric_limits<float>::infinity();
    touches({moving({100.0f, 100.0f}, {kNaN, 0.0f})});
    frames(5);
    touches({});
    frames(5);
    EXPECT_TRUE(finite(cam->transform().position()));
    EXPECT_TRUE(std::isfinite(orbit->x));
    EXPECT_TRUE(std::isfinite(camera->fieldOfView));
    // A paused game holds the camera still.
    engine.time().setTimeScale(0.0f);
    const glm::vec3 held = cam->transform().position();
    frames(10);
    // Exact equality is intended: a single idle step would already move the camera.
    EXPECT_EQ(cam->transform().position(), held);
}

class GameplayOrbit : public OrbitTest {
protected:
    GameplayOrbit() : OrbitTest(true) {}
};

TEST_F(GameplayOrbit, SettlesBackToItsRestingPoseWhenTheFingerLifts) {
    // TempPos holds the local pose the fixture gave the camera, and the later checks measure the
    // return against it.
    EXPECT_EQ(orbit->TempPos, glm::vec3(0.0f, 2.0f, -6.0f));
    // With no finger down it rests; a swipe off the middle (where the HUD's
    // stick and buttons are) does not orbit it.
    EXPECT_FLOAT_EQ(orbit->cameraRotateSpeed, 0.0f);
    for (int i = 0; i < 20; ++i) {
        touches({moving({100.0f, 100.0f}, {50.0f, 0.0f})});
        frames(1);
    }
    EXPECT_LT(glm::length(cam->transform().localPosition() - orbit->TempPos), 1e-4f);
    // A swipe across the middle does.
    for (int i = 0; i < 60; ++i) {
        touches({moving({600.0f, 450.0f}, {50.0f, 0.0f})});
        input().setDeviceAxis("Mouse X", 5.0f);
        frames(1);
    }
    input().setDeviceAxis("Mouse X", 0.0f);
    EXPECT_FLOAT_EQ(orbit->cameraRotateSpeed, 1.0f);
    EXPECT_GT(std::abs(bearing({0, 0, 0}, cam->transform().position()) - 180.0f), 20.0f);
    touches({});
    frames(1);
    // The speed drops to 0 within one frame of the lift, while the pose is given 300 frames to
    // ease back.
    EXPECT_FLOAT_EQ(orbit->cameraRotateSpeed, 0.0f);
    frames(300);
    EXPECT_LT(glm::length(cam->transform().localPosition() - orbit->TempPos), 1e-2f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(cam->transform().localRotation(), quatFromEuler(orbit->TempRot))), 0.9999f);
    // Two fingers let it settle too.
    touches({moving({100.0f, 100.0f}, {50.0f, 0.0f}, 0), moving({200.0f, 100.0f}, {50.0f, 0.0f}, 1)});
    frames(30);
    EXPECT_LT(glm::length(cam->transform().localPosition() - orbit->TempPos), 1e-2f);
    touches({});
}

// ---- the follow camera ------------------------------------------------------

class FollowTest : public EngineTest {
protected:
    FollowTest() {
        load([this](Scene& s) {
            target = &s.createObject("Heli");
            rig = &s.createObject("Rig");
            follow = &rig->addComponent<FollowTargetCamera>();
            follow->Target = Ref<Object>(target);
        });
        frames(1);
    }
    Object* target = nullptr;
    Object* rig = nullptr;
    FollowTargetCamera* follow = nullptr;
};

TEST_F(FollowTest, TrailsThePositionByTheForceTimesTheFrame) {
    target->transform().setPosition({10.0f, 0.0f, 0.0f});
    frames(1);
    // 5 a second over a sixtieth: a twelfth of the way.
    EXPECT_NEAR(rig->transform().position().x, 10.0f * 5.0f / 60.0f, 1e-3f);
    // Each frame leaves 11/12 of the gap, so after 121 frames a gap of 10 is down to about 0.0003,
    // inside the tolerance.
    frames(120);
    EXPECT_NEAR(rig->transform().position().x, 10.0f, 1e-3f);
    // A long frame never overshoots.
    target->transform().setPosition({-4.0f, 2.0f, 0.0f});
    // 5 × 0.3 is 1.5, more than the whole way. The fraction has to stop at 1, or the rig would
    // pass the target by half the gap.
    engine.step(0.3);
    EXPECT_LT(glm::length(rig->transform().position() - glm::vec3(-4.0f, 2.0f, 0.0f)), 1e-3f);
}

TEST_F(FollowTest, TurnsToTheTargetsHeadingLaidFlat) {
    struct Case {
        const char* what;
        glm::vec3 euler;
        float yaw;  // the rig's heading after it settles
    };
    // One rig runs through all the cases, each starting from the heading before. The last has no
    // horizontal direction to follow, and the rig is expected to turn from 170 to 0 rather than
    // keep its old heading.
    const Case cases[] = {
        {"level, turned right", {0.0f, 90.0f, 0.0f}, 90.0f},
        {"nose down, turned left", {40.0f, -60.0f, 0.0f}, -60.0f},
        {"banked hard, turned back", {10.0f, 170.0f, 70.0f}, 170.0f},
        {"straight down", {90.0f, 30.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->transform().setEulerAngles(c.euler);
        frames(200);
        const glm::vec3 f = rig->transform().forward();
        EXPECT_NEAR(f.y, 0.0f, 1e-3f);
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaw, 0.5f);
        EXPECT_NEAR(std::abs(rig->transform().up().y), 1.0f, 1e-3f);
    }
}

TEST_F(FollowTest, ATargetGoneOrAstrayLeavesTheRigWhereItIs) {
    target->transform().setPosition({3.0f, 1.0f, 2.0f});
    // Places the rig on the target at once, with no frame run, which gives the checks below an
    // exact position to compare with.
    follow->snap();
    EXPECT_EQ(rig->transform().position(), glm::vec3(3.0f, 1.0f, 2.0f));
    target->transform().setPosition({kNaN, 0.0f, 0.0f});
    frames(3);
    // One bad coordinate rejects the whole position: y and z are valid numbers, yet the rig does
    // not move towards them either.
    EXPECT_EQ(rig->transform().position(), glm::vec3(3.0f, 1.0f, 2.0f));
    follow->PositionFolowForce = kNaN;
    follow->RotationFolowForce = kNaN;
    target->transform().setPosition({0.0f, 0.0f, 0.0f});
    frames(3);
    EXPECT_TRUE(finite(rig->transform().position()));
    // The camera still holds its Ref to the target, so the next frames run with a reference to a
    // destroyed object.
    scene().destroy(*target);
    frames(3);
    EXPECT_TRUE(finite(rig->transform().position()));
}

}  // namespace
}  // namespace mdtest
