/*
 * Runs a WaypointMover frame by frame in a small scene and checks where it stands, which points it
 * reported and when it stops. The fixture's constructor builds the path and the mover, and each
 * test then changes the mover's settings and steps time with frames. The mover's callback collects
 * reached indices in one vector, so order and skipped points show in a single comparison. The last
 * test fills the mover from a WaypointRoute instead of the fixture's corners.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kits/waypoint/waypoint.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using kits::WaypointMover;
using namespace platform;

namespace {

// A mover at the origin heading round a 10 m square at 5 m/s.
class WaypointMoverTest : public mdtest::EngineTest {
protected:
    WaypointMoverTest() {
        load([this](Scene& s) {
            Object& path = s.createObject("Path");
            const std::vector<glm::vec3> corners = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
            for (size_t i = 0; i < corners.size(); ++i) {
                Object& p = s.createObject("P" + std::to_string(i), &path);
                p.transform().setPosition(corners[i]);
                points.push_back(&p);
            }
            Object& flyer = s.createObject("Flyer");
            mover = &flyer.addComponent<WaypointMover>();
            // Added in creation order, so an index means the same corner in points, in waypoints
            // and in the callback.
            for (Object* p : points) mover->waypoints.emplace_back(p);
            mover->speed = 5.0f;
            mover->onWaypointReached.add([this](int i) { reached.push_back(i); });
        });
    }
    glm::vec3 at() const { return mover->transform().position(); }

    std::vector<Object*> points;
    WaypointMover* mover = nullptr;
    std::vector<int> reached;
};

TEST_F(WaypointMoverTest, FollowsThePointsInOrderAtItsSpeedAndLoops) {
    frames(60, 1.0 / 60.0);  // one second: half way to the first corner
    EXPECT_NEAR(at().x, 5.0f, 0.2f);
    EXPECT_NEAR(at().z, 0.0f, 1e-3f);
    // Seven seconds at 5 m/s make 35 m, past the corners at 10, 20 and 30 m but short of the
    // fourth at 40 m. Two more seconds make 45 m.
    frames(60 * 6, 1.0 / 60.0);  // seven seconds: three corners of four
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    frames(60 * 2, 1.0 / 60.0);
    ASSERT_GE(reached.size(), 4u);
    EXPECT_EQ(reached[3], 3);
    EXPECT_EQ(mover->currentIndex, 0) << "a looping path heads for its first point again";
}

TEST_F(WaypointMoverTest, AnOpenPathStopsAtItsEndAndSkipsPointsThatAreGone) {
    mover->loop = false;
    // The destroyed point keeps its slot in the list, so the later ones still report as 2 and 3.
    // The shortened way is about 34 m, under seven seconds of the twelve.
    scene().destroy(*points[1]);
    frames(60 * 12, 1.0 / 60.0);
    EXPECT_TRUE(mover->finished);
    EXPECT_NEAR(at().x, 0.0f, 1e-3f);
    EXPECT_NEAR(at().z, 0.0f, 1e-3f);
    EXPECT_EQ(reached, (std::vector<int>{0, 2, 3}));
    const glm::vec3 end = at();
    frames(30);
    EXPECT_EQ(at(), end) << "a finished path does not move on";
}

TEST_F(WaypointMoverTest, StoppedOrEmptyItStaysAndJumpToPlacesItOnAPoint) {
    mover->stopMoving();
    frames(60);
    EXPECT_EQ(at(), glm::vec3(0.0f));
    mover->jumpTo(2);
    EXPECT_EQ(at(), glm::vec3(0, 0, 10));
    EXPECT_EQ(mover->currentIndex, 3);
    mover->waypoints.clear();
    mover->startMoving();
    frames(30);
    EXPECT_EQ(at(), glm::vec3(0, 0, 10));
}

}  // namespace

// A route is its object's active children in order; a mover that takes it
// follows them, looping as the route says, from a standstill or a disabled
// mover alike.
TEST_F(WaypointMoverTest, ARouteHandsItsChildrenToTheMoverInOrder) {
    Object& holder = scene().createObject("Route");
    auto& route = holder.addComponent<kits::WaypointRoute>();
    route.loop = false;
    for (int i = 0; i < 3; ++i)
        scene().createObject("R" + std::to_string(i), &holder).transform().setPosition({0.0f, 0.0f, -5.0f * (i + 1)});
    scene().createObject("Hidden", &holder).setActive(false);
    EXPECT_EQ(route.pointCount(), 3) << "inactive children are no points";

    mover->setEnabled(false);
    // Stopped and disabled at once, so followRoute has to undo both before the mover can travel.
    mover->stopMoving();
    mover->followRoute(route);
    EXPECT_TRUE(mover->enabled());
    ASSERT_EQ(mover->waypoints.size(), 3u);
    EXPECT_EQ(mover->waypoints[0]->name(), "R0");
    EXPECT_EQ(mover->waypoints[2]->name(), "R2");
    frames(60 * 5);
    EXPECT_TRUE(mover->finished) << "a route that does not loop ends at its last point";
    EXPECT_NEAR(glm::distance(at(), glm::vec3(0.0f, 0.0f, -15.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}
