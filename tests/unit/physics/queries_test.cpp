#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "unit/physics/physics_fixture.h"

namespace mdtest {
namespace {

using namespace platform;

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayThroughStackedBoxesHitsTheNearestAndAllInOrder) {
    // Created out of order, so creation order cannot pass for distance order.
    box("Middle", {0, 3, 0});
    box("Top", {0, 5, 0});
    box("Bottom", {0, 1, 0});
    // Distances come back in world units, not in multiples of the direction: from y = 10 to Top's
    // upper face at 5.5 is 4.5, although this direction has length 2.
    const Ray down{{0, 10, 0}, {0, -2, 0}};  // direction need not be unit length

    auto hit = world().raycast(down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Top");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

    std::vector<std::string> order;
    for (const auto& h : world().raycastAll(down)) order.push_back(h.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Top", "Middle", "Bottom"}));

    EXPECT_FALSE(world().raycast(down, 4.0f)) << "max distance stops short of the top";
    // A reach of 7 ends at y = 3: Top is entered at 4.5 and Middle at 6.5, while Bottom would need
    // 8.5.
    EXPECT_EQ(world().raycastAll(down, 7.0f).size(), 2u);
}

TEST_F(QueryTest, RayFiltersLayersAndTriggersAndFindsBodyChildren) {
    auto& zone = box("Zone", {0, 7, 0});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& top = box("Top", {0, 5, 0});
    top.setLayer(8);
    auto& car = scene().createObject("Car");
    car.transform().setPosition({0, 1, 0});
    car.addComponent<Rigidbody>().useGravity = false;
    auto& roof = scene().createObject("Roof", &car);
    roof.transform().setLocalPosition({0, 0.5f, 0});
    // Roof has a collider but no body of its own, so the hit names Roof while its rigidbody is the
    // Car's. The upper face lies at 1 + 0.5 + 0.1 = 1.6.
    roof.addComponent<BoxCollider>().size = {2, 0.2f, 2};
    const Ray down{{0, 10, 0}, {0, -1, 0}};

    // Peels the stack from the top: ignoring triggers drops Zone, then clearing bit 8 of the mask
    // drops Top.
    EXPECT_EQ(world().raycast(down)->object->name(), "Zone");
    EXPECT_EQ(world().raycast(down, 100.0f, kAllLayers, QueryTriggers::Ignore)->object->name(), "Top");
    const uint32_t notEight = kAllLayers & ~(1u << 8);
    auto hit = world().raycast(down, 100.0f, notEight, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Roof");
    EXPECT_EQ(hit->rigidbody.get(), car.getComponent<Rigidbody>());
    EXPECT_NEAR(hit->point.y, 1.6f, 1e-3f);
}

// A body's colliders are one compound shape: each hit must name the child
// it met, from either end, for the ray and the sphere alike.
TEST_F(QueryTest, RaysAndSpheresNameTheChildOfABodyTheyMeet) {
    auto& car = scene().createObject("Car");
    car.addComponent<Rigidbody>().useGravity = false;
    for (auto [name, z] : {std::pair{"Rear", -2.0f}, std::pair{"Front", 2.0f}}) {
        auto& part = scene().createObject(name, &car);
        part.transform().setLocalPosition({0, 0, z});
        part.addComponent<BoxCollider>();
    }
    const struct Case {
        Ray ray;
        std::vector<std::string> order;
    } cases[] = {
        {{{0, 0, 10}, {0, 0, -1}}, {"Front", "Rear"}},
        {{{0, 0, -10}, {0, 0, 1}}, {"Rear", "Front"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rays, spheres;
        for (const auto& h : world().raycastAll(c.ray)) rays.push_back(h.object->name());
        for (const auto& h : world().sphereCastAll(c.ray, 0.3f, 20.0f)) spheres.push_back(h.object->name());
        EXPECT_EQ(rays, c.order);
        EXPECT_EQ(spheres, c.order);
        const auto nearest = world().raycast(c.ray);
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->object->name(), c.order.front());
        EXPECT_EQ(nearest->rigidbody.get(), car.getComponent<Rigidbody>());
    }
}

// A street's floor: a box hundreds of metres long. Every ray down onto it,
// wherever along it and however it is turned, meets its top, with the top's
// normal; a ray that starts inside it meets nothing.
TEST_F(QueryTest, RaysMeetTheTopOfALongFloorEverywhereAlongIt) {
    for (const float turn : {0.0f, 90.0f, 33.0f}) {
        SCOPED_TRACE(turn);
        auto& floor = box("Floor", {0, -0.5f, 0}, {428, 1, 12});
        floor.transform().setRotation(quatFromEuler({0, turn, 0}));
        const glm::vec3 along = floor.transform().right(), across = floor.transform().forward();
        int misses = 0;
        for (float s = -210.0f; s <= 210.0f; s += 0.37f) {
            for (const float c : {-5.5f, -2.0f, 0.3f, 4.9f}) {
                for (const float high : {0.3f, 0.57f, 2.0f}) {
                    const glm::vec3 from = along * s + across * c + glm::vec3(0, high, 0);
                    const auto hit = world().raycast(Ray{from, {0, -1, 0}}, high + 0.5f);
                    if (!hit) {
                        ++misses;
                        continue;
                    }
                    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
                    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
                    EXPECT_EQ(world().raycastAll(Ray{from, {0, -1, 0}}, high + 0.5f).size(), 1u);
                }
            }
        }
        EXPECT_EQ(misses, 0);
        EXPECT_FALSE(world().raycast(Ray{{0, -0.5f, 0}, {0, -1, 0}}, 3.0f)) << "from inside";
        scene().destroy(floor);
        steps(1);
    }
}

// Spheres dropped onto the long floor stop with their lowest point on its
// top, wherever along it they fall; one swept past a box's corner just
// clear of it goes by, one a hair nearer meets the corner.
TEST_F(QueryTest, SpheresMeetALongFloorAndGrazeCornersExactly) {
    box("Floor", {0, -0.5f, 0}, {428, 1, 12});
    int misses = 0;
    for (float x = -210.0f; x <= 210.0f; x += 1.3f) {
        const auto hits = world().sphereCastAll(Ray{{x, 2.0f, 1.0f}, {0, -1, 0}}, 0.3f, 3.0f);
        if (hits.empty()) {
            ++misses;
            continue;
        }
        EXPECT_NEAR(hits.front().distance, 2.0f - 0.3f, 1e-3f);
        EXPECT_NEAR(hits.front().point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hits.front().normal.y, 1.0f, 1e-3f);
    }
    EXPECT_EQ(misses, 0);

    box("Post", {0, 5, 20});  // corner at (0.5, 5.5, 19.5) and its mirror images
    // Along x at a height and depth that put the corner edge 0.3 m from the path's line.
    const float off = 0.3f / std::sqrt(2.0f);
    const auto pass = [&](float extra) {
        return world().sphereCastAll(Ray{{-5, 5.5f + off + extra, 19.5f - off - extra}, {1, 0, 0}}, 0.3f, 10.0f);
    };
    EXPECT_TRUE(pass(0.01f).empty()) << "a centimetre clear of the edge";
    const auto touching = pass(-0.01f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching.front().object->name(), "Post");
    EXPECT_NEAR(touching.front().point.y, 5.5f, 0.02f);
    EXPECT_NEAR(touching.front().point.z, 19.5f, 0.02f);

    // Stopped against the post's face, a sweep started again from there meets
    // it at once (at the start) and cannot slip in; a millimetre off it, one
    // heading away goes free and one heading in meets it that millimetre on.
    const auto stop = world().sphereCastAll(Ray{{0, 5, 15}, {0, 0, 1}}, 0.3f, 10.0f);
    ASSERT_FALSE(stop.empty());
    const glm::vec3 against{0, 5, 15 + stop.front().distance};
    EXPECT_NEAR(against.z, 19.2f, 1e-3f);
    const auto in = world().sphereCastAll(Ray{against, {0.6f, 0, 0.8f}}, 0.3f, 5.0f);
    ASSERT_FALSE(in.empty());
    EXPECT_LT(in.front().distance, 1e-3f);
    const glm::vec3 clear{0, 5, against.z - 0.001f};
    EXPECT_TRUE(world().sphereCastAll(Ray{clear, {0.6f, 0, -0.8f}}, 0.3f, 5.0f).empty());
    const auto back = world().sphereCastAll(Ray{clear, {0.6f, 0, 0.8f}}, 0.3f, 5.0f);
    ASSERT_FALSE(back.empty());
    EXPECT_NEAR(back.front().distance, 0.001f / 0.8f, 3e-4f);
}

// A swept sphere finds what a ray along its centre passes by, stops where
// its surface first touches, and names what it starts inside at distance 0.
TEST_F(QueryTest, SphereCastFindsWhatTheRayMissesNearestFirst) {
    box("Beside", {0.6f, 0, 5});           // 0.1 m clear of the centre line's ray
    box("Ahead", {0, 0, 10});
    box("Around", {0, 0, 0}, glm::vec3(0.4f));  // the sweep starts inside it
    auto& zone = box("Zone", {0, 0, 7});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    const Ray ahead{{0, 0, 0}, {0, 0, 1}};

    EXPECT_FALSE(world().raycast(Ray{{0, 0, 1}, {0, 0, 1}}, 4.8f)) << "the ray alone passes Beside";
    std::vector<std::string> order;
    std::vector<float> distances;
    for (const auto& h : world().sphereCastAll(ahead, 0.3f, 20.0f, kAllLayers, QueryTriggers::Ignore)) {
        order.push_back(h.object->name());
        distances.push_back(h.distance);
    }
    ASSERT_EQ(order, (std::vector<std::string>{"Around", "Beside", "Ahead"}));
    EXPECT_FLOAT_EQ(distances[0], 0.0f);
    // Beside's near edge is at z 4.5 and 0.1 m off the line: the sphere
    // touches it when its centre is sqrt(0.3² - 0.1²) short of that.
    EXPECT_NEAR(distances[1], 4.5f - std::sqrt(0.08f), 0.02f);
    EXPECT_NEAR(distances[2], 9.5f - 0.3f, 0.02f);

    EXPECT_EQ(world().sphereCastAll(ahead, 0.3f, 20.0f).size(), 4u) << "triggers count unless told not to";
    EXPECT_EQ(world().sphereCastAll(Ray{{0, 0, 1}, {0, 0, 1}}, 0.05f, 20.0f, kAllLayers, QueryTriggers::Ignore).size(),
              1u)
        << "a thin sphere passes Beside as the ray does";
    EXPECT_TRUE(world().sphereCastAll(ahead, 0.0f, 20.0f).empty()) << "no radius, no sweep";
}

TEST_F(QueryTest, OverlapSphereOrdersByCentreDistanceThenAgeAndIsStable) {
    // Two at the same distance (the older first), one too far, one a trigger.
    ball("Far", {9, 0, 0});
    ball("TieA", {0, 0, 4});
    ball("TieB", {0, 0, -4});
    ball("Near", {2, 0, 0});
    ball("Outside", {20, 0, 0});
    auto& sensor = ball("Sensor", {0, 6, 0});
    sensor.getComponent<SphereCollider>()->isTrigger = true;

    auto names = [&](QueryTriggers triggers) {
        std::vector<std::string> out;
        for (Collider* c : world().overlapSphere({0, 0, 0}, 10.0f, kAllLayers, triggers)) out.push_back(c->object().name());
        return out;
    };
    const std::vector<std::string> expected{"Near", "TieA", "TieB", "Sensor", "Far"};
    EXPECT_EQ(names(QueryTriggers::Collide), expected);
    steps(3);
    EXPECT_EQ(names(QueryTriggers::Collide), expected) << "same answer on every call";
    EXPECT_EQ(names(QueryTriggers::Ignore), (std::vector<std::string>{"Near", "TieA", "TieB", "Far"}));

    // A sphere that only grazes a collider still finds it; the centre is not what counts.
    std::vector<Collider*> out;
    // Outside has its centre at 20, beyond this radius, yet counts. The 6 also includes Sensor, so
    // leaving out the trigger argument means Collide.
    EXPECT_EQ(world().overlapSphere({0, 0, 0}, 19.6f, out), 6u);
    EXPECT_EQ(out.back()->object().name(), "Outside");
}

TEST_F(QueryTest, ExplosionPushesAwayAndUpFallingOffWithDistance) {
    auto make = [&](const char* name, glm::vec3 p) -> Rigidbody& {
        auto& o = box(name, p, glm::vec3(1.0f), 1.0f);
        // Without gravity, the velocity read after the step comes from the impulse alone.
        body(o).useGravity = false;
        return body(o);
    };
    auto& near = make("Near", {2, 0, 0});
    auto& far = make("Far", {0, 0, -6});
    auto& beyond = make("Beyond", {12, 0, 0});
    // Beyond's nearest face is at 11.5, outside the radius of 10, so it is not in this list and
    // its velocity stays exactly zero.
    for (Collider* c : world().overlapSphere({0, 0, 0}, 10.0f)) {
        if (Rigidbody* rb = c->attachedRigidbody()) rb->addExplosionForce(20.0f, {0, 0, 0}, 10.0f, 1.0f, ForceMode::Impulse);
    }
    steps(1);
    EXPECT_GT(near.velocity.x, 0.0f);
    EXPECT_GT(near.velocity.y, 0.0f) << "the upwards modifier lifts";
    EXPECT_LT(far.velocity.z, 0.0f);
    EXPECT_GT(far.velocity.y, 0.0f);
    EXPECT_GT(glm::length(near.velocity), glm::length(far.velocity)) << "nearer is pushed harder";
    EXPECT_EQ(beyond.velocity, glm::vec3(0.0f));
    // 2 m out of 10: 80 % of 20 N·s on 1 kg, along (2, 1, 0) normalised.
    EXPECT_NEAR(glm::length(near.velocity), 16.0f, 0.05f);
}

TEST_F(QueryTest, DebugOutlinesFollowTheCollider) {
    auto& crate = box("Crate", {10, 0, 0}, {2, 4, 6});
    std::vector<DebugLine> lines;
    world().debugLines(lines);
    ASSERT_EQ(lines.size(), 12u);
    // The corners start inverted so that the first line replaces both; Crate then spans 10 ± 1, 0
    // ± 2 and 0 ± 3.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& l : lines) {
        lo = glm::min(lo, glm::min(l.from, l.to));
        hi = glm::max(hi, glm::max(l.from, l.to));
    }
    EXPECT_EQ(lo, glm::vec3(9, -2, -3));
    EXPECT_EQ(hi, glm::vec3(11, 2, 3));
    crate.addComponent<SphereCollider>();
    lines.clear();
    world().debugLines(lines);
    EXPECT_EQ(lines.size(), 12u + 48u);
}

}  // namespace
}  // namespace mdtest
