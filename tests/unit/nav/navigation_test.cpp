/*
 * Exercises path finding and agents on a mesh built from box colliders. `NavTest` loads a yard
 * with a wall; tests add agents with `walker()`, give them a destination and advance with
 * `steps()`, which uses the fixed step so that movement is the same on each run. Results are read
 * from the agent's transform, its `hasPath` flag and the log. The last test uses an engine of its
 * own, since it needs a scene without colliders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

using namespace platform;

// A 40 x 40 m yard with a wall across the middle, open at both ends.
class NavTest : public EngineTest {
protected:
    NavTest() {
        load([](Scene& scene) {
            auto solid = [&](const char* name, glm::vec3 p, glm::vec3 size) {
                auto& o = scene.createObject(name);
                o.transform().setPosition(p);
                o.addComponent<BoxCollider>().size = size;
            };
            // The box is 1 high and centred at -0.5, so its top, where agents walk, lies at y = 0.
            // It reaches 20 m from the centre on each side.
            solid("Yard", {0, -0.5f, 0}, {40, 1, 40});
            // Spans x from -12 to 12, leaving 8 m open at either end. Tests use 12 as the mark for
            // having gone round.
            solid("Wall", {0, 1.5f, 0}, {24, 3, 1});
        });
    }
    NavMesh& nav() { return NavMesh::of(engine); }
    void steps(int n) { frames(n, Time::kFixedStep); }
    NavMeshAgent& walker(glm::vec3 at) {
        auto& o = scene().createObject("Walker");
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
};

TEST_F(NavTest, AgentWalksAroundTheWallToItsDestination) {
    auto& agent = walker({0, 0, -6});
    ASSERT_TRUE(agent.setDestination({0, 0, 6}));
    EXPECT_TRUE(agent.hasPath);
    float widest = 0.0f;
    bool crossedThroughWall = false;
    float lastZ = agent.transform().position().z;
    // The `i < 2` part runs two steps whatever `hasPath` says; the limit of 1500 ends the loop if
    // the agent never arrives.
    for (int i = 0; i < 1500 && (agent.hasPath || i < 2); ++i) {
        steps(1);
        const glm::vec3 p = agent.transform().position();
        widest = std::max(widest, std::fabs(p.x));
        // A change of sign in z between two steps means the agent crossed the wall's line; doing
        // so with x inside 12 means it went through the wall.
        if ((lastZ < 0.0f) != (p.z < 0.0f) && std::fabs(p.x) < 12.0f) crossedThroughWall = true;
        lastZ = p.z;
    }
    const glm::vec3 end = agent.transform().position();
    EXPECT_FALSE(agent.hasPath) << "arrived";
    EXPECT_NEAR(end.x, 0.0f, 0.3f);
    EXPECT_NEAR(end.z, 6.0f, 0.3f);
    EXPECT_NEAR(end.y, 0.0f, 0.25f) << "walks on the yard's top";
    EXPECT_GT(widest, 12.0f) << "went round an end of the wall";
    EXPECT_FALSE(crossedThroughWall);
    const glm::vec3 facing = agent.transform().forward();
    EXPECT_GT(std::fabs(facing.x) + std::fabs(facing.z), 0.9f) << "turned to face where it walked";
}

TEST_F(NavTest, SamplePositionFindsTheNearestPointOrSaysNotFound) {
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        bool found;
        glm::vec3 expected;
    };
    // The edge case asks from x = 21 and gets about 19.5, not 20, because the walkable area stops
    // short of the yard's edge. That is 1.5 m away, within the 2 m allowed.
    const Case cases[] = {
        {"just above the yard", {5, 0.8f, 5}, 1.0f, true, {5, 0, 5}},
        {"too high for the distance", {5, 6, 5}, 2.0f, false, {}},
        {"far off the edge", {100, 0, 0}, 5.0f, false, {}},
        {"near the edge, within reach", {21, 0, 5}, 2.0f, true, {19.5f, 0, 5}},
        {"bad distance", {5, 0, 5}, 0.0f, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = nav().samplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        // A miss carries no position, so its empty `expected` is not compared.
        if (!hit) continue;
        EXPECT_NEAR(hit->position.x, c.expected.x, 0.35f);
        EXPECT_NEAR(hit->position.y, c.expected.y, 0.25f);
        EXPECT_NEAR(hit->position.z, c.expected.z, 0.35f);
        EXPECT_NEAR(hit->distance, glm::length(hit->position - c.point), 1e-4f);
    }
    // Comes from the last case, whose distance of 0 is refused with a message instead of being
    // searched.
    EXPECT_TRUE(Log::contains("samplePosition: needs a finite point and a distance above 0"));
}

TEST_F(NavTest, StoppingDistanceStopAndResume) {
    auto& agent = walker({-15, 0, -15});
    agent.stoppingDistance = 3.0f;
    agent.setDestination({-15, 0, -5});
    steps(40);
    const float remaining = agent.remainingDistance;
    EXPECT_LT(remaining, 10.0f);
    agent.isStopped = true;
    // Gives the agent time to come to rest before its position is taken as the one to hold.
    steps(60);
    const glm::vec3 held = agent.transform().position();
    steps(20);
    EXPECT_LT(glm::length(agent.transform().position() - held), 0.05f) << "a stopped agent stays put";
    EXPECT_TRUE(agent.hasPath) << "and keeps its path";
    agent.isStopped = false;
    for (int i = 0; i < 500 && agent.hasPath; ++i) steps(1);
    EXPECT_FALSE(agent.hasPath);
    // The target is z = -5 and the agent stops 3 m before it, which gives -8.
    EXPECT_NEAR(agent.transform().position().z, -8.0f, 0.6f) << "stopped about 3 m short";
}

// A slow walker (a pedestrian's pace and size) goes to a point beside a big
// agent standing still: pushed off at full strength it is held short for
// good; pushed gently it walks up and arrives.
TEST_F(NavTest, AGentleSeparationLetsASlowWalkerPassCloseToABigAgent) {
    auto& big = walker({-10, 0, 10});
    big.radius = 0.6f;
    steps(2);
    struct Case {
        float weight;
        bool arrives;
    };
    const Case cases[] = {{2.0f, false}, {0.5f, true}};
    float x = -10.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        // Moves the scene along for each case: the big agent stands at x = 0, then at 10, with the
        // slow one starting 8 m to its left.
        x += 10.0f;
        big.warp({x, 0, 10});
        auto& slow = walker({x - 8.0f, 0, 10});
        slow.speed = 1.4f;
        slow.radius = 0.35f;
        slow.stoppingDistance = 0.3f;
        slow.separationWeight = c.weight;
        // Only 1.6 m from the big agent's centre, close enough for separation to decide whether
        // the walker arrives.
        slow.setDestination({x - 1.6f, 0, 10});
        // The gentle case leaves the loop on arrival; the strong one never arrives and uses up all
        // 900 steps.
        for (int i = 0; i < 900 && slow.hasPath; ++i) steps(1);
        EXPECT_EQ(!slow.hasPath, c.arrives) << "remaining " << slow.remainingDistance;
        EXPECT_NEAR(big.transform().position().x, x, 0.2f) << "the big one stood still";
        // Removed so that it cannot push the next walker; the step after it lets the simulation
        // run once without it.
        scene().destroy(slow.object());
        steps(1);
    }
    // A negative weight is replaced on the next step, not when it is set: it goes back to 2 and a
    // message is logged.
    big.separationWeight = -1.0f;
    steps(1);
    EXPECT_FLOAT_EQ(big.separationWeight, 2.0f);
    EXPECT_TRUE(Log::contains("separation weight must be 0 or more"));
}

TEST_F(NavTest, WithoutPositionUpdatesTheTransformStaysAndWarpMovesTheAgent) {
    auto& agent = walker({10, 0, -10});
    // The agent is still simulated, but its progress shows only in `nextPosition()`. From z = -10
    // it must gain over 1 m in 60 steps while the transform stays exactly where it was.
    agent.updatePosition = false;
    agent.setDestination({10, 0, -2});
    steps(60);
    EXPECT_EQ(agent.transform().position(), glm::vec3(10, 0, -10));
    EXPECT_GT(agent.nextPosition().z, -9.0f);

    agent.updatePosition = true;
    EXPECT_TRUE(agent.warp({-10, 0, 10}));
    EXPECT_NEAR(agent.transform().position().x, -10.0f, 0.1f);
    // A failed warp is reported by the return value, as no mesh lies near x = 500.
    EXPECT_FALSE(agent.warp({500, 0, 0})) << "nowhere near the mesh";
}

TEST_F(NavTest, MeshPolygonsAreAvailableAsLines) {
    ASSERT_TRUE(nav().build(scene()));
    EXPECT_GT(nav().polygonCount(), 0);
    std::vector<DebugLine> lines;
    nav().debugLines(lines);
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
        // The yard's top, shrunk by the agent's radius; the wall's top is too narrow to walk.
        EXPECT_LE(std::fabs(l.from.x), 20.0f);
        EXPECT_LE(std::fabs(l.from.z), 20.0f);
        EXPECT_NEAR(l.from.y, 0.0f, 0.3f);
    }
    std::vector<glm::vec3> corners;
    // A straight path would have two corners, its start and its end; a third proves a bend.
    ASSERT_TRUE(nav().findPath({0, 0, -6}, {0, 0, 6}, corners));
    EXPECT_GE(corners.size(), 3u) << "a bend round the wall";
}

TEST(NavEmpty, ASceneWithNothingToWalkOnReportsItAndAgentsWait) {
    // The message is expected here, so it is kept off the console. Echo is a global setting and is
    // turned on again at the end for later tests.
    Log::setEcho(false);
    SceneCatalog catalog;
    catalog.add("Void", 0, [](Scene& scene) {
        scene.createObject("Lonely").addComponent<NavMeshAgent>();
    });
    Engine engine(catalog);
    engine.loadScene("Void");
    for (int i = 0; i < 5; ++i) engine.step(Time::kFixedStep);
    EXPECT_TRUE(Log::contains("has no static colliders to walk on"));
    EXPECT_FALSE(NavMesh::of(engine).samplePosition({0, 0, 0}, 10.0f));
    EXPECT_FALSE(engine.activeScene()->find("Lonely")->getComponent<NavMeshAgent>()->isOnNavMesh());
    Log::setEcho(true);
}

}  // namespace
}  // namespace mdtest
