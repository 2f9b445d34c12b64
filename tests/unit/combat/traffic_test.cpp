/*
 * Covers what fills the streets: traffic cars, walking civilians, reacting characters, animals,
 * hens, roosters and the file that tunes the traffic. Spawners get waypoints as child objects and
 * a template to build from; a spawned car keeps a link to its spawner in myspawner, through which
 * a death brings a replacement. A typical test starts a career run, lays a floor, fills in a
 * component's fields by hand before its first frame, then steps frames and compares positions,
 * speeds and counts. Draws, groups and animals are also tried with one waypoint and with none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "combat/traffic/hen_run.h"
#include "combat/traffic/my_animal_controller.h"
#include "combat/traffic/npc_handler.h"
#include "combat/traffic/roosters.h"
#include "combat/traffic/traffic_spawners.h"
#include "combat/traffic/traffic_tuning.h"
#include "combat_fixture.h"
#include "kits/character_ai/civilian_ai.h"
#include "platform/animation/animator.h"
#include "platform/nav/navmesh.h"
#include "platform/random.h"
#include "vehicles/movement_controller.h"
#include "progress/game_modes.h"

using namespace platform;

namespace mdtest {
namespace {

const Template kCar{"TestTrafficCar", [](Object& root) {
                        root.setTag("Vehicle");
                        root.addComponent<BoxCollider>();
                        root.addComponent<NavMeshAgent>();
                        root.addComponent<movement_controller>();
                        auto& dm = root.addComponent<DamageManager>();
                        // Sets its death apart: it asks the spawner for a new car and adds nothing
                        // to objectiveCount.
                        dm.is_traffic = true;
                    }};

const Template kWalkerA{"WalkerA", [](Object& root) {
                            root.addComponent<NavMeshAgent>();
                            root.addComponent<kits::CivilianAI>();
                            // One second to live unless the spawner turns the timer off, which is
                            // what the civilian tests look for.
                            root.addComponent<kits::SelfDestructTimer>().seconds = 1.0f;
                        }};
// The same walker under a second name, so counting by name shows which entry of the list was used.
// It copies kWalkerA.build and so must stay below it.
const Template kWalkerB{"WalkerB", kWalkerA.build};

class TrafficTest : public CombatTest {
protected:
    // Child order is waypoint order: P0 stands at at[0], and the spawners number their waypoints
    // the same way.
    Object& pointsAt(const std::string& name, const std::vector<glm::vec3>& at) {
        Object& holder = scene().createObject(name);
        for (size_t i = 0; i < at.size(); ++i)
            scene().createObject("P" + std::to_string(i), &holder).transform().setPosition(at[i]);
        return holder;
    }
    void ground() {
        Object& yard = scene().createObject("Yard");
        // Half the box's height down, so its top lies at y = 0.
        yard.transform().setPosition({0, -0.5f, 0});
        yard.addComponent<BoxCollider>().size = {200, 1, 200};
    }
    int countOf(const std::string& name) {
        int n = 0;
        scene().visit([&](Object& o) {
            // Objects marked for destruction can still be visited, so they are left out.
            if (o.name() == name && !o.destroying()) ++n;
        });
        return n;
    }
    // Steps of a quarter second, four frames to the second, so 49 s takes 196 frames.
    void realSeconds(float s) { frames(static_cast<int>(s * 4.0f), 0.25); }
};

TEST(WaypointDraw, NeverRepeatsWhereThereIsAChoiceAndCopesWithOneOrNone) {
    // A fixed seed, so a failure can be repeated.
    Random random(7);
    int last = 0;
    EXPECT_EQ(drawWaypointIndex(random, 0, last), -1);
    EXPECT_EQ(drawWaypointIndex(random, 1, last), 0);
    EXPECT_EQ(drawWaypointIndex(random, 1, last), 0) << "a single waypoint is taken again";
    last = 0;
    // With two to choose from and 0 just used, only 1 is left.
    EXPECT_EQ(drawWaypointIndex(random, 2, last), 1);
    std::set<int> seen;
    // The draw writes its result back into last, so the value before it has to be kept apart.
    int previous = last;
    for (int i = 0; i < 200; ++i) {
        const int n = drawWaypointIndex(random, 5, last);
        ASSERT_NE(n, previous);
        ASSERT_EQ(n, last);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        seen.insert(n);
        previous = n;
    }
    EXPECT_EQ(seen.size(), 5u);
}

// A spawner's own cars come at 0, 50 and 100 s of real time, paused or not,
// then no more; none in career level 0 or multiplayer.
TEST_F(TrafficTest, SpawnerPlacesThreeCarsOfItsOwnOnItsRealClock) {
    struct Case {
        int mode, level;
        int cars;
    };
    for (const Case c : {Case{progress::kCareer, 3, 3}, Case{progress::kCareer, 0, 0}, Case{progress::kMultiplayer, 2, 0},
                         Case{progress::kTruck, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        start(c.mode, c.level);
        ground();
        Object& path = pointsAt("Path", {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}});
        auto& spawner = path.addComponent<Traffic_cars>();
        spawner.TrafficCar = &kCar;
        spawner.spawn_point = Ref<Object>(path.child(0));
        for (size_t i = 0; i < path.childCount(); ++i) spawner.moving_points.emplace_back(path.child(i));
        frames(2);
        // Where no traffic belongs, the spawner switches its own object off.
        if (c.cars == 0) {
            EXPECT_FALSE(path.activeSelf());
            EXPECT_EQ(spawner.carsSpawned, 0);
            continue;
        }
        EXPECT_EQ(spawner.carsSpawned, 1);
        scene().time().setTimeScale(0.0f);
        // 49 s falls just short of the second car, 50.5 s is just past it, and 100.5 s is past the
        // third.
        realSeconds(49.0f);
        EXPECT_EQ(spawner.carsSpawned, 1);
        realSeconds(1.5f);
        EXPECT_EQ(spawner.carsSpawned, 2) << "the wait is in real time, also while paused";
        realSeconds(50.0f);
        EXPECT_EQ(spawner.carsSpawned, 3);
        realSeconds(100.0f);
        EXPECT_EQ(spawner.carsSpawned, 3) << "no more of its own accord";
        scene().time().setTimeScale(1.0f);
        frames(1);
        // A traffic death asks the spawner for its replacement.
        DamageManager* car = nullptr;
        scene().visit([&](Object& o) {
            if (!car && o.name() == "TestTrafficCar") car = o.getComponent<DamageManager>();
        });
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->myspawner.get(), &path);
        // Replacements are not held to the limit of three, so the count goes to 4.
        car->ApplyDamage({1000, {}});
        EXPECT_EQ(spawner.carsSpawned, 4);
        EXPECT_EQ(gm().objectiveCount, 0) << "traffic is no objective";
    }
}

TEST_F(TrafficTest, GroupCarsStartTogetherAtOneWaypointAndDriveTheLoop) {
    start(progress::kCareer, 2);
    ground();
    Object& loop = pointsAt("Loop", {{0, 0, 0}, {30, 0, 0}, {30, 0, 30}, {0, 0, 30}});
    auto& group = loop.addComponent<car_traffic_>();
    group.car = &kCar;
    group.how_many_to_spawn = 3;
    frames(2);
    ASSERT_EQ(group.waypoints.size(), 4u);
    ASSERT_EQ(group.carsSpawned, 3);
    const glm::vec3 at = group.waypoints[static_cast<size_t>(group.new_number)]->transform().position();
    EXPECT_NE(group.new_number, 0) << "the first draw differs from the initial 0";
    int cars = 0;
    scene().visit([&](Object& o) {
        if (o.name() != "TestTrafficCar") return;
        ++cars;
        auto* walker = o.getComponent<movement_controller>();
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->waypoint_container.size(), 4u);
        // Waypoints lie 30 apart, so 2.5 cannot be mistaken for a neighbour, yet leaves room for
        // two frames of driving.
        EXPECT_LT(glm::distance(o.transform().position(), at), 2.5f) << "every car of the group starts at the same waypoint";
        EXPECT_EQ(o.getComponent<DamageManager>()->myspawner.get(), &loop);
    });
    EXPECT_EQ(cars, 3);
}

TEST_F(TrafficTest, GroupsWithOneWaypointUseItAndWithNoneStayEmpty) {
    start(progress::kCareer, 2);
    ground();
    auto& one = pointsAt("One", {{5, 0, 5}}).addComponent<car_traffic_>();
    one.car = &kCar;
    one.how_many_to_spawn = 2;
    auto& none = scene().createObject("None").addComponent<waypoints_and_spawner_civilion>();
    none.civilion = {&kWalkerA};
    none.how_many_to_spawn = 2;
    Log::clearRecent();
    frames(2);
    // Read as written, a traffic car on a one-point loop is replaced each
    // time it reaches that point: the group keeps its two.
    EXPECT_GE(one.carsSpawned, 2);
    // The number spawned may grow, but the cars alive may not: each arrival removes one and adds
    // one.
    EXPECT_EQ(countOf("TestTrafficCar"), 2);
    EXPECT_EQ(none.spawned, 0);
    int lines = 0;
    for (const std::string& l : Log::recent())
        if (l.find("\"None\"") != std::string::npos && l.find("no waypoints") != std::string::npos) ++lines;
    // Two civilians were wanted, yet the missing waypoints are reported once.
    EXPECT_EQ(lines, 1);
}

TEST_F(TrafficTest, CiviliansComeInTurnAtTheirWaypointAndKeepWalking) {
    start(progress::kCareer, 2);
    ground();
    Object& pavement = pointsAt("Pavement", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    auto& group = pavement.addComponent<waypoints_and_spawner_civilion>();
    group.civilion = {&kWalkerA, &kWalkerB};
    group.how_many_to_spawn = 3;
    frames(1);
    EXPECT_EQ(group.spawned, 3);
    EXPECT_EQ(countOf("WalkerA"), 2) << "entries 0, 1, then 0 again";
    EXPECT_EQ(countOf("WalkerB"), 1);
    // The template sets none of this, so the spawner has to give each walker its route, stopping
    // distance and orders to walk on.
    scene().visit([&](Object& o) {
        auto* ai = o.getComponent<kits::CivilianAI>();
        if (!ai) return;
        EXPECT_EQ(ai->waypoint_container.size(), 3u);
        EXPECT_FLOAT_EQ(ai->stop_distance, 1.0f);
        EXPECT_TRUE(ai->follow_waypints);
        EXPECT_FALSE(o.getComponent<kits::SelfDestructTimer>()->enabled());
    });
    // Two seconds, twice the life the timers would have given.
    frames(120);
    EXPECT_EQ(countOf("WalkerA") + countOf("WalkerB"), 3) << "their timers are off: they stay";
}

TEST_F(TrafficTest, CivilianAtItsSpawnWaypointCountsFromThere) {
    start(progress::kCareer, 2);
    ground();
    // From the initial 0 the draw can only give 1, so the walker appears at (20, 0, 0), and the
    // waypoint after that wraps round to 0.
    Object& pavement = pointsAt("Pavement", {{0, 0, 0}, {20, 0, 0}});
    auto& group = pavement.addComponent<waypoints_and_spawner_civilion>();
    group.civilion = {&kWalkerA};
    group.how_many_to_spawn = 1;
    frames(1);
    Object* walker = scene().find("WalkerA");
    ASSERT_NE(walker, nullptr);
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(20, 0, 0)), 0.5f)
        << "two waypoints: the draw from 0 gives 1";
    // Standing on its spawn waypoint, it has moved on to the next.
    EXPECT_EQ(walker->getComponent<kits::CivilianAI>()->counter, 0);
}

// The sweeper's stomp strikes each player in reach once, however many of
// its colliders are there, and the sword is back to a broom 0.15 s later.
TEST_F(TrafficTest, SweeperStompCostsEachPlayerInReachOneHundredOnce) {
    start(progress::kCareer, 2);
    // 500 leaves room to tell the outcomes apart: 400 is one strike, 300 would mean a second, from
    // Near's other collider or from Far.
    gm().playerHealth = 500.0f;
    Object& npc = scene().createObject("Sweeper");
    Object& broom = scene().createObject("Broom", &npc);
    Object& sword = scene().createObject("Sword", &npc);
    sword.setActive(false);
    auto& sweeper = npc.addComponent<NpcHandler>();
    sweeper.sweeper = true;
    sweeper.broom = Ref<Object>(&broom);
    sweeper.sword = Ref<Object>(&sword);
    auto player = [&](const char* name, glm::vec3 at) -> Object& {
        Object& p = scene().createObject(name);
        p.setTag("Player");
        p.transform().setPosition(at);
        p.addComponent<BoxCollider>();
        Object& inner = scene().createObject("Body", &p);
        // Tagged Player like its parent and with a collider of its own, so the stomp can find Near
        // twice.
        inner.setTag("Player");
        inner.addComponent<SphereCollider>().radius = 0.4f;
        return p;
    };
    player("Near", {0, 0, 12});
    // 12 away is within the stomp's reach and 16 is not.
    player("Far", {0, 0, 16});
    frames(2);
    sweeper.React();
    EXPECT_FALSE(broom.activeSelf());
    EXPECT_TRUE(sword.activeSelf());
    sweeper.Damage();
    EXPECT_FLOAT_EQ(gm().playerHealth, 400.0f);
    EXPECT_EQ(sweeper.stomps, 1);
    frames(6);  // 0.1 s
    EXPECT_TRUE(sword.activeSelf());
    // Ten frames in all, about 0.17 s, are past the 0.15 s swap.
    frames(4);
    EXPECT_TRUE(broom.activeSelf());
    EXPECT_FALSE(sword.activeSelf());
}

TEST_F(TrafficTest, GuitarPlayerPutsTheGuitarDownAndTakesItUpAfterItsLine) {
    start(progress::kCareer, 2);
    Object& npc = scene().createObject("Player");
    Object& guitar = scene().createObject("Guitar", &npc);
    auto& player = npc.addComponent<NpcHandler>();
    player.isGuitar = true;
    player.playDialog = true;
    player.guitar = Ref<Object>(&guitar);
    frames(1);
    player.React();
    EXPECT_FALSE(guitar.activeSelf());
    player.PlayVO();
    // The wait counts from PlayVO: the guitar is still down after 18 frames and back by 26, about
    // 0.43 s.
    frames(18);  // 0.3 s
    EXPECT_FALSE(guitar.activeSelf());
    frames(8);
    EXPECT_TRUE(guitar.activeSelf());
}

class AnimalTest : public TrafficTest {
protected:
    // Starts a run of its own, so a test that calls it twice must be done with the first animal by
    // then.
    MyAnimalController& animal(const std::vector<glm::vec3>& at, bool human = false) {
        start(progress::kCareer, 2);
        ground();
        Object& park = pointsAt("Park", at);
        Object& dog = scene().createObject("Dog");
        Object& smoke = scene().createObject("Smoke", &dog);
        smoke.setActive(false);
        // Set before the controller is added: WalkSpeed comes from the agent's speed, and RunSpeed
        // is four times it, 6.
        dog.addComponent<NavMeshAgent>().speed = 1.5f;
        AnimatorController c;
        c.addLayer("Base").addState("Trot", 1.0f, true);
        dog.addComponent<Animator>().setController(std::move(c));
        auto& a = dog.addComponent<MyAnimalController>();
        for (size_t i = 0; i < park.childCount(); ++i) a.waypoints.emplace_back(park.child(i));
        a.smoke = Ref<Object>(&smoke);
        a.isHuman = human;
        frames(2);
        return a;
    }
};

TEST_F(AnimalTest, AHitAnimalRunsAtFourTimesItsWalkForFiveSeconds) {
    MyAnimalController& a = animal({{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}});
    auto* agent = a.object().getComponent<NavMeshAgent>();
    auto* anim = a.object().getComponent<Animator>();
    EXPECT_FLOAT_EQ(a.WalkSpeed, 1.5f);
    EXPECT_FLOAT_EQ(a.RunSpeed, 6.0f);
    Object* before = a.TempTransform.get();
    a.AiHit();
    EXPECT_NE(a.TempTransform.get(), before) << "a new destination";
    EXPECT_FLOAT_EQ(agent->speed, 6.0f);
    EXPECT_FLOAT_EQ(anim->speed, 2.0f);
    EXPECT_TRUE(a.smoke->activeSelf());
    frames(66);  // 1.1 s
    EXPECT_FALSE(a.smoke->activeSelf());
    frames(60 * 4);
    a.AiHit();  // hit again at 5.1 s: the run starts over
    frames(60 * 3);
    EXPECT_FLOAT_EQ(agent->speed, 6.0f);
    // With the three seconds before, 5.1 s since the second hit: just past the five.
    frames(60 * 2 + 6);
    EXPECT_FLOAT_EQ(agent->speed, 1.5f);
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
}

TEST_F(AnimalTest, OneWaypointIsGoneBackToAndNoneLeavesItStandingWithOneLine) {
    MyAnimalController& one = animal({{6, 0, 0}});
    // 6 away at 1.5 a second takes 4 s, so six seconds cover the arrival and two more in which it
    // must not wander off.
    frames(60 * 6);
    EXPECT_LT(glm::distance(one.transform().position(), glm::vec3(6, 0, 0)), 1.0f);
    Log::clearRecent();
    MyAnimalController& none = animal({});
    none.AiHit();
    none.AiHit();
    frames(30);
    int lines = 0;
    for (const std::string& l : Log::recent())
        if (l.find("MyAnimalController on \"Dog\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    const glm::vec3 p = none.transform().position();
    // Height is left out; only a move across the ground counts.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.1f) << "stands still";
}

TEST_F(TrafficTest, ADroppedHenIsHeavyThenShowsItselfAndRuns) {
    start(progress::kCareer, 2);
    ground();
    Object& hen = scene().createObject("Hen");
    // Its radius is 0.3, so at this height it just touches the floor.
    hen.transform().setPosition({0, 0.3f, 0});
    Object& model = scene().createObject("Model", &hen);
    model.setActive(false);
    hen.addComponent<SphereCollider>().radius = 0.3f;
    auto& rb = hen.addComponent<Rigidbody>();
    // No rotation, so the sphere cannot roll and its forward stays +Z, the axis measured at the
    // end.
    rb.constraints = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    auto& run = hen.addComponent<HenRun>();
    run.gfx = Ref<Object>(&model);
    run.speed = 8.0f;
    frames(60);
    EXPECT_FLOAT_EQ(rb.mass, HenRun::kHeavyMass);
    EXPECT_FALSE(model.activeSelf());
    EXPECT_FALSE(run.startRun);
    // The change from heavy to running comes between one and two seconds after the start.
    frames(60);
    EXPECT_FLOAT_EQ(rb.mass, 1.0f);
    EXPECT_TRUE(model.activeSelf());
    EXPECT_TRUE(run.startRun);
    const float z = hen.transform().position().z;
    frames(60);
    EXPECT_GT(hen.transform().position().z, z + 1.0f) << "runs along its forward";
}

TEST_F(TrafficTest, RoostersShowOnlyOnCareerLevelFourteen) {
    struct Case {
        int mode, level;
        bool shown;
    };
    for (const Case c : {Case{progress::kCareer, 14, true}, Case{progress::kCareer, 13, false},
                         Case{progress::kPoint, 14, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        start(c.mode, c.level);
        Object& holder = scene().createObject("Roosters");
        Object& group = scene().createObject("Group", &holder);
        group.setActive(false);
        holder.addComponent<RoosterEnabler>().roostersParent = Ref<Object>(&group);
        frames(40);  // 0.67 s
        EXPECT_FALSE(group.activeSelf());
        // 50 frames, 0.83 s: past the moment of decision, so a group still hidden now is a refusal
        // and not a delay.
        frames(10);
        EXPECT_EQ(group.activeSelf(), c.shown);
    }
}

TEST(TrafficFile, BadEntriesKeepTheirBuiltInValuesWithOneLineEach) {
    const auto file = std::filesystem::temp_directory_path() / "traffic_bad_entries.json";
    {
        std::ofstream out(file);
        // Four faults of different kinds: text for a number, a speed out of range, a negative
        // count, and a number where an object belongs. The good entries beside them must still be
        // taken.
        out << R"({"cars": {"groups": "many", "perGroup": 3, "speed": 500, "spawnerLoops": 1, "spawnerInterval": 40},
                   "civilians": {"groups": 2, "perGroup": -1, "walkSpeed": 1.2},
                   "animals": 4})";
    }
    // The complaints are expected, so they are not echoed and are read from Log::recent instead.
    Log::setEcho(false);
    Log::clearRecent();
    const TrafficTuning t = TrafficTuning::load(file);
    Log::setEcho(true);
    // Compared with a default object and not with written numbers, so the test holds when the
    // built-in values change.
    const TrafficTuning built;
    EXPECT_EQ(t.carGroups, built.carGroups);
    EXPECT_EQ(t.carsPerGroup, 3);
    EXPECT_FLOAT_EQ(t.spawnerInterval, 40.0f);
    EXPECT_FLOAT_EQ(t.carSpeed, built.carSpeed);
    EXPECT_EQ(t.civilianGroups, 2);
    EXPECT_EQ(t.civiliansPerGroup, built.civiliansPerGroup);
    EXPECT_FLOAT_EQ(t.walkSpeed, 1.2f);
    EXPECT_EQ(t.animalsPerPark, built.animalsPerPark);
    std::vector<std::string> named;
    for (const std::string& l : Log::recent())
        if (l.find("traffic_bad_entries.json") != std::string::npos) named.push_back(l);
    // Four lines in all, and each entry found among them below, leaves no room for a second line
    // on any.
    ASSERT_EQ(named.size(), 4u);
    for (const char* entry : {"cars.groups", "cars.speed", "civilians.perGroup", "animals"}) {
        bool found = false;
        for (const std::string& l : named) found = found || l.find(entry) != std::string::npos;
        EXPECT_TRUE(found) << entry;
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace mdtest
