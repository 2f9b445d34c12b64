/*
 * Runs the player's guns, both sides' missiles and the health pieces of the robot form, and checks
 * shots fired, health lost and models shown. Missile tests build a mover, hand it contacts through
 * touch and read gm().playerHealth or a GunnerProbe. Gun tests press virtual buttons or call
 * pointer methods and read each weapon's shotsFired. Each test calls start before it builds
 * anything, and those with a table start afresh for each case, so no case inherits another's
 * losses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/damage/enemy_health.h"
#include "combat/projectiles/bazooka_missile_mover.h"
#include "combat/projectiles/car_shoot.h"
#include "combat/projectiles/enable_weapon.h"
#include "combat/projectiles/enemy_missile_mover.h"
#include "combat/projectiles/fire_rate_changer.h"
#include "combat/projectiles/gun_rotation.h"
#include "combat/projectiles/guns_clip_sound_manager.h"
#include "combat/projectiles/missile_mover.h"
#include "combat/damage/player_health_relay.h"
#include "kits/ai_shooter/ai_shooter_health.h"
#include "combat/projectiles/q_weapon_shooter.h"
#include "combat_fixture.h"
#include "kits/shooter/character_health.h"
#include "kits/weapons/weapons.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "progress/player_prefs_manager.h"

namespace mdtest {
namespace {

using namespace platform;

// A stand-in gunner whose health the missiles lower.
class GunnerProbe : public Behaviour, public EnemyHealth {
public:
    float lost = 0.0f;
    void ReduceEnemyHealth(float amount) override { lost += amount; }
};

// A weapon that only counts its shots.
class CountingWeapon : public kits::Weapon {
protected:
    void fire() override {}
};

}  // namespace
}  // namespace mdtest

MECHDRIVE_CLASS(mdtest::GunnerProbe) { cls.op("ReduceEnemyHealth", &mdtest::GunnerProbe::ReduceEnemyHealth); }
MECHDRIVE_CLASS(mdtest::CountingWeapon) { cls.base<kits::Weapon>(); }

namespace mdtest {
namespace {

class PlayerWeaponsTest : public CombatTest {
protected:
    // Puts the missile 100 up, away from what the tests place at the origin, and runs one frame so
    // that it has started before a test hands it a contact. A contact may destroy it, so keep a
    // Ref if it is read afterwards.
    template <class Mover>
    Mover& mover() {
        Object& o = scene().createObject("Missile");
        o.transform().setPosition({0, 100, 0});
        auto& m = o.addComponent<Mover>();
        frames(1);
        return m;
    }
    // Calls the collision hook directly, so a hit needs no physics step and no real overlap. A
    // target without a collider gives an empty collider reference.
    void touch(Behaviour& b, Object& target) {
        Collision c;
        c.object = Ref<Object>(&target);
        c.collider = Ref<Collider>(target.getComponent<Collider>());
        Hooks::collisionEnter(b, c);
    }
    // Robot and car share the Player tag; the CharacterHealth component is the one difference
    // between them, and the damage tables below depend on it.
    Object& form(const char* name, bool robot) {
        Object& o = scene().createObject(name);
        o.setTag("Player");
        if (robot) o.addComponent<kits::CharacterHealth>();
        return o;
    }
    // A controller with five counting weapons that may fire every frame.
    kits::WeaponController& guns() {
        Object& car = scene().createObject("Car");
        auto& c = car.addComponent<kits::WeaponController>();
        for (int i = 0; i < 5; ++i) {
            auto& w = scene().createObject("W" + std::to_string(i), &car).addComponent<CountingWeapon>();
            w.FireRate = 0.0f;
            c.weapons.emplace_back(&w);
        }
        return c;
    }
    std::vector<int> shots(const kits::WeaponController& c) {
        std::vector<int> out;
        for (auto& w : c.weapons) out.push_back(w->shotsFired);
        return out;
    }
    Input& input() { return engine.input(); }
};

// Two contacts from one missile cost a single loss, so the second must be ignored.
TEST_F(PlayerWeaponsTest, EnemyMissileContactsCostTheRobotMoreThanTheCar) {
    struct Case {
        int mode;
        int level;
        bool robot;
        float loss;
    };
    // The robot's extra grows with the level: 20 * 0.75 * 0.07 = 1.05 makes 6.05 on career level
    // 20, and level 8 adds 0.42, so 5.42, in truck mode. The car, and the robot in multiplayer,
    // pay the flat 5.
    const Case cases[] = {
        {progress::kCareer, 20, true, 5.0f + 20 * 0.75f * 0.07f},
        {progress::kCareer, 20, false, 5.0f},
        {progress::kTruck, 8, true, 5.0f + 8 * 0.75f * 0.07f},
        {progress::kMultiplayer, 20, true, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.robot ? " robot" : " car"));
        start(c.mode, c.level);
        Object& player = form("Form", c.robot);
        auto& shell = mover<EnemyMissileMover>();
        const float before = gm().playerHealth;
        touch(shell, player);
        touch(shell, player);
        EXPECT_NEAR(before - gm().playerHealth, c.loss, 1e-4f);
    }
}

// Unlike contacts, both particle hits count: 26 each on level 9 make the 52.
TEST_F(PlayerWeaponsTest, EnemyMissileParticlesHitTheRobotTwiceByLevel) {
    start(progress::kCareer, 9);
    Object& robot = form("Robot", true);
    auto& shell = mover<EnemyMissileMover>();
    const float before = gm().playerHealth;
    shell.OnParticleCollision(Ref<Object>(&robot));
    shell.OnParticleCollision(Ref<Object>(&robot));
    EXPECT_FLOAT_EQ(before - gm().playerHealth, 52.0f);
}

TEST_F(PlayerWeaponsTest, MissilesHurtGunnersAndThePlayerOnce) {
    start(progress::kCareer);
    Object& gunner = scene().createObject("Gunner");
    gunner.setTag("Enemy");
    auto& health = gunner.addComponent<GunnerProbe>();
    Object& bare = scene().createObject("Bare");
    bare.setTag("Enemy");
    Object& player = form("Car", false);
    // The first missile is spent on the gunner, so its touch on the player costs nothing; the 10
    // lost in the end is the second missile's.
    auto& a = mover<MissileMover>();
    touch(a, gunner);
    touch(a, player);
    auto& b = mover<MissileMover>();
    touch(b, player);
    Ref<MissileMover> c(&mover<MissileMover>());
    touch(*c, bare);
    auto& bazooka = mover<BazookaMissileMover>();
    touch(bazooka, gunner);
    touch(bazooka, gunner);
    // One missile hit and one bazooka hit add up to 110; the bazooka's second touch adds nothing.
    EXPECT_FLOAT_EQ(health.lost, 110.0f);
    EXPECT_FLOAT_EQ(gm().playerHealth, GameManager::kMaxHealth - 10.0f);
    EXPECT_TRUE(!c || c->resolved()) << "a gunner without health just takes the missile away";
}

TEST_F(PlayerWeaponsTest, TheCarFiresTheChosenGunAndTheSecondGun) {
    struct Case {
        int carGun;
        const char* button;
        std::vector<int> fired;
    };
    // Fire3 and Fire1 fire the chosen gun: 0 is weapon 0, 1 is weapon 2, and 2 is the pair 3 and
    // 4. Fire2 fires weapon 2 although gun 0 is chosen. Gun 7 has no weapon of its own and leaves
    // the shot to CurrentWeapon, set to 1 below.
    const Case cases[] = {
        {0, "Fire3", {1, 0, 0, 0, 0}}, {1, "Fire3", {0, 0, 1, 0, 0}}, {2, "Fire3", {0, 0, 0, 1, 1}},
        {2, "Fire1", {0, 0, 0, 1, 1}}, {0, "Fire2", {0, 0, 1, 0, 0}}, {7, "Fire3", {0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car gun " << c.carGun << " on " << c.button);
        start(progress::kCareer);
        PlayerPrefsManager::SetCarCurrentGun(c.carGun);
        kits::WeaponController& controller = guns();
        auto& car = controller.object().addComponent<CarShoot>();
        car.weapon = Ref<kits::WeaponController>(&controller);
        car.CurrentWeapon = 1;
        frames(1);
        input().setVirtualButton(c.button, true);
        frames(1);
        input().setVirtualButton(c.button, false);
        frames(1);
        EXPECT_EQ(shots(controller), c.fired);
    }
}

TEST_F(PlayerWeaponsTest, APressFiresOnceAndAWeaponGoneMidWaitIsNoHarm) {
    start(progress::kCareer);
    kits::WeaponController& controller = guns();
    auto& button = scene().createObject("Shoot").addComponent<QWeaponShooter>();
    button.weapon = Ref<kits::WeaponController>(&controller);
    button.OnPointerDown();
    // Scripts see the running sequence under the button's own field name.
    const ClassInfo* info = Registry::global().find("QWeaponShooter");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->field("cor"), nullptr);
    EXPECT_TRUE(button.sequenceRunning(button.cor));
    frames(120);
    EXPECT_EQ(controller.weapons[0]->shotsFired, 1) << "holding fires no more";
    // No frame passes between these calls, so each press fires within OnPointerDown itself: one
    // shot from before and two here make 3.
    button.OnPointerUp();
    button.OnPointerDown();
    button.OnPointerUp();
    button.OnPointerDown();
    EXPECT_EQ(controller.weapons[0]->shotsFired, 3);
    // The last press is still held when the controller goes, so the sequence it began has to cope
    // with an emptied reference.
    scene().destroy(controller.object());
    frames(1);
    button.OnPointerDown();
    frames(60);
    EXPECT_FALSE(button.weapon);
}

TEST_F(PlayerWeaponsTest, TheChosenCarGunShowsItsModels) {
    struct Case {
        int gun;
        std::vector<bool> shown;
    };
    // Models are not in gun order: gun 0 shows entry 3, gun 1 the pair 0 and 1, gun 2 entry 2, and
    // gun 5 none.
    const Case cases[] = {{0, {false, false, false, true}},
                          {1, {true, true, false, false}},
                          {2, {false, false, true, false}},
                          {5, {false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        start(progress::kCareer);
        PlayerPrefsManager::SetCarCurrentGun(c.gun);
        Object& car = scene().createObject("Car");
        auto& models = car.addComponent<EnableWeapon>();
        for (int i = 0; i < 4; ++i) {
            Object& m = scene().createObject("Model", &car);
            m.setActive(false);
            models.weapons.emplace_back(&m);
        }
        frames(1);
        std::vector<bool> shown;
        for (auto& m : models.weapons) shown.push_back(m->activeSelf());
        EXPECT_EQ(shown, c.shown);
    }
}

// Gun 0 needs entry 3, and the list here is empty, hence "entry 3 of 0" in the log.
TEST_F(PlayerWeaponsTest, AShortListOfCarGunModelsIsReportedNotRead) {
    start(progress::kCareer);
    PlayerPrefsManager::SetCarCurrentGun(0);
    Log::clearRecent();
    scene().createObject("Car").addComponent<EnableWeapon>();
    frames(1);
    bool logged = false;
    for (const auto& line : Log::recent()) logged |= line.find("needs weapons entry 3 of 0") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(PlayerWeaponsTest, TheTurretTurnsWithinItsLimits) {
    start(progress::kCareer);
    auto& turret = scene().createObject("Turret").addComponent<GunRotation>();
    input().setVirtualAxis("Mouse X", 1.0f);
    // A full axis turns it 15 degrees a second. Ten seconds more would reach 165, so it stops at
    // 60; the way back to -60 takes 8 of the 20 seconds given.
    frames(60);
    EXPECT_NEAR(turret.rotationX, 15.0f, 0.3f);
    frames(600);
    EXPECT_FLOAT_EQ(turret.rotationX, 60.0f);
    input().setVirtualAxis("Mouse X", -1.0f);
    frames(1200);
    EXPECT_FLOAT_EQ(turret.rotationX, -60.0f);
    // Euler angles come back as 0 to 360, so -60 reads as 300.
    EXPECT_NEAR(turret.transform().localEulerAngles().y, 300.0f, 1e-3f);
    input().setVirtualAxis("Mouse X", 0.0f);
}

TEST_F(PlayerWeaponsTest, GunSoundsAndFireRatesKeepTheirRhythm) {
    start(progress::kCareer);
    Object& gun = scene().createObject("Minigun");
    auto& sounds = gun.addComponent<GunsClipSoundManager>();
    sounds.gunSound = "shot";
    auto& launcher = gun.addComponent<CountingWeapon>();
    gun.addComponent<FireRateChanger>();
    frames(1);
    EXPECT_EQ(GunsClipSoundManager::instance.get(), &sounds);
    for (int i = 0; i < 120; ++i) {
        sounds.soundPlay();
        frames(1);
    }
    // Two seconds of a gun firing every frame: a sound every 0.4 s at most.
    EXPECT_GE(sounds.soundsPlayed, 4);
    EXPECT_LE(sounds.soundsPlayed, 5);
    EXPECT_TRUE(sounds.sound);
    EXPECT_GE(launcher.FireRate, 0.1f);
    EXPECT_LE(launcher.FireRate, 0.4f);
    // The default of 0.2 lies inside the range above, so the range alone would pass with no redraw
    // at all.
    EXPECT_NE(launcher.FireRate, 0.2f) << "redrawn from the default";
}

}  // namespace
}  // namespace mdtest

namespace mdtest {
namespace {

TEST_F(PlayerWeaponsTest, TheRobotsOwnHealthPiecesPassHitsOnByLevel) {
    struct Case {
        int mode;
        int level;
        bool zombies;
        float shooterLoss;  // for a hit of 30 at multiplier 2
        float aiLoss;
    };
    // A shooter hit of 30 at multiplier 2 is worth 60: zombie mode passes all of it on, plain
    // career level 9 only 10. The AI hit is 50 and comes out the same with zombies or without;
    // level 9 passes ten times what level 0 does, 7.5 against 0.75. Multiplayer passes nothing.
    const Case cases[] = {
        {progress::kCareer, 9, false, 10.0f, 7.5f},
        {progress::kCareer, 9, true, 60.0f, 7.5f},
        {progress::kTruck, 0, false, 4.0f, 0.75f},
        {progress::kMultiplayer, 9, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.zombies ? " zombies" : ""));
        Prefs::setInt("ZombieMode", c.zombies ? 1 : 0);
        start(c.mode, c.level);
        Object& robot = form("Robot", true);
        auto& health = *robot.getComponent<kits::CharacterHealth>();
        health.damageMultiplier = 2.0f;
        auto& ai = robot.addComponent<kits::AIShooterHealth>();
        robot.addComponent<PlayerHealthRelay>();
        frames(1);
        float before = gm().playerHealth;
        health.Deal(30.0f);
        EXPECT_FLOAT_EQ(before - gm().playerHealth, c.shooterLoss);
        EXPECT_FLOAT_EQ(health.health, 40.0f) << "the kit's health drops by the hit times its multiplier";
        before = gm().playerHealth;
        ai.takeDamage(50.0f);
        EXPECT_FLOAT_EQ(before - gm().playerHealth, c.aiLoss);
        // The AI health is still full: the hit has gone to the player and not into this component.
        EXPECT_FLOAT_EQ(ai.health, ai.maxHealth);
    }
    // The pref is not part of the scene, so it is set back by hand.
    Prefs::setInt("ZombieMode", 0);
}

}  // namespace
}  // namespace mdtest
