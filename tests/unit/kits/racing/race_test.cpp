/*
 * Checks racing from the bottom up: the geometry of a closed path, the lap and waypoint count fed
 * by hand with positions, then whole races run frame by frame. The race tests share a fixture that
 * builds the track, the grid and a manager; each test adds its own cars before calling
 * startRace(). From there the drivers move the cars, the manager ranks them and calls the listener
 * by operation name. The listener writes what it hears into shared notes, which a test takes and
 * compares in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kits/racing/race_car.h"
#include "kits/racing/race_manager.h"
#include "kits/racing/race_path.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using kits::RaceDriver;
using kits::RaceManager;
using kits::RacePath;
using kits::RaceProgress;
using kits::Racer;
using namespace platform;

namespace {

// Hears the race's calls by name.
class RaceListener : public Behaviour {
public:
    int finishes = 0;
    std::vector<int> ends;
    void Finished() {
        ++finishes;
        mdtest::note("finish");
    }
    void Ended(int rank) {
        ends.push_back(rank);
        mdtest::note("end " + std::to_string(rank));
    }
};

}  // namespace

// Ties the strings to the methods: the fixture puts these same two names in finishOperation and
// raceEndOperation, so a rename here must be made there too.
MECHDRIVE_CLASS(RaceListener) { cls.op("Finished", &RaceListener::Finished).op("Ended", &RaceListener::Ended); }

namespace {

// A 10 m square, anticlockwise from the origin: (0,0) (10,0) (10,10) (0,10).
RacePath square() { return RacePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}); }

// Heights of 5, -3 and 2 would lengthen the sides if they counted; the length stays 4 x 10 = 40
// because y is left out.
TEST(RacePathTest, MeasuresTheLoopOnTheGround) {
    const RacePath hilly({{0, 0, 0}, {10, 5, 0}, {10, -3, 10}, {0, 2, 10}});
    EXPECT_FLOAT_EQ(hilly.length(), 40.0f);
    EXPECT_FLOAT_EQ(hilly.distanceTo(2), 20.0f);
    struct Case {
        float distance;
        glm::vec3 point;
    };
    // Distances wrap both ways round the 40 m loop: 45 lands where 5 does, and -5 where 35 does.
    // The end, 40, is the start again.
    const RacePath path = square();
    for (const Case& c : std::vector<Case>{{0, {0, 0, 0}}, {5, {5, 0, 0}}, {15, {10, 0, 5}}, {35, {0, 0, 5}},
                                           {40, {0, 0, 0}}, {45, {5, 0, 0}}, {-5, {0, 0, 5}}}) {
        const glm::vec3 p = path.pointAt(c.distance);
        EXPECT_NEAR(glm::length(p - c.point), 0.0f, 1e-4f) << c.distance;
    }
    EXPECT_FALSE(RacePath({{1, 0, 1}}).usable());
    EXPECT_FALSE(RacePath({{1, 0, 1}, {1, 0, 1}}).usable());
}

TEST(RaceProgressTest, CountsWaypointsLapsAndDistance) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> route;  // positions fed one update each
        int lap, next;
        float distance;
    };
    // Distance is that of the waypoint last passed plus the way along the side after it. At (12,
    // 0, 3) the car is beyond the plane x = 10, so next becomes 2 and the distance is 10 + 3 = 13,
    // although it is 2 m wide. A lap counts when waypoint 0 is reached in its turn; a jump there
    // while next is 1 scores nothing.
    const std::vector<Case> cases = {
        {"on the grid behind the line", {{-3, 0, 0}}, 0, 1, -3.0f},
        {"along the first side", {{4, 0, 0.5f}}, 0, 1, 4.0f},
        {"within reach of a waypoint", {{9.5f, 0, 0}}, 0, 2, 10.0f},
        {"past a waypoint's plane, off the line", {{12, 0, 3}}, 0, 2, 13.0f},
        {"round a lap", {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}, {2, 0, 0}}, 1, 1, 42.0f},
        {"two laps", {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}},
         2, 1, 80.0f},
        {"a jump to the line from the start scores no lap", {{0, 0, 0.5f}}, 0, 1, 0.0f},
        // Distance is measured along the current side, however far off it the car is.
        {"cutting back scores no waypoint back", {{10, 0, 0}, {10, 0, 10}, {5, 0, 0}}, 0, 3, 25.0f},
    };
    const RacePath path = square();
    for (const auto& c : cases) {
        RaceProgress p;
        // The last argument is how near counts as reached: 9.5 is half a metre from the waypoint
        // at 10, so it scores.
        for (const glm::vec3& at : c.route) p.update(path, at, 1.0f);
        EXPECT_EQ(p.lap, c.lap) << c.what;
        EXPECT_EQ(p.next, c.next) << c.what;
        EXPECT_NEAR(p.distance, c.distance, 1e-3f) << c.what;
    }
}

// A loop of 12 waypoints on a circle of 16 m, a grid behind the line and
// racers added by each test.
class RaceTest : public mdtest::EngineTest {
protected:
    RaceTest() {
        load([this](Scene& s) {
            Object& track = s.createObject("Track");
            for (int i = 0; i < 12; ++i) {
                // Starting at (0, 0, -16) the waypoints are 30 degrees apart and head towards +x,
                // so W3 is at (16, 0, 0). The loop measures 12 chords, about 99.4 m.
                const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
                s.createObject("W" + std::to_string(i), &track)
                    .transform()
                    .setPosition({16.0f * std::sin(a), 0.0f, -16.0f * std::cos(a)});
            }
            Object& grid = s.createObject("Grid");
            for (int i = 0; i < 4; ++i) {
                // Spots lie 4 m apart back along -x, the first right on the start line, so later
                // racers begin at a negative distance.
                s.createObject("S" + std::to_string(i), &grid).transform().setPosition({-4.0f * i, 0.0f, -16.0f});
            }
            Object& manager = s.createObject("Manager");
            listener = &manager.addComponent<RaceListener>();
            race = &manager.addComponent<RaceManager>();
            race->autoStart = false;
            race->laps = 1;
            race->pathContainer = Ref<Object>(&track);
            race->spawnPointContainer = Ref<Object>(&grid);
            race->finishTarget = race->raceEndTarget = Ref<Object>(&manager);
            race->finishOperation = "Finished";
            race->raceEndOperation = "Ended";
            race->raceEndDelay = 1.0f;
        });
    }
    // Adds a bare car with no physics and appends it to the race's list. The order of calls
    // matters: the first racer gets the first grid spot and so starts in front.
    Racer& racer(const std::string& name, float speed, bool player = false) {
        Object& o = scene().createObject(name);
        auto& r = o.addComponent<Racer>();
        r.isPlayer = player;
        o.addComponent<RaceDriver>().speed = speed;
        race->racers.emplace_back(&r);
        return r;
    }
    // Gives up after 3600 frames, a minute at 60 frames a second, without failing by itself, so
    // callers check the outcome afterwards.
    void runUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames && !done(); ++i) frames(1);
    }

    RaceListener* listener = nullptr;
    RaceManager* race = nullptr;
};

TEST_F(RaceTest, ThePlayerFinishingCallsTheFinishThenTheRaceEndWithItsRank) {
    struct Case {
        float playerSpeed;
        int rank;
    };
    // Against rivals at 12 and 10, a player at 14 wins, at 11 comes second and at 8 third.
    for (const Case c : {Case{14.0f, 1}, Case{11.0f, 2}, Case{8.0f, 3}}) {
        // The same scene serves the three races, so the old cars go first, a frame is run, and the
        // notes and counters are emptied last; otherwise the previous race would leak into this
        // one's counts.
        race->racers.clear();
        for (const char* name : {"P", "A", "B"}) {
            if (Object* old = scene().find(name)) scene().destroy(*old);
        }
        frames(1);
        mdtest::take();
        listener->finishes = 0;
        listener->ends.clear();
        Racer& player = racer("P", c.playerSpeed, true);
        racer("A", 12.0f);
        racer("B", 10.0f);
        frames(1);
        race->startRace();
        EXPECT_EQ(player.transform().position(), glm::vec3(0, 0, -16)) << "placed on the first grid spot";
        runUntil([&] { return race->raceEnded; });
        EXPECT_EQ(mdtest::take(), (mdtest::Lines{"finish", "end " + std::to_string(c.rank)})) << c.playerSpeed;
        EXPECT_EQ(race->playerRank, c.rank);
        EXPECT_EQ(player.finishPlace, c.rank);
        EXPECT_EQ(player.lap, 1);
        frames(600);
        EXPECT_EQ(listener->finishes, 1) << "the race ends once";
        EXPECT_EQ(listener->ends.size(), 1u);
    }
}

TEST_F(RaceTest, RanksGoByLapsThenDistanceAndFinishersStayInTheirPlace) {
    race->laps = 2;
    Racer& fast = racer("Fast", 15.0f);
    Racer& mid = racer("Mid", 10.0f, true);
    Racer& slow = racer("Slow", 5.0f);
    frames(1);
    race->startRace();
    EXPECT_EQ(fast.rank, 1) << "front of the grid";
    EXPECT_EQ(slow.rank, 3);
    // Thirty metres into its second lap Fast leads by the lap count alone, while Mid and Slow are
    // both still on lap 0 and are split by distance.
    runUntil([&] { return fast.lap == 1 && fast.distance > race->pathLength + 30.0f; });
    EXPECT_EQ(fast.rank, 1);
    EXPECT_EQ(mid.rank, 2);
    EXPECT_EQ(slow.rank, 3);
    EXPECT_GT(mid.distance, slow.distance);
    runUntil([&] { return fast.finished; });
    fast.object().setActive(false);  // parked past the line, it keeps its place
    runUntil([&] { return mid.finished; }, 600);
    EXPECT_EQ(fast.rank, 1);
    EXPECT_EQ(mid.rank, 2);
    EXPECT_EQ(race->playerRank, 2);
    const glm::vec3 stopped = mid.transform().position();
    frames(30);
    EXPECT_EQ(mid.transform().position(), stopped) << "a finished car stops";
}

TEST_F(RaceTest, NoCallsWithoutAPlayerNamesOrTargets) {
    Racer& a = racer("A", 14.0f);
    racer("B", 12.0f, true);
    // One half of each call is taken away: the finish keeps its target but has no name, the race
    // end keeps its name but has no target. Neither is called, yet the race still runs to its end.
    race->finishOperation.clear();
    race->raceEndTarget.reset();
    frames(1);
    race->startRace();
    runUntil([&] { return a.finished; });
    EXPECT_EQ(listener->finishes, 0) << "an AI racer's finish calls nothing";
    runUntil([&] { return race->raceEnded; });
    EXPECT_TRUE(race->playerFinished);
    EXPECT_EQ(race->playerRank, 2);
    EXPECT_EQ(listener->finishes, 0);
    EXPECT_TRUE(listener->ends.empty());
}

TEST_F(RaceTest, AnEmptyListTakesEveryRacerOfTheSceneAndABadPathStartsNothing) {
    racer("A", 10.0f);
    racer("B", 10.0f, true);
    // racer() has filled the list, so it is emptied to make startRace() search the scene.
    race->racers.clear();
    frames(1);
    race->startRace();
    EXPECT_TRUE(race->racing);
    EXPECT_EQ(race->racers.size(), 2u);
    EXPECT_NEAR(race->pathLength, 12 * 2 * 16 * std::sin(3.14159265f / 12), 1e-2f);

    Object& lonely = scene().createObject("Lonely");
    scene().createObject("Only", &lonely);
    // One child makes one waypoint. racing is cleared by hand because the race above is still on,
    // and its flag would hide whether this start was refused.
    race->setPathContainer(&lonely);
    race->racing = false;
    race->startRace();
    EXPECT_FALSE(race->racing);
    EXPECT_TRUE(Log::contains("no path of two waypoints"));
}

// Once every rival is home the player's place is settled, when the race is
// set to say so; otherwise it waits for the player.
TEST_F(RaceTest, WithEveryRivalHomeAPlayerStillOutIsLast) {
    // The settled case goes first, so the second pass begins with a race that has ended and must
    // still read as running and unranked.
    for (const bool settle : {true, false}) {
        SCOPED_TRACE(settle);
        race->racers.clear();
        for (const char* name : {"P", "A", "B"}) {
            if (Object* old = scene().find(name)) scene().destroy(*old);
        }
        frames(1);
        mdtest::take();
        race->endWhenPlayerIsLast = settle;
        Racer& player = racer("P", 0.0f, true);  // stays on the grid
        racer("A", 14.0f);
        Racer& b = racer("B", 12.0f);
        frames(1);
        race->startRace();
        runUntil([&] { return b.finished; });
        // Two seconds, longer than the one-second raceEndDelay, so a pending race end would have
        // arrived.
        frames(120);
        EXPECT_EQ(race->raceEnded, settle);
        EXPECT_FALSE(player.finished);
        EXPECT_EQ(mdtest::take(), settle ? mdtest::Lines{"end 3"} : mdtest::Lines{}) << "no finish call for a car not home";
        EXPECT_EQ(race->playerRank, settle ? 3 : 0);
        EXPECT_EQ(race->racing, !settle) << "the clock stops with the race";
    }
}

// A car on its roof is still and cannot drive: it is put back upright on its
// lane where it had got to, and goes on to finish.
TEST_F(RaceTest, AVehicleStuckOffItsWheelsIsPutBackOnItsLane) {
    Object& road = scene().createObject("Road");
    road.transform().setPosition({0, -0.5f, 0});
    road.addComponent<BoxCollider>().size = {200, 1, 200};
    Object& car = scene().createObject("Car");
    car.transform().setPositionAndRotation({0, 1.5f, -16}, quatFromEuler({0, 90, 180}));
    car.addComponent<BoxCollider>().size = {2, 1, 4};
    car.addComponent<Rigidbody>().mass = 800.0f;
    car.addComponent<Vehicle>().addStandardWheels({1, 0.5f, 2}, 0.4f);
    auto& r = car.addComponent<Racer>();
    r.isPlayer = true;
    auto& driver = car.addComponent<RaceDriver>();
    driver.speed = 8.0f;
    // A lane off the path's middle tells the two apart: the 0.5 m tolerance below would not accept
    // a car put back on the path itself.
    driver.laneOffset = 1.5f;
    race->racers.emplace_back(&r);
    // Without grid spots startRace() leaves the car as it lies, on its roof.
    race->spawnPointContainer.reset();
    frames(1);
    race->startRace();
    runUntil([&] { return driver.recoveries > 0; }, 60 * 5);
    ASSERT_EQ(driver.recoveries, 1);
    EXPECT_GT(glm::dot(car.transform().up(), glm::vec3(0, 1, 0)), 0.9f) << "upright";
    // On the lane: 1.5 m right of the path, which runs along +x through (0, 0, -16) here.
    EXPECT_NEAR(car.transform().position().z, -16.0f - 1.5f, 0.5f);
    runUntil([&] { return r.finished; }, 60 * 40);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(driver.recoveries, 1) << "once back on its wheels it needs no more help";
}

TEST_F(RaceTest, ADriverSteersTheEnginesVehicleRoundTheLoop) {
    Object& road = scene().createObject("Road");
    road.transform().setPosition({0, -0.5f, 0});
    road.addComponent<BoxCollider>().size = {200, 1, 200};
    Object& car = scene().createObject("Car");
    // Left unrotated, the car faces +z, the middle of the loop, while the path sets off along +x,
    // so it begins with a right-angle turn.
    car.transform().setPosition({0, 1.2f, -16});
    car.addComponent<BoxCollider>().size = {2, 1, 4};
    car.addComponent<Rigidbody>().mass = 800.0f;
    auto& vehicle = car.addComponent<Vehicle>();
    vehicle.addStandardWheels({1, 0.5f, 2}, 0.4f);
    auto& r = car.addComponent<Racer>();
    r.isPlayer = true;
    auto& driver = car.addComponent<RaceDriver>();
    driver.speed = 8.0f;
    race->racers.emplace_back(&r);
    race->spawnPointContainer.reset();  // it starts where it stands
    frames(1);
    EXPECT_TRUE(driver.drivesVehicle);
    race->startRace();
    runUntil([&] { return r.finished; }, 60 * 40);
    EXPECT_TRUE(r.finished) << "lap " << r.lap << " heading for " << r.nextWaypoint;
    EXPECT_EQ(race->playerRank, 1);
    // It kept to the loop rather than cutting across or running off.
    const glm::vec3 p = car.transform().position();
    EXPECT_NEAR(std::hypot(p.x, p.z), 16.0f, 5.0f);
    frames(240);
    EXPECT_LT(std::abs(vehicle.speed), 1.0f) << "brakes once home";
}

}  // namespace

// The kit's car controller sets the pace the driver keeps: its boost lifts
// it while the reserve lasts, its top speed (km/h) caps it.
TEST_F(RaceTest, TheCarControllerBoostsAndCapsTheDriversPace) {
    Racer& plain = racer("Plain", 8.0f);
    Racer& boosted = racer("Boosted", 8.0f);
    Racer& capped = racer("Capped", 8.0f);
    auto& boost = boosted.object().addComponent<kits::RaceCarController>();
    boost.boost = 1000.0f;
    auto& cap = capped.object().addComponent<kits::RaceCarController>();
    cap.topSpeed = 18.0f;  // 5 m/s
    race->startRace();
    // Once each is on the path and past the grid, over two and a half seconds.
    frames(30);
    const float plainFrom = plain.distance, boostedFrom = boosted.distance, cappedFrom = capped.distance;
    frames(150);
    // Boosted pace is 8 x 1.25 = 10 m/s, at most 5 m more in 2.5 s. One metre is asked for, since
    // bends leave the boost unused.
    EXPECT_GT(boosted.distance - boostedFrom, plain.distance - plainFrom + 1.0f);
    EXPECT_LT(boost.boost, 1000.0f);
    // At 100 a second, three seconds burn 300 at most, so some of the 1000 must remain.
    EXPECT_GT(boost.boost, 0.0f);
    EXPECT_NEAR(capped.distance - cappedFrom, 5.0f * 2.5f, 1.5f);
    EXPECT_NEAR(plain.distance - plainFrom, 8.0f * 2.5f, 2.0f);
}
