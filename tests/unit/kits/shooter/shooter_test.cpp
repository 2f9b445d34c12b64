/*
 * Drives a robot on real colliders through virtual buttons and axes and reads back where it went.
 * One fixture settles the robot on flat ground, with a health component beside the motor so that
 * dying stops it walking; a second fixture builds on the first and adds the orbit camera. The
 * robot tests run one physics step to a frame, 50 to the second, while the camera tests run mostly
 * ordinary frames, 60 to the second. An axis that is set stays set until it is cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kits/shooter/shooter.h"
#include "platform/animation/animator.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

using namespace platform;
using kits::CharacterHealth;
using kits::CharacterMotor;
using kits::ThirdPersonCamera;
using kits::WeaponSwitch;

constexpr float kStandingY = 0.9f;  // the capsule's centre when it stands on the ground

// A robot standing on flat ground, with a camera rig that has no camera yet.
class RobotTest : public EngineTest {
protected:
    RobotTest() {
        load([this](Scene& s) {
            auto& ground = s.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().size = {200, 1, 200};
            auto& robot = s.createObject("Robot");
            robot.transform().setPosition({0, kStandingY + 0.05f, 0});
            auto& capsule = robot.addComponent<CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
            robot.addComponent<Rigidbody>().mass = 80.0f;
            motor = &robot.addComponent<CharacterMotor>();
            health = &robot.addComponent<CharacterHealth>();
            view = &s.createObject("View");
        });
        // Dropped from 5 cm up, the robot needs these steps to come to rest; the tests take
        // standing on the ground as given.
        steps(30);
    }
    void steps(int n) { frames(n, Time::kFixedStep); }
    Input& input() { return engine.input(); }
    glm::vec3 where() const { return motor->transform().position(); }
    // Pressed and let go before a frame runs, so the press has to be remembered until the next
    // frame reads it.
    void tap(const char* button) {
        input().setVirtualButton(button, true);
        input().setVirtualButton(button, false);
    }

    CharacterMotor* motor = nullptr;
    CharacterHealth* health = nullptr;
    Object* view = nullptr;
};

TEST_F(RobotTest, WalksAndRunsAtTheirSpeeds) {
    ASSERT_TRUE(motor->isGrounded);
    struct Case {
        bool run;
        float speed;
    };
    for (const Case& c : {Case{false, motor->walkSpeed}, Case{true, motor->runSpeed}}) {
        SCOPED_TRACE(c.run ? "running" : "walking");
        const float startZ = where().z;
        input().setVirtualAxis("Vertical", 1.0f);
        input().setVirtualButton("Fire3", c.run);
        // Reaching speed v at acceleration a takes v / a seconds at half speed on average, which
        // costs v * v / (2 * a) metres of the 2 * v. With v = 4 and a = 20 that would be 8 - 0.4 =
        // 7.6 m.
        steps(100);
        EXPECT_NEAR(motor->groundSpeed, c.speed, 0.1f);
        EXPECT_EQ(motor->isRunning, c.run);
        // Two seconds at speed, less what getting up to speed took.
        EXPECT_NEAR(where().z - startZ, 2.0f * c.speed - c.speed * c.speed / (2.0f * motor->acceleration), 0.6f);
        EXPECT_TRUE(motor->isGrounded);
        input().clearVirtualAxis("Vertical");
        input().setVirtualButton("Fire3", false);
        steps(30);
        EXPECT_LT(motor->groundSpeed, 0.05f) << "stops when let go";
    }
}

TEST_F(RobotTest, WalksRelativeToTheViewpointAndFacesItsWay) {
    motor->viewpoint = Ref<Object>(view);
    // Yaw 90 turns forward input into +x. The 20 degrees of pitch must be dropped, or part of the
    // push would go into the ground.
    view->transform().setRotation(quatFromEuler({20.0f, 90.0f, 0.0f}));  // looking right and a little down
    input().setVirtualAxis("Vertical", 1.0f);
    steps(100);
    EXPECT_GT(where().x, 4.0f);
    EXPECT_NEAR(where().z, 0.0f, 0.2f);
    EXPECT_NEAR(where().y, kStandingY, 0.1f) << "looking down does not push it into the ground";
    EXPECT_GT(motor->transform().forward().x, 0.99f);
    EXPECT_GT(motor->transform().up().y, 0.999f) << "the body never tips";
}

TEST_F(RobotTest, AnEquippedRobotFacesWhereTheViewLooksWhileItStrafes) {
    motor->viewpoint = Ref<Object>(view);
    // The view is unrotated and looks along +z. Equipped, the robot keeps facing that way while
    // walking along +x, instead of turning into its walk.
    motor->isEquipped = true;
    input().setVirtualAxis("Horizontal", 1.0f);
    steps(60);
    EXPECT_GT(where().x, 2.0f);
    EXPECT_GT(motor->transform().forward().z, 0.99f);
}

TEST_F(RobotTest, JumpsOnceAndLandsAgain) {
    tap("Jump");
    frames(1, Time::kFixedStep);  // the frame that sees the press
    float highest = where().y;
    bool leftGround = false;
    // Landing counts only after the robot has been seen off the ground, because the first steps
    // may still report it grounded. -1 means not landed yet, and after 200 steps it fails the
    // assertion below.
    int landedAfter = -1;
    for (int i = 0; i < 200 && landedAfter < 0; ++i) {
        steps(1);
        highest = std::max(highest, where().y);
        if (!motor->isGrounded) leftGround = true;
        else if (leftGround) landedAfter = i;
    }
    EXPECT_TRUE(leftGround);
    EXPECT_GT(highest - kStandingY, 1.0f);
    ASSERT_GE(landedAfter, 0) << "never landed";
    steps(20);
    EXPECT_NEAR(where().y, kStandingY, 0.05f);
    EXPECT_TRUE(motor->isGrounded);
}

TEST_F(RobotTest, ADeadRobotNeitherWalksNorJumps) {
    motor->isAlive = false;
    input().setVirtualAxis("Vertical", 1.0f);
    tap("Jump");
    steps(60);
    EXPECT_NEAR(where().z, 0.0f, 0.05f);
    EXPECT_NEAR(where().y, kStandingY, 0.05f);
}

TEST_F(RobotTest, HealthDealsScaledDamageWithinItsLimits) {
    struct Case {
        float start, multiplier, damage, expected;
    };
    // The damage is multiplied, then taken off, and the result held to 0..100: 100 - 2 x 30 = 40,
    // and 50 - 80 stops at 0. Negative damage heals: 90 + 50 stops at 100.
    for (const Case& c : {Case{100, 1, 30, 70}, Case{100, 2, 30, 40}, Case{100, 0.5f, 30, 85}, Case{50, 1, 80, 0},
                          Case{70, 1, -20, 90}, Case{90, 1, -50, 100}}) {
        SCOPED_TRACE(testing::Message() << c.start << " - " << c.damage << " x " << c.multiplier);
        health->health = c.start;
        health->damageMultiplier = c.multiplier;
        // The case that ends at 0 leaves the robot dead, so it is revived before the next one.
        // Reviving refills health, which is why the start value is set again after it.
        health->revive();
        health->health = c.start;
        health->Deal(c.damage);
        EXPECT_FLOAT_EQ(health->health, c.expected);
    }
}

TEST_F(RobotTest, AtZeroTheRobotDiesOnceAndARevivesBringsItBack) {
    int died = 0;
    float lost = 0.0f;
    health->onDied.add([&] { ++died; });
    health->onDamaged.add([&](float d) { lost += d; });
    health->Deal(60);
    EXPECT_TRUE(motor->isAlive);
    health->Deal(60);
    EXPECT_TRUE(health->isDead());
    EXPECT_FALSE(motor->isAlive);
    // onDamaged reports the health really lost: 60, then the 40 that were left, not 60 twice.
    EXPECT_FLOAT_EQ(lost, 100.0f);
    health->Deal(10);
    EXPECT_EQ(died, 1) << "the dead take no more damage";

    health->revive();
    EXPECT_FLOAT_EQ(health->health, health->maxHealth);
    EXPECT_TRUE(motor->isAlive);

    health->takesDamage = false;
    health->Deal(500);
    EXPECT_FLOAT_EQ(health->health, health->maxHealth);
}

// The game lays a dead robot down through its animator; whichever revive
// brings it back, the kit's own stands it up and lets it walk.
TEST_F(RobotTest, ARevivedRobotGetsUpAndWalks) {
    // The animator sits on a child, so revive() has to look below the robot's own object to clear
    // IsDead.
    Object& looks = scene().createObject("Looks", &motor->object());
    auto& pose = looks.addComponent<Animator>();
    pose.setController(AnimatorController{}.addBool("IsDead"));
    health->Deal(health->maxHealth);
    pose.setBool("IsDead", true);
    ASSERT_FALSE(motor->isAlive);

    health->revive();
    EXPECT_FALSE(pose.getBool("IsDead"));
    EXPECT_TRUE(motor->isAlive);
    input().setVirtualAxis("Vertical", 1.0f);
    steps(60);
    EXPECT_GT(where().z, 1.0f);
}

TEST_F(RobotTest, WeaponSwitchShowsOneWeaponAndEquipsTheRobot) {
    auto& sw = motor->object().addComponent<WeaponSwitch>();
    for (const char* name : {"Pistol", "Rifle", "Launcher"}) {
        auto& gun = scene().createObject(name, &motor->object());
        sw.weapons.emplace_back(&gun);
    }
    steps(1);
    auto shown = [&] {
        std::string names;
        for (auto& w : sw.weapons) names += w->activeSelf() ? w->name() + " " : "";
        return names;
    };
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(motor->isEquipped);
    sw.switchTo(1);
    EXPECT_EQ(shown(), "Rifle ");
    EXPECT_TRUE(motor->isEquipped);
    sw.switchTo(3);
    EXPECT_EQ(shown(), "Rifle ") << "no weapon 3: nothing changes";
    EXPECT_EQ(sw.current, 1);
    // Places count from 0: from the rifle at 1 the first call goes to the launcher at 2, and the
    // second wraps round to the pistol at 0.
    sw.next();
    sw.next();
    EXPECT_EQ(shown(), "Pistol ");
    EXPECT_EQ(sw.currentWeapon()->name(), "Pistol");
    sw.holster();
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(motor->isEquipped);
}

// A kerb is walked up; a knee-high wall is not.
TEST_F(RobotTest, WalksUpAKerbButNotAWall) {
    auto& kerb = scene().createObject("Kerb");
    // The kerb's top is at 0.15 and it runs from z = 2 to 6; the wall is 0.6 high with its near
    // face at x = 2.5. Each lies off the other walk's way.
    kerb.transform().setPosition({0, 0.075f, 4});
    kerb.addComponent<BoxCollider>().size = {6, 0.15f, 4};
    auto& wall = scene().createObject("Wall");
    wall.transform().setPosition({3, 0.3f, 0});
    wall.addComponent<BoxCollider>().size = {1, 0.6f, 1.5f};
    steps(5);

    input().setVirtualAxis("Vertical", 1.0f);
    steps(100);
    input().clearVirtualAxis("Vertical");
    steps(20);
    EXPECT_GT(where().z, 3.0f) << "up on the kerb and along it";
    EXPECT_NEAR(where().y, kStandingY + 0.15f, 0.06f);
    EXPECT_TRUE(motor->isGrounded);

    // Back to the start for the second walk, or the robot would pass beyond the wall's end at z =
    // 0.75.
    motor->transform().setPosition({0, kStandingY + 0.02f, 0});
    steps(20);
    input().setVirtualAxis("Horizontal", 1.0f);
    steps(100);
    input().clearVirtualAxis("Horizontal");
    // The capsule's radius is 0.4, so touching the face leaves the centre at 2.1; the limit of
    // 2.15 allows 5 cm of give.
    EXPECT_LT(where().x, 2.5f - 0.35f) << "stopped at the wall";
    EXPECT_LT(where().y, kStandingY + 0.1f);
}

// The robot's camera on its rig.
class OrbitTest : public RobotTest {
protected:
    OrbitTest() {
        camera = &view->addComponent<ThirdPersonCamera>();
        camera->target = Ref<Object>(&motor->object());
        // With no sideways shift the camera sits straight behind the pivot, so its distance can be
        // checked as a plain length.
        camera->shoulderOffset = 0.0f;
        steps(2);
    }
    glm::vec3 pivot() const { return where() + glm::vec3(0, camera->height, 0); }
    ThirdPersonCamera* camera = nullptr;
};

TEST_F(OrbitTest, OrbitsByTheMouseAxesWithinItsPitchLimits) {
    EXPECT_NEAR(glm::length(view->transform().position() - pivot()), camera->distance, 0.05f);
    EXPECT_LT(view->transform().position().z, where().z) << "starts behind the robot";
    input().setVirtualAxis("Mouse X", 1.0f);
    frames(30);  // half a second at 180°/s
    input().clearVirtualAxis("Mouse X");
    EXPECT_NEAR(camera->yaw, 90.0f, 1.0f);
    frames(30);
    EXPECT_LT(view->transform().position().x, where().x - 3.0f)
        << "a quarter turn round: on the robot's left, looking right";
    EXPECT_GT(view->transform().forward().x, 0.9f);
    EXPECT_NEAR(glm::length(view->transform().position() - pivot()), camera->distance, 0.05f);

    // Two seconds of pushing run into the stop, so pitch must equal its limit exactly. A negative
    // Mouse Y raises the pitch and a positive one lowers it.
    for (float y : {-1.0f, 1.0f}) {
        input().setVirtualAxis("Mouse Y", y);
        frames(120);
        EXPECT_FLOAT_EQ(camera->pitch, y < 0 ? camera->maxPitch : camera->minPitch);
    }
}

TEST_F(OrbitTest, AWallBehindPullsTheCameraIn) {
    auto& wall = scene().createObject("Wall");
    wall.transform().setPosition({0, 1, -2.5f});
    wall.addComponent<BoxCollider>().size = {10, 6, 1};
    // reset() must place the camera by itself: no frame runs before the checks. The wall fills z =
    // -3 to -2, so in front of it means above -2.
    camera->reset();
    EXPECT_TRUE(camera->pulledIn);
    EXPECT_GT(view->transform().position().z, -2.0f);
    EXPECT_TRUE(PhysicsWorld::of(engine).overlapSphere(view->transform().position(), 0.05f).empty());
}

// A wall that comes between takes the camera in on that very frame; once it
// is gone the camera eases back out, never jumping, to its full distance.
TEST_F(OrbitTest, ClosesInAtOnceAndEasesBackOut) {
    auto& wall = scene().createObject("Wall");
    wall.transform().setPosition({0, 1, -2.5f});
    wall.addComponent<BoxCollider>().size = {10, 6, 1};
    frames(1);
    EXPECT_TRUE(camera->pulledIn);
    EXPECT_GT(view->transform().position().z, -2.0f + camera->collisionMargin - 0.01f) << "clear of the wall's face";
    wall.setActive(false);
    float last = camera->currentDistance;
    bool eased = false;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        const float now = camera->currentDistance;
        EXPECT_GE(now, last - 1e-4f) << "frame " << i;
        EXPECT_LT(now - last, 0.5f) << "frame " << i << ": a jump";
        // Needs one frame that grew and is still 0.1 m short of the full distance, so a camera
        // that stayed put or snapped back in one go fails.
        eased = eased || (now > last + 1e-4f && now < camera->distance - 0.1f);
        last = now;
    }
    EXPECT_TRUE(eased);
    EXPECT_FALSE(camera->pulledIn);
    EXPECT_FLOAT_EQ(camera->currentDistance, camera->distance);
}

// A post just off the line from the robot to the camera: a thin ray slips
// past it, the camera's sphere does not, so the lens never ends up inside it.
TEST_F(OrbitTest, KeepsItsSphereClearOfAPostBesideTheLineOfSight) {
    const glm::vec3 cam = view->transform().position();
    auto& post = scene().createObject("Post");
    // The post's near face is at x = off, beside the line at x = 0 but inside the sphere's radius.
    // Were the margin 0.3, the face would stand 0.2 away: a ray misses it, the sphere does not.
    // This holds for margins above 0.1.
    const float off = camera->collisionMargin * 0.5f + 0.05f;
    post.transform().setPosition({off + 0.05f, cam.y, (cam.z + pivot().z) * 0.5f});
    post.addComponent<BoxCollider>().size = {0.1f, 4, 0.1f};
    frames(2);
    EXPECT_TRUE(camera->pulledIn);
    EXPECT_LT(camera->currentDistance, camera->distance * 0.75f);
    // Slightly less than the margin, because the sphere may rest against the post.
    EXPECT_TRUE(PhysicsWorld::of(engine).overlapSphere(view->transform().position(), camera->collisionMargin * 0.95f).empty());
}

}  // namespace
}  // namespace mdtest
