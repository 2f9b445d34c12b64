/*
 * Places crocodiles, gunners, tanks, patrols and kit shooters by hand in a scene whose director is
 * switched off, then checks when they fire, where they walk and how their deaths reach the level.
 * Firing is read from each enemy's own counter and from bullets counted by tag. For deaths, the
 * tests preset the live count and the level total, hit one enemy by several routes, and expect
 * each count to fall by one. The removal of the body comes later than the count, so the two are
 * checked at different moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "combat/enemies/ai_custom.h"
#include "combat/damage/damage_manager.h"
#include "combat/enemies/enemy_controller_wrap.h"
#include "combat/enemies/enemy_fire_grounded.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "combat/director/placed_enemy.h"
#include "director_fixture.h"
#include "kits/ai_shooter/ai_shooter.h"
#include "platform/nav/navmesh.h"
#include "platform/ui/controls.h"

using namespace platform;

namespace {

// The director switched off: these tests place their enemies themselves.
class EnemyTest : public combat_ai_test::DirectorTest {
protected:
    // A plain tagged box, so count("EnemyBullet") can find what was fired. Enemies keep its
    // address, which stays valid as it is a fixture member.
    Template shot = combat_ai_test::enemyTemplate("Shot", "EnemyBullet");
    Object* player = nullptr;

    // The base set-up clears the mode settings before build() reads them. The player is created
    // afterwards at the origin, so an enemy's position is also its offset from the player;
    // activePlayer is set by hand because the level manager never starts.
    void SetUp() override {
        DirectorTest::SetUp();
        build([](MakeAI& m, AIControll&) { m.createEnemies = false; });
        player = &scene().createObject("Robot");
        player->setTag("Player");
        gm->activePlayer = Ref<Object>(player);
    }

    // The muzzle is a child, so it follows its enemy, or a tank's turret, as that moves and turns.
    Object& muzzleOn(Object& enemy, glm::vec3 local) {
        Object& m = scene().createObject("Muzzle", &enemy);
        m.transform().setLocalPosition(local);
        return m;
    }

    EnemyFireGrounded_croco& crocodileAt(glm::vec3 at) {
        Object& o = scene().createObject("Crocodile");
        o.transform().setPosition(at);
        auto& c = o.addComponent<EnemyFireGrounded_croco>();
        // The reach is the square root of this value, so 400 means 20 units.
        c.maxRange = 400.0f;
        c.fireRate = 1.0f;
        c.bullet = &shot;
        c.bulletSpawnLocation = {Ref<Object>(&muzzleOn(o, {0, 1, 1})), Ref<Object>(&muzzleOn(o, {0.5f, 1, 1}))};
        return c;
    }

    // Game-clock moments at which `fired()` went up, over `frames` frames.
    template <class F>
    std::vector<double> firingTimes(int frameCount, F fired) {
        std::vector<double> at;
        int seen = fired();
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            // Times are exact to one frame, and several shots within one frame give a single
            // entry.
            if (fired() != seen) at.push_back(scene().time().gameTime());
            seen = fired();
        }
        return at;
    }
};

}  // namespace

TEST_F(EnemyTest, ACrocodileShootsOnlyInsideTheSquareRootOfItsRange) {
    // One unit inside and one unit outside the reach of 20.
    auto& near = crocodileAt({19.0f, 0.0f, 0.0f});
    auto& far = crocodileAt({0.0f, 0.0f, 21.0f});
    frames(3);
    // crocodileAt() sets no tag, so the component must have done it.
    EXPECT_EQ(near.object().tag(), "raptor");
    EXPECT_TRUE(near.isInRange);
    EXPECT_FALSE(far.isInRange);
    // In range it stands still to shoot; out of range it keeps a walking speed.
    EXPECT_EQ(near.walkSpeed, 0.0f);
    EXPECT_EQ(far.walkSpeed, 5.0f);
    EXPECT_EQ(far.volleysFired, 0);
    // The first volley comes at once, and three frames are far less than the one-second fire rate,
    // so there is no second yet.
    ASSERT_EQ(near.volleysFired, 1);
    EXPECT_EQ(count("EnemyBullet"), 2) << "one bullet per muzzle";
}

TEST_F(EnemyTest, NothingFiresOnceTheLevelIsOver) {
    auto& croc = crocodileAt({5.0f, 0.0f, 0.0f});
    Object& g = scene().createObject("Gunner");
    g.transform().setPosition({-5.0f, 0.0f, 0.0f});
    auto& gunner = g.addComponent<EnemyFireGrounded>();
    gunner.bullet = &shot;
    gunner.bulletSpawnLocation = Ref<Object>(&muzzleOn(g, {0, 1, 1}));
    Object& s = scene().createObject("Shooter");
    s.transform().setPosition({0.0f, 0.0f, 6.0f});
    s.setTag("Enemy");
    auto& ai = s.addComponent<kits::AIShooter>();
    ai.projectile = &shot;
    ai.fireInterval = 0.2f;
    s.addComponent<kits::AIShooterHealth>();
    s.addComponent<EnemyControllerWrap>();
    // An enemy car: an AI shooter with no wrapper of its own.
    Object& c = scene().createObject("EnemyCar");
    c.transform().setPosition({0.0f, 0.0f, -6.0f});
    auto& car = c.addComponent<kits::AIShooter>();
    car.projectile = &shot;
    car.fireInterval = 0.2f;
    // Set before any of these enemies has had a frame, so none can get a shot in first.
    gm->gameOver = true;
    seconds(5.0);
    EXPECT_EQ(croc.volleysFired, 0);
    EXPECT_EQ(gunner.shotsFired, 0);
    EXPECT_EQ(ai.shotsFired, 0);
    EXPECT_EQ(car.shotsFired, 0);
    EXPECT_EQ(count("EnemyBullet"), 0);
    // The same enemies must now fire. Without this half the zeros above could simply mean a bad
    // set-up.
    gm->gameOver = false;
    seconds(3.0);
    EXPECT_GT(croc.volleysFired, 0);
    EXPECT_GT(gunner.shotsFired, 0);
    EXPECT_GT(ai.shotsFired, 0);
    EXPECT_GT(car.shotsFired, 0);
}

TEST_F(EnemyTest, AGunnerFiresEveryTwoFireRates) {
    Object& g = scene().createObject("Gunner");
    g.transform().setPosition({0.0f, 0.0f, 10.0f});
    auto& gunner = g.addComponent<EnemyFireGrounded>();
    gunner.fireRate = 1.0f;
    gunner.bullet = &shot;
    gunner.bulletSpawnLocation = Ref<Object>(&muzzleOn(g, {0, 1, 1}));
    const auto at = firingTimes(60 * 9, [&] { return gunner.shotsFired; });
    ASSERT_GE(at.size(), 4u);
    // A fire rate of 1 gives a shot every 2 s; the tolerance is one and a half frames, 0.025 s.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 2.0, 1.5 / 60.0);
    // With a shot every 2 s and a life of 4 s, two bullets exist at a time.
    EXPECT_EQ(count("EnemyBullet"), 2) << "a gunner's bullet is gone 4 s after it left";
}

TEST_F(EnemyTest, ATankFiresOnceItsTurretIsOnTheAimPointAtAQuarterToAWholeFireRate) {
    Object& t = scene().createObject("Tank");
    t.transform().setPosition({0.0f, 0.0f, 12.0f});
    auto& tank = t.addComponent<EnemyFireGrounded_croco>();
    // The same component serves both kinds; with this false it aims a turret and takes the tank
    // tag.
    tank.is_crocodile = false;
    tank.fireRate = 2.0f;
    tank.bullet = &shot;
    Object& turret = scene().createObject("Turret", &t);
    turret.transform().setLocalPosition({0, 2, 0});
    tank.upper_part = Ref<Object>(&turret);
    // The muzzle hangs on the turret, not the hull, so it turns with the aim.
    tank.bulletSpawnLocation = {Ref<Object>(&muzzleOn(turret, {0, 0, 2}))};
    frames(1);
    EXPECT_EQ(t.tag(), "tank");
    // The aim point is the player, found by tag; the turret starts facing away.
    seconds(1.0);
    // One second is too short for the turret to come round, and the tank must hold its fire until
    // it has.
    EXPECT_EQ(tank.volleysFired, 0);
    EXPECT_FALSE(tank.on_position);
    seconds(9.0);
    ASSERT_TRUE(tank.on_position);
    EXPECT_LE(EnemyFireGrounded_croco::angleBetween(turret.transform().rotation(), tank.targetRotation), 0.05f);
    const auto at = firingTimes(60 * 30, [&] { return tank.volleysFired; });
    // If every gap were the full 2 s, 30 s would give about 15 volleys. The four gaps average
    // roughly 1.04 s, so 20 is well within reach.
    ASSERT_GE(at.size(), 20u);
    std::set<int> gaps;
    for (size_t i = 1; i < at.size(); ++i) {
        const double gap = at[i] - at[i - 1];
        // The fire rate of 2 divided by 1, 2, 3 and 4.
        const double allowed[] = {2.0, 1.0, 2.0 / 3.0, 0.5};
        const double* nearest = std::min_element(std::begin(allowed), std::end(allowed),
                                                 [&](double a, double b) { return std::abs(a - gap) < std::abs(b - gap); });
        EXPECT_NEAR(gap, *nearest, 1.5 / 60.0);
        // Times six, the four gaps become the whole numbers 12, 6, 4 and 3, so the set can count
        // distinct ones without comparing fractions.
        gaps.insert(static_cast<int>(std::lround(*nearest * 6)));
    }
    // Three different gaps are enough to rule out a divisor drawn once and kept.
    EXPECT_GE(gaps.size(), 3u) << "the divisor is drawn afresh";
}

TEST_F(EnemyTest, TheHealthSliderStopsOnceBelowOne) {
    auto& croc = crocodileAt({50.0f, 0.0f, 0.0f});
    Object& bar = scene().createObject("Bar");
    auto& slider = bar.addComponent<Slider>();
    slider.maxValue = 100.0f;
    slider.value = 30.0f;
    croc.healthSlider = Ref<Slider>(&slider);
    const struct {
        float hit, after;
    } steps[] = {{20.0f, 10.0f}, {9.5f, 0.5f}, {40.0f, 0.5f}};
    // 30 - 20 = 10 and 10 - 9.5 = 0.5. The value is then below one, so the hit of 40 changes
    // nothing.
    for (const auto& s : steps) {
        croc.chane_slider(s.hit);
        EXPECT_FLOAT_EQ(slider.value, s.after);
    }
}

TEST_F(EnemyTest, APatrolWithNoWaypointsChasesThePlayerAndNeverIndexesAnEmptyList) {
    player->transform().setPosition({15.0f, 0.0f, 0.0f});
    Object& c = scene().createObject("Crocodile");
    c.transform().setPosition({-15.0f, 0.0f, 0.0f});
    auto& agent = c.addComponent<NavMeshAgent>();
    agent.speed = 6.0f;
    auto& patrol = c.addComponent<AI_custom>();
    patrol.stop_distance = 2.0f;
    frames(2);
    // Without waypoints the patrol falls back to the player as its target.
    EXPECT_EQ(patrol.target_waypoint.get(), player);
    EXPECT_TRUE(patrol.local_moving_bool);
    // 8 s at speed 6 allows 48 units, more than the 30 between the two at the start.
    seconds(8.0);
    EXPECT_LT(glm::distance(c.transform().position(), player->transform().position()), 5.0f);
    // -1 means no waypoint has been counted, so the counter never became an index into the empty
    // list.
    EXPECT_EQ(patrol.counter, -1);

    // With nobody to chase either, it stands.
    Object& lone = scene().createObject("Tank");
    lone.addComponent<NavMeshAgent>();
    auto& still = lone.addComponent<AI_custom>();
    still.is_crocodile = false;
    // Switching the player off takes away the fallback target too.
    player->setActive(false);
    frames(2);
    EXPECT_FALSE(still.local_moving_bool);
    // Keeps the patrol ticking with neither target nor waypoints, which must not fail.
    seconds(1.0);
}

TEST_F(EnemyTest, APatrolWalksItsWaypointsInALoop) {
    std::vector<Ref<Object>> points;
    for (glm::vec3 p : {glm::vec3{10, 0, 0}, glm::vec3{10, 0, 10}, glm::vec3{0, 0, 10}}) {
        Object& w = scene().createObject("Waypoint");
        w.transform().setPosition(p);
        points.emplace_back(&w);
    }
    Object& t = scene().createObject("Tank");
    auto& agent = t.addComponent<NavMeshAgent>();
    agent.speed = 8.0f;
    auto& patrol = t.addComponent<AI_custom>();
    patrol.is_crocodile = false;
    patrol.stop_distance = 1.5f;
    patrol.waypoint_container = points;
    std::vector<int> visited;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        // Records the counter only when it changes, so the list holds the order of waypoints and
        // not one entry per frame.
        if (visited.empty() || visited.back() != patrol.counter) visited.push_back(patrol.counter);
    }
    ASSERT_GE(visited.size(), 5u);
    // Three waypoints give 0, 1, 2, 0, 1: after the last one the patrol returns to the first.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(visited[i], static_cast<int>(i % 3));
}

// A patrol that starts by chasing the player has counted its first
// waypoint already: once it reaches the player it walks on from the second.
TEST_F(EnemyTest, AChasingPatrolCountsItsFirstWaypointAndGoesOnFromTheSecond) {
    player->transform().setPosition({12.0f, 0.0f, 0.0f});
    std::vector<Ref<Object>> points;
    for (glm::vec3 p : {glm::vec3{-10, 0, 0}, glm::vec3{-10, 0, 10}, glm::vec3{0, 0, 10}}) {
        Object& w = scene().createObject("Waypoint");
        w.transform().setPosition(p);
        points.emplace_back(&w);
    }
    Object& c = scene().createObject("Crocodile");
    c.transform().setPosition({0.0f, 0.0f, 0.0f});
    auto& agent = c.addComponent<NavMeshAgent>();
    agent.speed = 8.0f;
    auto& patrol = c.addComponent<AI_custom>();
    // Makes the patrol go for the player first even though it has waypoints.
    patrol.spawnnerObj = true;
    patrol.stop_distance = 2.0f;
    patrol.waypoint_container = points;
    frames(2);
    EXPECT_EQ(patrol.target_waypoint.get(), player);
    EXPECT_EQ(patrol.counter, 0);
    // Ends as soon as the target changes. Ten seconds is only an upper limit; 12 units at speed 8
    // take far less.
    for (int i = 0; i < 60 * 10 && patrol.target_waypoint.get() == player; ++i) frames(1);
    // Waypoint 0 was counted during the chase but never walked to, so the next target is index 1.
    EXPECT_EQ(patrol.target_waypoint.get(), points[1].get());
    EXPECT_EQ(patrol.counter, 1);
}

// Adds a kit shooter with its health, wrapper, bar and placement record. The pointers refer to the
// shooter made last, so a test that calls shooter() again must not use them for an earlier one.
class ShooterDeathTest : public EnemyTest {
protected:
    Template hen = combat_ai_test::enemyTemplate("Hen", "Hen");
    Template nova = combat_ai_test::enemyTemplate("Nova", "Effect");
    kits::AIShooterHealth* health = nullptr;
    kits::AIShooter* ai = nullptr;
    EnemyControllerWrap* wrap = nullptr;
    Image* bar = nullptr;

    Object& shooter() {
        Object& s = scene().createObject("Shooter");
        s.setTag("Enemy");
        s.transform().setPosition({0, 0, 40});
        ai = &s.addComponent<kits::AIShooter>();
        health = &s.addComponent<kits::AIShooterHealth>();
        wrap = &s.addComponent<EnemyControllerWrap>();
        bar = &scene().createObject("Bar", &s).addComponent<Image>();
        wrap->Health_Bar = Ref<Image>(bar);
        wrap->hen = &hen;
        wrap->NovaEffect = &nova;
        s.addComponent<PlacedEnemy>().countsInTotal = true;
        // The director did not place this enemy, so both counts are set by hand; one counted death
        // must bring them to 2.
        controll->currentEnemies = 3;
        gm->totalEnemiesSpawned = 3;
        // The components start in this frame, before a test deals damage.
        frames(1);
        return s;
    }
};

TEST_F(ShooterDeathTest, TheKitsHealthReachesTheBarAndAnAreaHitKillsAtOnce) {
    shooter();
    health->takeDamage(30.0f);
    // The kit's loss of 30 from 100 arrives at the wrapper as 70, and the bar shows 70 / 100.
    EXPECT_FLOAT_EQ(wrap->c_Health, 70.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.7f);
    EXPECT_FALSE(wrap->is_dead);
    // The argument is the health that remains, not the loss. The bar therefore shows -5000 / 100 =
    // -50, while c_Health is held at zero.
    wrap->Damage(-5000.0f);
    EXPECT_TRUE(wrap->is_dead);
    EXPECT_FLOAT_EQ(bar->fillAmount, -50.0f);
    EXPECT_FLOAT_EQ(wrap->c_Health, 0.0f);
}

TEST_F(ShooterDeathTest, ADeathCountsOnceWhicheverReceiversReportIt) {
    // A kill is worth one objective step in modes 0 and 2, 130 points in mode 3, and neither in
    // mode 1.
    const struct {
        int mode;
        int objectiveSteps, points;
    } cases[] = {{0, 1, 0}, {2, 1, 0}, {3, 0, 130}, {1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // The mode is kept both in the saved settings and in the level manager, so both are
        // changed together.
        Prefs::setInt("mode_is", c.mode);
        gm->mode_is = c.mode;
        gm->objectiveCount = 0;
        gm->total_gained_points = 0;
        gm->total_points_in_level = 100000;
        gm->levelObj.clear();
        // Three objectives leave some over after a single step.
        for (int i = 0; i < 3; ++i) gm->levelObj.emplace_back(&scene().createObject("Objective"));
        gm->activeObjective = gm->levelObj[0];
        Object& s = shooter();
        // The same death is reported four times by three routes: Damage() twice, Died() and
        // countDeath(). The first report takes effect and the others must change nothing.
        wrap->Damage(-5000.0f);
        wrap->Damage(-5000.0f);
        wrap->Died();
        EXPECT_FALSE(PlacedEnemy::countDeath(s));
        EXPECT_EQ(controll->currentEnemies, 2);
        EXPECT_EQ(gm->totalEnemiesSpawned, 2);
        EXPECT_EQ(gm->objectiveCount, c.objectiveSteps);
        EXPECT_EQ(gm->total_gained_points, c.points);
        // The counts above changed at once; the body goes within this second and leaves one hen
        // and one effect.
        seconds(1.0);
        EXPECT_EQ(scene().find("Shooter"), nullptr);
        EXPECT_EQ(count("Hen"), 1);
        EXPECT_EQ(count("Effect"), 1);
        // Cleared away so that the next mode can again expect exactly one of each.
        scene().destroy(*scene().findWithTag("Hen"));
        scene().destroy(*scene().findWithTag("Effect"));
        frames(1);
    }
}

TEST_F(ShooterDeathTest, AShooterDestroyedBeforeItsDelayedRemovalLeavesNothingBehind) {
    Object& s = shooter();
    // Zero health left is already a death, so the place is given back here, before the body is
    // removed.
    wrap->Damage(0.0f);
    scene().destroy(s);
    // Past the time of the normal removal: no hen may appear for a shooter that is gone, and the
    // count must not drop a second time.
    seconds(1.5);
    EXPECT_EQ(count("Hen"), 0);
    EXPECT_EQ(controll->currentEnemies, 2);
}

TEST_F(ShooterDeathTest, ThePlayerChangedNotificationsSwitchDetection) {
    shooter();
    player->transform().setPosition({0, 0, 20});
    seconds(0.5);
    EXPECT_EQ(ai->target.get(), player);
    // Detection and target are cleared within the call itself, as no frame runs before the checks.
    gm->TargetRemover();
    EXPECT_FALSE(ai->detection);
    EXPECT_EQ(ai->target.get(), nullptr);
    gm->TargetFinderOpen();
    EXPECT_TRUE(ai->detection);
    // A switched-off enemy no longer listens.
    wrap->setEnabled(false);
    gm->TargetRemover();
    EXPECT_TRUE(ai->detection);
}

// A helicopter carries the gunner's own health (lowered by missiles) beside
// its damage receiver (lowered by everything else): whichever kills it
// first, the kill is one objective step and one place given back.
TEST_F(EnemyTest, AnEnemyWithTwoReceiversDiesOnceForTheLevel) {
    // Both orders are tried, since either receiver may be the one to report the death and the
    // other must then stay silent.
    for (bool missileFirst : {true, false}) {
        SCOPED_TRACE(missileFirst ? "missile first" : "receiver first");
        gm->objectiveCount = 0;
        gm->levelObj.clear();
        for (int i = 0; i < 3; ++i) gm->levelObj.emplace_back(&scene().createObject("Objective"));
        gm->activeObjective = gm->levelObj[0];
        controll->currentEnemies = 2;
        gm->totalEnemiesSpawned = 2;
        Object& h = scene().createObject("Heli");
        h.setTag("Enemy");
        h.transform().setPosition({0, 0, 80});
        auto& gunner = h.addComponent<EnemyFireGrounded>();
        gunner.enemyHealth = 150.0f;
        auto& receiver = h.addComponent<DamageManager>();
        // This record sits on the object beside both receivers, so they share one note of whether
        // the death has been counted.
        h.addComponent<PlacedEnemy>();
        frames(1);
        auto missile = [&] { gunner.ReduceEnemyHealth(400.0f); };
        auto shell = [&] { receiver.ApplyDamage(DamagePackage{400, {}}); };
        // The two hits come without a frame in between, so the second one reaches an enemy that is
        // dead but not yet removed.
        if (missileFirst) {
            missile();
            shell();
        } else {
            shell();
            missile();
        }
        EXPECT_EQ(gm->objectiveCount, 1);
        EXPECT_EQ(controll->currentEnemies, 1);
        EXPECT_EQ(gm->totalEnemiesSpawned, 1);
        seconds(1.0);
        EXPECT_EQ(scene().find("Heli"), nullptr);
        // The later removal of the object must not give the place back again.
        EXPECT_EQ(controll->currentEnemies, 1);
    }
}
