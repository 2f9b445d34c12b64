/*
 * Drives a waypoint-following car round a flat yard and checks where it heads, how it counts laps
 * and what becomes of it at the end of its list. The fixture builds the scene anew for a given
 * list of points, then the tests run frames and read the walker's public state. An ordinary car
 * has to start its list over, while a traffic car has to ask once for a replacement and disappear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "vehicles/movement_controller.h"

using namespace platform;

namespace {

// Stands in for the damage receiver, which this library cannot name: a
// behaviour with the field and the operation the walker finds by name.
class TrafficMark : public Behaviour {
public:
    bool is_traffic = false;
    int replacements = 0;
    // Counted here too: the walker removes the car in the frame it asks.
    static inline int asked = 0;
    void spawn_from_movementcontroller() {
        ++replacements;
        ++asked;
    }
};

// The strings are what a lookup by name goes by, so they have to stay as they are even if the C++
// members are renamed.
MECHDRIVE_CLASS(TrafficMark) {
    cls.field("is_traffic", &TrafficMark::is_traffic)
        .field("replacements", &TrafficMark::replacements)
        .op("spawn_from_movementcontroller", &TrafficMark::spawn_from_movementcontroller);
}

// A 60 x 60 m yard and a walker at the origin.
class WalkerTest : public mdtest::EngineTest {
protected:
    void build(const std::vector<glm::vec3>& points, bool traffic) {
        load([&, traffic](Scene& s) {
            auto& yard = s.createObject("Yard");
            yard.transform().setPosition({0, -0.5f, 0});
            yard.addComponent<BoxCollider>().size = {60, 1, 60};
            Object& car = s.createObject("Walker");
            auto& agent = car.addComponent<NavMeshAgent>();
            agent.speed = 8.0f;
            agent.acceleration = 20.0f;
            walker = &car.addComponent<movement_controller>();
            walker->stop_distance = 1.0f;
            for (size_t i = 0; i < points.size(); ++i) {
                Object& p = s.createObject("P" + std::to_string(i));
                p.transform().setPosition(points[i]);
                walker->waypoint_container.emplace_back(&p);
            }
            mark = &car.addComponent<TrafficMark>();
            mark->is_traffic = traffic;
            // Kept as a Ref because a traffic car is removed during the test: self then turns
            // false, while walker and mark are plain pointers and must not be followed any more.
            self = Ref<Object>(&car);
        }, "Yard" + std::to_string(m_builds++));
    }
    // Counts 60 frames to the second and drops any fraction of a frame.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f)); }

    movement_controller* walker = nullptr;
    TrafficMark* mark = nullptr;
    Ref<Object> self;

private:
    int m_builds = 0;
};

TEST_F(WalkerTest, HeadsFirstForWaypointOneFacingIt) {
    build({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}}, false);
    // At 20 m/s² the car could reach 8 m/s in 0.4 s and cover about 2.4 m in this half second, so
    // the 0.5 m asked for below leaves time to turn.
    seconds(0.5f);
    EXPECT_EQ(walker->counter, 1);
    EXPECT_EQ(walker->target_waypoint.get(), walker->waypoint_container[1].get());
    EXPECT_TRUE(walker->local_moving_bool);
    EXPECT_GT(self->transform().position().x, 0.5f);
    EXPECT_GT(glm::dot(self->transform().forward(), glm::vec3(1, 0, 0)), 0.95f) << "faces the way to waypoint 1";
}

TEST_F(WalkerTest, LoopsAroundItsListUnlessItIsTraffic) {
    struct Case {
        bool traffic;
        int replacements;
        bool stays;
    };
    for (const Case c : {Case{false, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(c.traffic);
        // The counter is static and outlives the car, so it has to be cleared before the next
        // case.
        TrafficMark::asked = 0;
        build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, c.traffic);
        // Round the three points: the end of the list is passed on reaching
        // the last one.
        for (int i = 0; i < 60 * 20 && self && walker->laps == 0; ++i) frames(1);
        frames(1);
        if (c.stays) {
            ASSERT_TRUE(self);
            EXPECT_EQ(walker->laps, 1);
            EXPECT_EQ(walker->counter, 0) << "on to the first point again";
            EXPECT_EQ(walker->target_waypoint.get(), walker->waypoint_container[0].get());
            EXPECT_TRUE(walker->local_moving_bool);
        } else {
            EXPECT_FALSE(self) << "a traffic car goes at the end of its list";
        }
        EXPECT_EQ(TrafficMark::asked, c.replacements);
    }
}

TEST_F(WalkerTest, ASingleWaypointKeepsItReturning) {
    build({{6, 0, 0}}, false);
    // The point is 6 m off and counts as reached from about 1 m, which takes roughly a second at 8
    // m/s. The rest of the time is for the second lap.
    seconds(3.0f);
    ASSERT_TRUE(self);
    EXPECT_LT(glm::distance(self->transform().position(), glm::vec3(6, 0, 0)), 1.5f);
    EXPECT_EQ(walker->counter, 0);
    EXPECT_GE(walker->laps, 2) << "reaching its one point, it heads for it again";
}

}  // namespace
