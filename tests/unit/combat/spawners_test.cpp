/*
 * Follows enemies that come and go: flyers sent out by holders, far enemies cleaned up, spent
 * spawners and blasts removed. A SpawnFlying object turns inactive holders on once
 * gm().spawnFlying is set, and a holder that comes on builds a flyer from its template and gives
 * it its route. The clean-up tests watch liveEnemies and gm().totalEnemiesSpawned, which must drop
 * once for a director's enemy and not at all for a flyer. Timings assume 60 frames a second.
 */
#include <gtest/gtest.h>

#include "combat/director/ai_contoller.h"
#include "combat/spawners/clean_up.h"
#include "combat/spawners/destroy_and_respawn.h"
#include "combat/spawners/spawn_flying.h"
#include "combat_fixture.h"
#include "kits/shooter/character_health.h"
#include "kits/waypoint/waypoint_mover.h"
#include "kits/waypoint/waypoint_route.h"
#include "platform/render/components.h"
#include "progress/game_modes.h"

namespace mdtest {
namespace {

using namespace platform;

const Template kFlyer{"Flyer", [](Object& root) {
                          root.setTag("Enemy");
                          auto& mover = root.addComponent<kits::WaypointMover>();
                          // Off until the holder has given it waypoints; the first test finds it
                          // enabled with three.
                          mover.setEnabled(false);
                      }};

class SpawnersTest : public CombatTest {
protected:
    // A route of three points and a holder that sends a flyer round it.
    SpawnFlyingEnemies& holder(const std::string& name) {
        Object& route = scene().createObject(name + "Route");
        route.addComponent<kits::WaypointRoute>();
        for (int i = 0; i < 3; ++i)
            scene().createObject("P" + std::to_string(i), &route).transform().setPosition({10.0f * i, 30.0f, 0.0f});
        Object& at = scene().createObject(name + "Spawn");
        at.transform().setPosition({-50.0f, 30.0f, 0.0f});
        Object& h = scene().createObject(name);
        // Inactive before the component goes on: a holder spawns when it becomes active, and its
        // route, spawn point and template are not set yet.
        h.setActive(false);
        auto& s = h.addComponent<SpawnFlyingEnemies>();
        s.wpHolder = Ref<kits::WaypointRoute>(route.getComponent<kits::WaypointRoute>());
        s.spawnPoint = Ref<Object>(&at);
        s.template_ = &kFlyer;
        return s;
    }
    // Counts by the tag that kFlyer sets, so a test that uses it must tag nothing else Enemy.
    int flyers() { return scene().countWithTag("Enemy"); }
};

TEST_F(SpawnersTest, FlyersComeOnlyOnceThePlayerTakesOffOnePerHolder) {
    start(progress::kCareer);
    SpawnFlyingEnemies& a = holder("HolderA");
    SpawnFlyingEnemies& b = holder("HolderB");
    auto& spawner = scene().createObject("SpawnFlying").addComponent<SpawnFlying>();
    spawner.waypointHolders = {Ref<Object>(&a.object()), Ref<Object>(&b.object())};
    frames(180);
    EXPECT_EQ(flyers(), 0) << "nothing while the player is on the ground";

    gm().spawnFlying = true;
    // Just over a second, so one look falls within it whatever its phase.
    frames(62);
    EXPECT_EQ(flyers(), 2);
    frames(180);
    EXPECT_EQ(flyers(), 2) << "an active holder spawns no second flyer";

    ASSERT_TRUE(a.spawned);
    Object& flyer = *a.spawned;
    EXPECT_EQ(flyer.getComponent<PlacedEnemy>(), nullptr) << "flyers are not the director's";
    auto* mover = flyer.getComponent<kits::WaypointMover>();
    ASSERT_TRUE(mover->enabled());
    ASSERT_EQ(mover->waypoints.size(), 3u);
    EXPECT_EQ(mover->waypoints[0]->name(), "P0");
    EXPECT_GT(glm::distance(flyer.transform().position(), glm::vec3(-50.0f, 30.0f, 0.0f)), 1.0f)
        << "it moves off the spawn point along the route";

    // Off and on again: one more flyer from that holder only.
    a.object().setActive(false);
    // Turning the holder off leaves its first flyer alive, so the next look brings the total to 3
    // and not back to 2.
    frames(70);
    EXPECT_EQ(flyers(), 3);
}

TEST_F(SpawnersTest, TheFirstLookWaitsTwoSecondsThenEverySecond) {
    start(progress::kCareer);
    SpawnFlyingEnemies& a = holder("HolderA");
    auto& spawner = scene().createObject("SpawnFlying").addComponent<SpawnFlying>();
    spawner.waypointHolders = {Ref<Object>(&a.object())};
    // Set before the first frame, so the delay measured here is the spawner's own. At 60 frames a
    // second the looks come at about frames 120 and 180; the checks stand at 110, 125, 175 and
    // 190.
    gm().spawnFlying = true;
    frames(110);
    EXPECT_FALSE(a.object().activeSelf()) << "1.8 s in";
    frames(15);
    EXPECT_TRUE(a.object().activeSelf()) << "2.1 s in";
    // Off again by hand, to give the second look something to turn on.
    a.object().setActive(false);
    frames(50);
    EXPECT_FALSE(a.object().activeSelf()) << "2.9 s in";
    frames(15);
    EXPECT_TRUE(a.object().activeSelf()) << "3.1 s in";
}

TEST_F(SpawnersTest, AHolderWithoutATemplateSaysSoAndSpawnsNothing) {
    start(progress::kCareer);
    SpawnFlyingEnemies& a = holder("Broken");
    a.template_ = nullptr;
    // Activated directly, without a SpawnFlying, as coming on is what makes a holder spawn.
    a.object().setActive(true);
    frames(1);
    EXPECT_EQ(flyers(), 0);
    EXPECT_TRUE(Log::contains("SpawnFlyingEnemies on \"Broken\": no template"));
}

TEST_F(SpawnersTest, FarUnseenEnemiesGoAndGiveTheDirectorsPlaceBackOnce) {
    struct Case {
        const char* what;
        float distance;
        bool seen;
        bool directors;
        bool goes;
        int liveAfter;
    };
    // The count stands at 5 after start. Only an enemy both far and unseen goes: 50 is near, 80 is
    // far. Going lowers the count to 4 when PlacedEnemy marks it as the director's; a flyer has no
    // such mark and leaves it at 5.
    const Case cases[] = {
        {"near and unseen", 50.0f, false, true, false, 5},
        {"80 away on screen", 80.0f, true, true, false, 5},
        {"80 away off screen", 80.0f, false, true, true, 4},
        {"a flyer 80 away off screen", 80.0f, false, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(progress::kCareer);
        Object& player = scene().createObject("Player");
        gm().activePlayer = Ref<Object>(&player);
        Object& enemy = scene().createObject("Enemy");
        enemy.transform().setPosition({c.distance, 0.0f, 0.0f});
        if (c.directors) enemy.addComponent<PlacedEnemy>();
        Object& body = scene().createObject("Body", &enemy);
        auto& looks = body.addComponent<MeshRenderer>();
        auto& clean = enemy.addComponent<DestroyAndReSpawn>();
        clean.myRoot = Ref<Object>(&enemy);
        clean.myBody = Ref<MeshRenderer>(&looks);
        // Empties when the enemy is destroyed, which tells whether it went.
        Ref<Object> held(&enemy);
        looks.isVisible = c.seen;
        frames(3);
        EXPECT_TRUE(held) << "nothing goes before it has stood long enough to be drawn";
        frames(120);
        EXPECT_NEAR(clean.dist, c.distance, 1e-3f);
        EXPECT_EQ(!held, c.goes);
        EXPECT_EQ(liveEnemies(), c.liveAfter);
        EXPECT_EQ(gm().totalEnemiesSpawned, c.liveAfter);
        if (held && c.seen) {
            // Once it leaves the view it goes, and is counted once only.
            looks.isVisible = false;
            frames(3);
            EXPECT_FALSE(held);
            EXPECT_EQ(liveEnemies(), 4);
            EXPECT_EQ(gm().totalEnemiesSpawned, 4);
        }
    }
}

TEST_F(SpawnersTest, AnEnemyCountedDeadAlreadyIsNotCountedAgainByTheCleanUp) {
    start(progress::kCareer);
    Object& player = scene().createObject("Player");
    gm().activePlayer = Ref<Object>(&player);
    Object& zombie = scene().createObject("Zombie");
    zombie.transform().setPosition({200.0f, 0.0f, 0.0f});
    zombie.addComponent<PlacedEnemy>();
    // The death takes the count from 5 to 4 here, so the clean-up that follows must not make it 3.
    ASSERT_TRUE(PlacedEnemy::countDeath(zombie));
    zombie.addComponent<DestroyAndReSpawn>();
    frames(130);
    EXPECT_EQ(liveEnemies(), 4);
    EXPECT_EQ(gm().totalEnemiesSpawned, 4);
}

TEST_F(SpawnersTest, ASpentEnemySpawnerGivesOneHumanPlaceBackAndGoes) {
    start(progress::kCareer);
    auto& traffic = scene().createObject("AIContoller").addComponent<AIContoller>();
    traffic.currentHumanEnemies = 4;
    Object& nest = scene().createObject("Nest");
    nest.setTag("EnemySpawn");
    auto& health = nest.addComponent<kits::CharacterHealth>();
    nest.addComponent<DestroyEnemySpawner>();
    Object& other = scene().createObject("Crate");
    other.addComponent<kits::CharacterHealth>();
    other.addComponent<DestroyEnemySpawner>();
    Ref<Object> nestHeld(&nest), otherHeld(&other);
    frames(10);
    EXPECT_EQ(traffic.currentHumanEnemies, 4) << "alive";
    // The nest stays for over a second while dead, so many frames see it spent and only one may
    // lower the count. It is still there after 60 frames and gone by 100.
    health.Deal(1000.0f);
    other.getComponent<kits::CharacterHealth>()->Deal(1000.0f);
    frames(60);
    EXPECT_EQ(traffic.currentHumanEnemies, 3) << "once, not once a frame";
    EXPECT_TRUE(nestHeld);
    frames(40);
    EXPECT_FALSE(nestHeld);
    EXPECT_FALSE(otherHeld) << "untagged ones go too, counting nothing";
    EXPECT_EQ(traffic.currentHumanEnemies, 3);
}

TEST_F(SpawnersTest, BlastsClearAfterASecondAndAHalfAndSpawnerMarksHide) {
    start(progress::kCareer);
    Object& blast = scene().createObject("Blast");
    blast.addComponent<DestroyBlastEnemies>();
    Object& now = scene().createObject("BlastNow");
    auto& quick = now.addComponent<DestroyBlastEnemies>();
    Object& mark = scene().createObject("Mark");
    auto& looks = mark.addComponent<MeshRenderer>();
    mark.addComponent<Spawner>();
    Ref<Object> held(&blast), heldNow(&now);
    // Destroy skips the wait: this one is gone on the next frame, while the other is still there
    // at 86 frames, 1.43 s, and gone by 96, 1.6 s.
    quick.Destroy();
    frames(1);
    EXPECT_FALSE(heldNow);
    EXPECT_FALSE(looks.enabled());
    frames(85);
    EXPECT_TRUE(held);
    frames(10);
    EXPECT_FALSE(held);
}

}  // namespace
}  // namespace mdtest
