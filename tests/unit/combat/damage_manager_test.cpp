/*
 * Strikes DamageManager receivers in every mode the tests need and checks what reaches the level
 * manager, the director, the traffic count and the scene. Most tests start a level, build tagged
 * receivers, deal blows by hit, gun or sweep, and then read health, objectives, points and places.
 * The level starts with five enemies and no objectives done, so one counted kill reads as one
 * objective and four enemies left. Objects die at a later frame than their health does, so blows
 * dealt without a frame between them reach a receiver that is already dead. The last test uses a
 * scene without any manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/director/ai_contoller.h"
#include "combat/damage/damage_counter.h"
#include "combat/damage/enemy_health.h"
#include "combat/enemies/enemy_controller_wrap.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "kits/shooter/shooter_gun.h"
#include "combat/damage/my_damage.h"
#include "combat_fixture.h"
#include "platform/render/components.h"

namespace mdtest {
namespace {

using namespace platform;

// Receivers are handed the address of these templates, so they live at namespace scope and outlast
// every scene a test loads.
const Template kWreck{"Wreck", [](Object& root) { root.addComponent<Rigidbody>().useGravity = false; }};
const Template kBoom{"Boom", [](Object&) {}};

// Hears the death notification.
class DeathProbe : public Behaviour {
public:
    // One name is added for each call, so a death announced twice shows up as a second entry.
    std::vector<std::string> owners;
    void OnDead(Ref<Object> owner) { owners.push_back(owner ? owner->name() : "none"); }
};

// Stands in for a zombie.
class ZombieProbe : public Behaviour, public EnemyHealth {
public:
    float lost = 0.0f;
    void ReduceEnemyHealth(float amount) override { lost += amount; }
};

}  // namespace
}  // namespace mdtest

// The unnamed namespace is closed before these two lines and opened again after them, so the macro
// expands at global scope. The probes can still be named through mdtest within this file.
MECHDRIVE_CLASS(mdtest::DeathProbe) { cls.op("OnDead", &mdtest::DeathProbe::OnDead); }
MECHDRIVE_CLASS(mdtest::ZombieProbe) { cls.op("ReduceEnemyHealth", &mdtest::ZombieProbe::ReduceEnemyHealth); }

namespace mdtest {
namespace {

using ManagerTest = CombatTest;

TEST_F(ManagerTest, ThePlayersFormPassesEveryHitToTheLevelManager) {
    start(progress::kCareer);
    DamageManager& player = receiver("Robot", "Player");
    player.ApplyDamage({40, {}});
    EXPECT_FLOAT_EQ(gm().playerHealth, GameManager::kMaxHealth - 40.0f);
    // The receiver was made with 100 HP, yet holds the full figure after its first frame and after
    // the hit: the player's loss is kept by the level manager alone.
    EXPECT_FLOAT_EQ(player.HP, GameManager::kMaxHealth);
    player.RobotShooting(60.0f);
    EXPECT_FLOAT_EQ(gm().playerHealth, GameManager::kMaxHealth - 40.0f) << "the robot's own gun spares it";
    // With the gun's 60 spared, 40 and 460 make 500, which has to use up the whole of the level's
    // health for the run to end.
    player.ApplyDamage({460, {}});
    EXPECT_TRUE(gm().gameOver);
    EXPECT_FALSE(player.is_dead) << "death is the level manager's business";
    player.ReviveThePlayer();
    EXPECT_FLOAT_EQ(gm().playerHealth, 500.0f);
}

TEST_F(ManagerTest, ArmouredKindsStartAtAHundredAndTakeTheirOwnHits) {
    struct Case {
        const char* tag;
        bool driving;
        std::function<void(DamageManager&)> hits;
        float hpLeft;
        float sliderLowered;
    };
    // Gun shots of 5 and 900 together cost the raptor only 60, so the larger one does not kill it.
    // A hit of 25 costs the tank 25 HP but lowers the gunner's bar by 10. With the player driving,
    // even a hit of 1 takes the whole hundred from both HP and bar.
    const Case cases[] = {
        {"raptor", false, [](DamageManager& d) { d.RobotShooting(5.0f), d.RobotShooting(900.0f); }, 40.0f, 60.0f},
        {"tank", false, [](DamageManager& d) { d.ApplyDamage({25, {}}); }, 75.0f, 10.0f},
        {"tank", true, [](DamageManager& d) { d.ApplyDamage({25, {}}); }, 0.0f, 100.0f},
        {"raptor", true, [](DamageManager& d) { d.ApplyDamage({1, {}}); }, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.driving ? " while driving" : ""));
        start(progress::kCareer);
        gm().vehiclePlayerActive = c.driving;
        // The receiver is given 500 and runs one frame, after which HP has become 100 while HPmax
        // still holds the 500.
        DamageManager& enemy = receiver("Croc", c.tag, 500.0f);
        // The gunner's own health bar, full at a figure above every case's loss.
        constexpr float kBarFull = 1000.0f;
        auto& bar = scene().createObject("HealthBar").addComponent<Slider>();
        bar.maxValue = kBarFull;
        bar.value = kBarFull;
        // The gunner joins after the receiver's first frame and no other frame runs before the
        // blows, so the bar has to respond without any further setup.
        enemy.object().addComponent<EnemyFireGrounded_croco>().healthSlider = Ref<Slider>(&bar);
        EXPECT_FLOAT_EQ(enemy.HP, 100.0f);
        EXPECT_FLOAT_EQ(enemy.HPmax, 500.0f);
        c.hits(enemy);
        EXPECT_FLOAT_EQ(enemy.HP, c.hpLeft);
        EXPECT_FLOAT_EQ(kBarFull - bar.value, c.sliderLowered);
    }
}

TEST_F(ManagerTest, MonstersHaveAHundredAndLoseItAllToAVehicle) {
    start(progress::kCareer);
    // Built by hand because receiver() runs the first frame itself, and both the 900 HP and
    // is_monster have to be set before that frame.
    Object& o = scene().createObject("Monster");
    o.setTag("Enemy");
    auto& monster = o.addComponent<DamageManager>();
    monster.HP = 900.0f;
    monster.is_monster = true;
    frames(1);
    EXPECT_FLOAT_EQ(monster.HP, 100.0f);
    monster.ApplyDamage({30, {}});
    EXPECT_FLOAT_EQ(monster.HP, 70.0f);
    // With a flying car in use, a hit of 1 must take the 70 that are left.
    gm().flyingCarActive = true;
    monster.ApplyDamage({1, {}});
    EXPECT_TRUE(monster.is_dead);
}

// Every way an enemy can die, some of them twice in one frame: one objective
// step, one place back for the director, one wreck.
TEST_F(ManagerTest, AKillIsOneObjectiveStepWhateverTheKillingPath) {
    struct Case {
        const char* name;
        bool explodes;  // a car explosion template
        bool wrecks;    // a wreck template
        std::function<void(DamageManager&)> kill;
    };
    // Each enemy has 100 HP. The cases that reach exactly zero, such as three shots of 100, check
    // that zero already counts as dead and that the blows after it find a receiver whose death has
    // been booked.
    const Case cases[] = {
        {"hit", false, false, [](DamageManager& d) { d.ApplyDamage({500, {}}); }},
        {"gun", false, false, [](DamageManager& d) { d.RobotShooting(500.0f); }},
        {"gun burst at exactly zero", true, true,
         [](DamageManager& d) { d.RobotShooting(100.0f), d.RobotShooting(100.0f), d.RobotShooting(100.0f); }},
        {"hit to zero, then the gun", true, false,
         [](DamageManager& d) { d.ApplyDamage({100, {}}), d.RobotShooting(50.0f); }},
        {"two hits in one frame", false, true, [](DamageManager& d) { d.ApplyDamage({200, {}}), d.ApplyDamage({200, {}}); }},
        {"sweep then the gun", true, true, [](DamageManager& d) { d.KillMe(), d.RobotShooting(500.0f); }},
        {"told to die twice", true, true, [](DamageManager& d) { d.Dead(), d.Dead(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(progress::kCareer);
        DamageManager& enemy = receiver("Enemy", "Enemy", 100.0f);
        if (c.explodes) enemy.car_explo = &kBoom;
        if (c.wrecks) enemy.Effect = &kWreck;
        // The Ref turns false once the object is gone, so the body can still be asked about after
        // the frame that removes it, when the plain reference to the enemy must no longer be used.
        Ref<Object> body(&enemy.object());
        c.kill(enemy);
        // All of this is read before another frame runs, while the enemy still exists. Booking the
        // death twice would show here as two objectives and three enemies.
        EXPECT_EQ(gm().objectiveCount, 1);
        EXPECT_EQ(gm().totalEnemiesSpawned, 4);
        EXPECT_EQ(liveEnemies(), 4);
        EXPECT_TRUE(enemy.is_dead);
        int wrecks = 0;
        scene().visit([&](Object& o) { wrecks += o.name() == "Wreck" ? 1 : 0; });
        EXPECT_EQ(wrecks, c.wrecks ? 1 : 0);
        frames(1);
        EXPECT_FALSE(body);
        EXPECT_EQ(liveEnemies(), 4) << "its removal gives nothing back twice";
    }
}

TEST_F(ManagerTest, TheModeDecidesWhatAKillIsWorth) {
    struct Case {
        int mode;
        const char* tag;
        int objectives;
        int points;
    };
    // A career or truck kill counts as an objective and pays nothing, a point level pays and
    // counts no objective, and a race does neither. The tag matters as well: a building destroyed
    // in the career counts for nothing.
    const Case cases[] = {
        {progress::kCareer, "Enemy", 1, 0},    {progress::kCareer, "Vehicle", 1, 0},
        {progress::kTruck, "raptor", 1, 0},    {progress::kPoint, "Enemy", 0, 120},
        {progress::kMultiplayer, "Enemy", 0, 0}, {progress::kCareer, "Buildings", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.tag);
        start(c.mode);
        DamageManager& enemy = receiver("Target", c.tag);
        enemy.points_to_give = 120;
        enemy.ApplyDamage({1000, {}});
        // The shot lands on a target that is already dead. If it paid again, the point case would
        // read 240 instead of 120.
        enemy.RobotShooting(10.0f);
        EXPECT_EQ(gm().objectiveCount, c.objectives);
        EXPECT_EQ(gm().total_gained_points, c.points);
    }
}

TEST_F(ManagerTest, CrocodilesTanksAndTrafficNeverAdvanceTheObjective) {
    struct Case {
        const char* name;
        const char* tag;
        bool croc, tank, traffic;
    };
    const Case cases[] = {
        {"crocodile", "raptor", true, false, false},
        {"tank", "tank", false, true, false},
        {"traffic car", "Vehicle", false, false, true},
    };
    for (const Case& c : cases) {
        for (bool byGun : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (byGun ? " by the gun" : " by a hit"));
            start(progress::kCareer);
            DamageManager& enemy = receiver("Target", c.tag);
            enemy.is_Croc = c.croc;
            enemy.Is_Tank = c.tank;
            enemy.is_traffic = c.traffic;
            // Four deadly blows and then the sweep all fall within one frame, so the objective has
            // five chances to move and must take none of them.
            for (int i = 0; i < 4; ++i) byGun ? enemy.RobotShooting(1000.0f) : enemy.ApplyDamage({1000, {}});
            enemy.KillMe();
            EXPECT_TRUE(enemy.is_dead);
            EXPECT_EQ(gm().objectiveCount, 0);
        }
    }
}

TEST_F(ManagerTest, ATrafficDeathAsksForANewCarAndLowersTheTrafficCountOnce) {
    for (bool byGun : {false, true}) {
        SCOPED_TRACE(byGun ? "by the gun" : "by a hit");
        start(progress::kPoint);
        auto& counter = scene().createObject("Traffic").addComponent<AIContoller>();
        counter.currentVehiclesEnemies = 1;
        Object& spawner = scene().createObject("Spawner");
        auto& cars = spawner.addComponent<CallProbe>();
        DamageManager& car = receiver("Car", "Vehicle");
        car.is_traffic = true;
        car.points_to_give = 50;
        // The car is given the spawner's object rather than its component; the probe on that
        // object counts the requests.
        car.myspawner = Ref<Object>(&spawner);
        Object& body = scene().createObject("Body");
        car.traffic = Ref<Object>(&body);
        car.Effect = &kWreck;
        Ref<Object> bodyRef(&body);
        // Each of the three blows could kill a fresh car. Booking every one would give three new
        // cars, a count of -2 and 150 points, where one car, zero and 50 are expected.
        for (int i = 0; i < 3; ++i) byGun ? car.RobotShooting(500.0f) : car.ApplyDamage({500, {}});
        EXPECT_EQ(cars.newCars, 1);
        EXPECT_EQ(counter.currentVehiclesEnemies, 0);
        EXPECT_EQ(gm().total_gained_points, 50) << "a point level pays for traffic";
        EXPECT_EQ(gm().totalEnemiesSpawned, 5) << "traffic holds no place of the director";
        // The separate body is expected to go by the next frame, so it is looked at only after one
        // has run.
        frames(1);
        EXPECT_FALSE(bodyRef);
    }
}

TEST_F(ManagerTest, ADeathStopsTheGunAndTellsTheObjectWhoKilledIt) {
    start(progress::kCareer);
    DamageManager& enemy = receiver("Enemy", "Enemy");
    auto& heard = enemy.object().addComponent<DeathProbe>();
    Object& gun = scene().createObject("Gun");
    auto& trigger = gun.addComponent<kits::ShooterGun>();
    // The gun is told to fire first, so that the final check looks at a gun that the death had to
    // stop.
    trigger.StartShooting();
    enemy.gun_script = Ref<Object>(&gun);
    Object& killer = scene().createObject("Killer");
    // The first 60 leave 40 HP, so nothing may be announced yet. The second kills and names the
    // killer, and the third strikes the dead and must not add a second name.
    enemy.ApplyDamage({60, Ref<Object>(&killer)});
    EXPECT_TRUE(heard.owners.empty());
    enemy.ApplyDamage({60, Ref<Object>(&killer)});
    enemy.ApplyDamage({60, Ref<Object>(&killer)});
    EXPECT_EQ(heard.owners, std::vector<std::string>{"Killer"});
    EXPECT_FALSE(trigger.isShooting);
}

TEST_F(ManagerTest, FireBreaksOutBelowHalfHealth) {
    start(progress::kCareer);
    Object& o = scene().createObject("Car");
    o.setTag("Enemy");
    // The fire's object is a child of the car, and its particle system is handed to the receiver
    // before the first frame.
    Object& smoke = scene().createObject("Fire", &o);
    auto& fire = smoke.addComponent<ParticleSystem>();
    auto& car = o.addComponent<DamageManager>();
    // From 201 the first hit leaves 101 and the second 99, so the two checks stand one point
    // either side of the limit of 100.
    car.HP = 201.0f;
    car.OnFireParticle = Ref<ParticleSystem>(&fire);
    frames(1);
    EXPECT_FALSE(fire.isPlaying());
    car.ApplyDamage({100, {}});
    EXPECT_FALSE(fire.isPlaying()) << "101 is not below 100";
    car.ApplyDamage({2, {}});
    EXPECT_TRUE(fire.isPlaying());
}

TEST_F(ManagerTest, ARammingVolumeHurtsOneReceiverPerEnablingButEveryZombie) {
    start(progress::kCareer);
    Object& ram = scene().createObject("Ram");
    ram.transform().setPosition({0, 50, 0});
    auto& counter = ram.addComponent<DamageCounter>();
    DamageManager& first = receiver("First", "Enemy", 1000.0f, {10, 0, 0});
    DamageManager& second = receiver("Second", "Enemy", 1000.0f, {20, 0, 0});
    Object& zombie = scene().createObject("Zombie");
    zombie.setTag("Zombie");
    auto& undead = zombie.addComponent<ZombieProbe>();
    auto& zc = zombie.addComponent<BoxCollider>();
    frames(1);
    // Entries are handed to the volume directly, so nobody has to meet in the physics world and
    // the order of the victims is fixed.
    auto enter = [&](Object& o) { Hooks::triggerEnter(counter, *o.getComponent<Collider>()); };
    enter(first.object());
    enter(second.object());
    enter(zombie);
    enter(zombie);
    // First loses 150 and uses up the volume's one hit, so Second, entering next, is spared. The
    // zombie comes after both and still loses 250 over its two entries, because the limit does not
    // hold for zombies.
    EXPECT_FLOAT_EQ(first.HP, 850.0f);
    EXPECT_FLOAT_EQ(second.HP, 1000.0f);
    EXPECT_FLOAT_EQ(undead.lost, 250.0f);
    EXPECT_TRUE(counter.once);
    // Switching the object off and on clears once, and the next receiver to enter takes the 150
    // again.
    ram.setActive(false);
    ram.setActive(true);
    EXPECT_FALSE(counter.once);
    enter(second.object());
    EXPECT_FLOAT_EQ(second.HP, 850.0f);
    (void)zc;
}

TEST_F(ManagerTest, ABlastSweepsItsRadiusAndHitsAParentsReceiverOnce) {
    start(progress::kCareer);
    // The hull is untagged while its two parts carry the Enemy tag and have no receiver, so a hit
    // has to climb from a part to its parent.
    DamageManager& tank = receiver("Hull", "Untagged", 1000.0f, {2, 0, 0});
    for (const char* part : {"Turret", "Tracks"}) {
        Object& p = scene().createObject(part, &tank.object());
        p.setTag("Enemy");
        p.addComponent<BoxCollider>();
    }
    DamageManager& near = receiver("Near", "Enemy", 1000.0f, {4, 0, 0});
    DamageManager& far = receiver("Far", "Enemy", 1000.0f, {30, 0, 0});
    Object& blast = scene().createObject("Blast");
    blast.addComponent<SphereCollider>().isTrigger = true;
    auto& boom = blast.addComponent<MyDamage>();
    Ref<Object> blastRef(&blast);
    frames(1);
    // Near's collider sets the blast off, yet Near is not hurt: the entry only starts the sweep,
    // and the sweep picks the victims. Hitting the hull once for each part would leave it 700
    // instead of 850.
    Hooks::triggerEnter(boom, *near.object().getComponent<Collider>());
    EXPECT_FLOAT_EQ(tank.HP, 850.0f) << "two tagged parts, one hit on their hull";
    EXPECT_FLOAT_EQ(near.HP, 1000.0f) << "tagged colliders after a parent's hit are passed over";
    EXPECT_FLOAT_EQ(far.HP, 1000.0f);
    // At 60 frames a second this is the full second and ten frames to spare.
    frames(70);
    EXPECT_FALSE(blastRef) << "the blast is gone a second after it went off";
}

}  // namespace
}  // namespace mdtest

namespace mdtest {
namespace {

TEST_F(ManagerTest, AShooterEnemyWithTwoReceiversDiesOnceEitherWayRound) {
    for (bool blastFirst : {true, false}) {
        SCOPED_TRACE(blastFirst ? "the blast first" : "the gun first");
        start(progress::kCareer);
        // Both receivers are held by Ref because the first death may remove their shared object
        // before the second blow is dealt.
        Ref<DamageManager> enemy(&receiver("Shooter", "Enemy", 100.0f, {2, 0, 0}));
        Ref<EnemyControllerWrap> wrap(&enemy->object().addComponent<EnemyControllerWrap>());
        frames(1);
        if (!blastFirst) enemy->RobotShooting(500.0f);
        Object& blast = scene().createObject("Blast");
        auto& boom = blast.addComponent<MyDamage>();
        // In the round where the gun fires first, this frame can already clear the dead enemy
        // away, and the blast then has no target left.
        frames(1);
        // A death may take the body away at once; whatever is left must be dead.
        if (enemy) Hooks::triggerEnter(boom, *enemy->object().getComponent<Collider>());
        if (blastFirst && enemy) enemy->RobotShooting(500.0f);
        EXPECT_TRUE(!wrap || wrap->is_dead);
        EXPECT_TRUE(!enemy || enemy->is_dead);
        // The object carries two receivers with an is_dead each. If both booked the death, this
        // would be two, and the director would be down to three.
        EXPECT_EQ(gm().objectiveCount, 1);
        EXPECT_EQ(liveEnemies(), 4);
        EXPECT_EQ(gm().totalEnemiesSpawned, 4);
    }
}

TEST_F(ManagerTest, AnEnemyCarOfTheDirectorGivesItsPlaceBackNotATrafficOne) {
    start(progress::kCareer);
    auto& traffic = scene().createObject("Traffic").addComponent<AIContoller>();
    // The car is tagged Vehicle but is not marked as traffic, so the count of three must stay as
    // it is while the director goes from five to four.
    traffic.currentVehiclesEnemies = 3;
    DamageManager& car = receiver("EnemyCar", "Vehicle");
    Ref<Object> body(&car.object());
    car.ApplyDamage({500, {}});
    EXPECT_EQ(gm().objectiveCount, 1);
    EXPECT_EQ(liveEnemies(), 4);
    EXPECT_EQ(traffic.currentVehiclesEnemies, 3);
    frames(1);
    EXPECT_FALSE(body) << "a car with no separate body set is removed itself";
}

}  // namespace
}  // namespace mdtest

namespace mdtest {
namespace {

using BareSceneTest = EngineTest;

// A scene with receivers and nothing else: no level manager, no director,
// no match flow, empty sound lists and optional parts left unset.
TEST_F(BareSceneTest, ReceiversWorkAloneAndDieQuietly) {
    load([](Scene& s) {
        // The tag doubles as the object's name, so each receiver can be found by its tag below.
        for (const char* tag : {"Player", "Enemy", "Vehicle", "raptor"}) {
            Object& o = s.createObject(tag);
            o.setTag(tag);
            auto& dm = o.addComponent<DamageManager>();
            dm.HitSound = {"", "hit"};
            dm.Effect = &kWreck;
            dm.is_traffic = std::string(tag) == "Vehicle";
            dm.myspawner = Ref<Object>(&o);  // a spawner that cannot spawn
        }
    });
    frames(1);
    // Emptied after the first frame, so that a complaint about the spawner found later comes from
    // the blows.
    Log::clearRecent();
    for (const char* tag : {"Player", "Enemy", "Vehicle", "raptor"}) {
        auto* dm = scene().find(tag)->getComponent<DamageManager>();
        // All three ways of killing run without a frame between them, so the pointer stays good
        // throughout. With no level manager to lose health, the player is still not marked dead.
        dm->ApplyDamage({1000, {}});
        dm->RobotShooting(1000.0f);
        dm->KillMe();
        EXPECT_EQ(dm->is_dead, std::string(tag) != "Player") << tag;
    }
    bool spawnerNamed = false;
    for (const auto& line : Log::recent()) spawnerNamed |= line.find("cannot spawn a new car") != std::string::npos;
    EXPECT_TRUE(spawnerNamed);
    // Removal waits for a frame. The player must outlive it, since its is_dead was never set,
    // while the enemy must be gone.
    frames(2);
    EXPECT_NE(scene().find("Player"), nullptr);
    EXPECT_EQ(scene().find("Enemy"), nullptr);
}

}  // namespace
}  // namespace mdtest
