/*
 * Checks which contact hooks fire, in what order and how often, using probes that write a line to
 * a shared journal. A test sets up a zone, a floor and a falling body, steps the world, and
 * compares the lines from take() with an exact list or a count. Only objects carrying a
 * ContactProbe write lines, so the expected lists depend on who has one. take() also empties the
 * journal, so each call covers just what happened since the last.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "unit/physics/physics_fixture.h"

namespace mdtest {
namespace {

using namespace platform;

class EventTest : public PhysicsTest {
protected:
    // A static trigger volume around the origin and a ball dropped into it
    // that comes to rest inside, on a floor in the volume.
    Object& volume() {
        auto& zone = box("Zone", {0, 1, 0}, {4, 2, 4});
        zone.getComponent<BoxCollider>()->isTrigger = true;
        zone.addComponent<ContactProbe>();
        return zone;
    }
    // At the default height the ball's underside is at 3.5, above the zone's top at 2, so it
    // starts outside and has to enter.
    Object& droppedBall(float height = 4.0f) {
        auto& b = ball("Ball", {0, height, 0}, 0.5f, 1.0f);
        b.addComponent<ContactProbe>();
        return b;
    }
};

TEST_F(EventTest, BodyFallingThroughATriggerEntersAndLeavesOnce) {
    volume();
    droppedBall();
    steps(150);  // falls through: nothing below
    EXPECT_EQ(take(), (Lines{"Zone:trigger+:Ball", "Ball:trigger+:Zone", "Zone:trigger-:Ball", "Ball:trigger-:Zone"}));
}

TEST_F(EventTest, DeactivatingOrDestroyingWhileInsideSendsTheExitsAndReactivatingEntersAgain) {
    ground();
    volume();
    auto& b = droppedBall();
    steps(100);
    // Taken as counts rather than as a list, so the order of the two enters on the way down does
    // not matter here.
    const Lines landed = take();
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "Zone:trigger+:Ball"), 1);
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "Ball:hit+:Ground"), 1);

    // The ground carries no probe here, so its side of the contact writes nothing.
    const Lines left{"Ball:hit-:Ground", "Zone:trigger-:Ball", "Ball:trigger-:Zone"};
    b.setActive(false);
    // There is no step in between: deactivating has to send the exits before it returns.
    // Destroying, further down, is given one step to do so.
    EXPECT_EQ(take(), left);
    steps(5);
    EXPECT_TRUE(take().empty()) << "an inactive ball raises nothing";

    b.setActive(true);
    steps(3);
    EXPECT_EQ(take(), (Lines{"Ball:hit+:Ground", "Zone:trigger+:Ball", "Ball:trigger+:Zone"}));

    scene().destroy(b);
    steps(1);
    EXPECT_EQ(take(), left);
    steps(5);
    EXPECT_TRUE(take().empty());
}

TEST_F(EventTest, DisabledTriggerRaisesNothingAndEnablingItFindsWhatIsInside) {
    auto& zone = volume();
    zone.getComponent<BoxCollider>()->setEnabled(false);
    // Made without a probe, so only the zone's lines appear. With gravity off it hovers at the
    // zone's centre.
    auto& b = ball("Ball", {0, 1, 0}, 0.5f, 1.0f);
    body(b).useGravity = false;
    steps(10);
    EXPECT_TRUE(take().empty());
    zone.getComponent<BoxCollider>()->setEnabled(true);
    steps(2);
    EXPECT_EQ(take(), (Lines{"Zone:trigger+:Ball"}));
    zone.getComponent<BoxCollider>()->setEnabled(false);
    // Disabling sends the exit at once, whereas enabling needs a step to find the overlap.
    EXPECT_EQ(take(), (Lines{"Zone:trigger-:Ball"}));
}

TEST_F(EventTest, CollisionReportsTheOtherSideThePointAndTheImpactSpeed) {
    ground().addComponent<ContactProbe>();
    // The ball's radius is 0.5, so from 5.5 its underside has 5 m to fall. The impact speed is
    // sqrt(2 * 9.8 * 5), about 9.9 m/s.
    auto& b = droppedBall(5.5f);  // falls 5 m onto the ground
    steps(120);
    auto lines = take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Ground:hit+:Ball");
    EXPECT_EQ(lines[1], "Ball:hit+:Ground");
    const Collision& c = b.getComponent<ContactProbe>()->lastEnter;
    EXPECT_EQ(c.object.get(), scene().find("Ground"));
    EXPECT_EQ(c.rigidbody.get(), nullptr) << "the ground has no body";
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
    EXPECT_GT(c.normal.y, 0.9f) << "points from the ground towards the ball";
    EXPECT_NEAR(c.relativeSpeed, std::sqrt(2.0f * 9.8f * 5.0f), 0.5f);
    EXPECT_EQ(b.getComponent<ContactProbe>()->collisionEnters, 1) << "resting contact is one contact";
}

// A body whose colliders sit on children: the child and the body's object
// both hear about what the child touches.
TEST_F(EventTest, CompoundChildContactsReachTheBodysObjectToo) {
    ground();
    auto& cart = scene().createObject("Cart");
    cart.transform().setPosition({0, 3, 0});
    // Keeps the cart level, so both wheels land and it rests at the wheel radius, 0.5.
    cart.addComponent<Rigidbody>().constraints = FreezeRotation;
    cart.addComponent<ContactProbe>();
    for (float x : {-1.0f, 1.0f}) {
        auto& wheel = scene().createObject(x < 0 ? "Left" : "Right", &cart);
        wheel.transform().setLocalPosition({x, 0, 0});
        wheel.addComponent<SphereCollider>().radius = 0.5f;
        wheel.addComponent<ContactProbe>();
    }
    auto& sensor = scene().createObject("Sensor", &cart);
    sensor.addComponent<BoxCollider>().isTrigger = true;
    // Reaches only 0.25 m to each side, while the wheels' inner edges are at 0.5. Only the sensor
    // can touch it, which makes the cart's single trigger line the sensor's.
    auto& can = box("Can", {0, 0.5f, 0}, glm::vec3(0.5f));
    can.getComponent<BoxCollider>()->isTrigger = true;

    steps(100);
    Lines lines = take();
    auto has = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
    EXPECT_EQ(has("Left:hit+:Ground"), 1);
    EXPECT_EQ(has("Right:hit+:Ground"), 1);
    EXPECT_EQ(has("Cart:hit+:Ground"), 2) << "once per touching child";
    EXPECT_EQ(has("Cart:trigger+:Can"), 1) << "a trigger riding on the body reports to it";
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
}

TEST_F(EventTest, IgnoredPairsAndMaskedLayersPassThrough) {
    struct Case {
        const char* name;
        bool ignorePair;
        bool maskLayers;
        bool passes;
    };
    const Case cases[] = {
        {"plain", false, false, false},
        {"ignored pair", true, false, true},
        {"layers that do not collide", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
        floor.setLayer(3);
        auto& crate = box("Crate", {0, 2, 0}, glm::vec3(1.0f), 1.0f);
        crate.addComponent<ContactProbe>();
        crate.setLayer(5);
        if (c.ignorePair) world().ignoreCollision(*floor.getComponent<Collider>(), *crate.getComponent<Collider>());
        world().setLayerCollision(3, 5, !c.maskLayers);
        // In 1.2 s a free fall covers about 7 m, from y = 2 to about -5, while a crate that lands
        // stays at 0.5. The -1 threshold separates the two clearly.
        steps(60);
        EXPECT_EQ(crate.transform().position().y < -1.0f, c.passes);
        EXPECT_EQ(take().empty(), c.passes);
        if (c.ignorePair) world().ignoreCollision(*floor.getComponent<Collider>(), *crate.getComponent<Collider>(), false);
        // The layer table belongs to the world and outlives this case's objects, so it is put back
        // by hand.
        world().setLayerCollision(3, 5, true);
        scene().destroy(floor);
        scene().destroy(crate);
        steps(1);
        // Destroying a crate that rests on the floor raises an exit, which would otherwise count
        // against the next case.
        journal().clear();
    }
}

}  // namespace
}  // namespace mdtest
