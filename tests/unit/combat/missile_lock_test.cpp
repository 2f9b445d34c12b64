/*
 * Checks that MissileLock, riding on a car, hands its PlaneController the nearest live enemy ahead
 * as enemyTarget and raises lookAtTarget with it. The fixture builds a kinematic car at the
 * origin, so the nose turns only when a test turns it. Each test adds enemies round the car, lets
 * frames pass and reads the two plane fields, not the lock itself.
 */
#include <gtest/gtest.h>

#include "combat/damage/damage_manager.h"
#include "combat/projectiles/missile_lock.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"
#include "vehicles/plane_controller.h"

namespace mdtest {
namespace {

using namespace platform;

// A flying car at the origin facing +Z, and enemies round it.
class MissileLockTest : public EngineTest {
protected:
    MissileLockTest() {
        load([this](Scene& s) {
            Object& car = s.createObject("Car");
            car.addComponent<BoxCollider>();
            auto& body = car.addComponent<Rigidbody>();
            body.useGravity = false;
            body.isKinematic = true;
            plane = &car.addComponent<PlaneController>();
            lock = &car.addComponent<MissileLock>();
            lock->plane = Ref<PlaneController>(plane);
        });
    }
    Object& enemy(const char* name, glm::vec3 at, const char* tag = "Enemy") {
        Object& o = scene().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<DamageManager>();
        return o;
    }
    // A quarter of a second at 60 frames a second, enough for the lock to look round again after
    // the scene has changed.
    void wait() { frames(15); }

    PlaneController* plane = nullptr;
    MissileLock* lock = nullptr;
};

TEST_F(MissileLockTest, LocksTheNearestLiveEnemyInsideTheConeAndLetsGoWhenItIsLost) {
    // Each one out of reach for its own reason.
    enemy("TooFar", {0.0f, 0.0f, 160.0f});
    // About 34 degrees off the nose, as atan(60 / 90) gives; Near, at about 15 degrees, is within
    // the cone.
    enemy("TooWide", {60.0f, 0.0f, 90.0f}, "tank");
    enemy("Behind", {0.0f, 0.0f, -20.0f});
    Object& ghost = enemy("Dead", {0.0f, 0.0f, 20.0f});
    frames(1);  // its receiver starts up first
    ghost.getComponent<DamageManager>()->is_dead = true;
    // Live, dead ahead and nearer than the rest, so only its tag keeps it from being locked.
    Object& friendOnTheWay = scene().createObject("Civilian");
    friendOnTheWay.setTag("Human");
    friendOnTheWay.transform().setPosition({0.0f, 0.0f, 10.0f});
    friendOnTheWay.addComponent<DamageManager>();
    wait();
    EXPECT_FALSE(plane->lookAtTarget);
    EXPECT_FALSE(plane->enemyTarget);

    Object& far = enemy("Far", {10.0f, 0.0f, 120.0f}, "raptor");
    Object& near = enemy("Near", {-15.0f, 5.0f, 60.0f}, "tank");
    wait();
    EXPECT_TRUE(plane->lookAtTarget);
    EXPECT_EQ(plane->enemyTarget.get(), &near);
    near.getComponent<DamageManager>()->is_dead = true;
    wait();
    EXPECT_EQ(plane->enemyTarget.get(), &far) << "the next one ahead once the first dies";
    // The nose swings from +Z to +X, which puts Far, at (10, 0, 120), about 85 degrees to the
    // side.
    plane->transform().setRotation(quatFromEuler({0.0f, 90.0f, 0.0f}));
    wait();
    EXPECT_FALSE(plane->lookAtTarget) << "turned away, the lock is lost";
    EXPECT_FALSE(plane->enemyTarget);
}

TEST_F(MissileLockTest, NothingLocksWhileTheCarIsOnTheRoad) {
    Object& ahead = enemy("Ahead", {0.0f, 0.0f, 50.0f});
    wait();
    EXPECT_EQ(plane->enemyTarget.get(), &ahead);
    // Being on the road is a disabled PlaneController here: the enemy stays where it was, yet the
    // lock must go.
    plane->setEnabled(false);
    wait();
    EXPECT_FALSE(plane->lookAtTarget);
    plane->setEnabled(true);
    wait();
    EXPECT_EQ(plane->enemyTarget.get(), &ahead);
    scene().destroy(ahead);
    wait();
    EXPECT_FALSE(plane->lookAtTarget) << "a target that is gone is let go";
}

}  // namespace
}  // namespace mdtest
