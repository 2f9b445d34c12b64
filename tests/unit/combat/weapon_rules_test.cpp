/*
 * Fires the shooter kit's gun, its bullets and the ray weapon at targets on the +Z axis and
 * compares the health left with worked figures. A test calls start() first, places a target,
 * builds the attacker with gun() or bullet(), then shoots or lets frames pass. Hits show up in a
 * damage receiver, in a zombie's own health or in the level manager's player health, depending on
 * the target.
 */
#include <gtest/gtest.h>

#include "combat/projectiles/weapon_rules.h"
#include "combat/zombies/zombie_handler.h"
#include "combat_fixture.h"
#include "kits/shooter/shooter.h"
#include "kits/weapons/weapons.h"
#include "progress/game_modes.h"

namespace mdtest {
namespace {

using namespace platform;

// The kits' guns and rounds, fired for real down the +Z axis at targets.
class WeaponRulesTest : public CombatTest {
protected:
    // With a fire rate of zero a test can call Shoot() several times without running frames in
    // between. The single frame lets the new components start before the first shot.
    kits::ShooterGun& gun(float damage) {
        Object& robot = scene().createObject("Shooter");
        robot.addComponent<BoxCollider>();
        auto& g = scene().createObject("Gun", &robot).addComponent<kits::ShooterGun>();
        g.damage = damage;
        g.fireRate = 0.0f;
        frames(1);
        return g;
    }
    kits::ShooterBullet& bullet(bool robots) {
        Object& o = scene().createObject("Bullet");
        o.transform().setPosition({0, 0, 2});
        auto& b = o.addComponent<kits::ShooterBullet>();
        b.is_robot_bullet = robots;
        b.speed = 60.0f;
        return b;
    }
};

TEST_F(WeaponRulesTest, TheRobotsGunHitsThroughTheGunRule) {
    start(progress::kCareer);
    DamageManager& croc = receiver("Croc", "raptor", 500.0f, {0, 0, 10});
    auto& g = gun(55.0f);
    g.Shoot();
    g.Shoot();
    EXPECT_FLOAT_EQ(croc.HP, 40.0f) << "crocodiles take 30 a shot whatever the gun";
    Object& part = scene().createObject("Armour", &croc.object());
    // The armour stands at z = 8, in front of the crocodile at z = 10, so the ray meets it first.
    part.transform().setLocalPosition({0, 0, -2});
    part.addComponent<BoxCollider>();
    frames(1);
    g.Shoot();
    EXPECT_FLOAT_EQ(croc.HP, 10.0f) << "a part passes the hit to its receiver";
}

// Zombies and spiders have no damage receiver: the gun reaches their own
// health by their tag, shot for shot, and brings them down.
TEST_F(WeaponRulesTest, TheRobotsGunReachesAZombiesOwnHealth) {
    start(progress::kCareer);
    Object& undead = scene().createObject("Zombie");
    undead.setTag("Zombie");
    undead.transform().setPosition({0, 0, 10});
    undead.addComponent<CapsuleCollider>();
    auto& zombie = undead.addComponent<ZombieHandler>();
    auto& g = gun(40.0f);
    g.Shoot();
    EXPECT_FLOAT_EQ(zombie.enemyHealth, 60.0f);
    // 60 - 40 - 40 is below zero, so the zombie dies, and its death is one objective step.
    g.Shoot();
    g.Shoot();
    EXPECT_TRUE(zombie.dead);
    EXPECT_EQ(gm().objectiveCount, 1);
}

TEST_F(WeaponRulesTest, NoGunFiresOnceTheLevelIsOver) {
    start(progress::kCareer);
    DamageManager& enemy = receiver("Enemy", "Enemy", 100.0f, {0, 0, 10});
    auto& g = gun(20.0f);
    gm().gameOver = true;
    EXPECT_FALSE(g.Shoot());
    g.StartShooting();
    frames(10);
    EXPECT_EQ(g.shotsFired, 0);
    EXPECT_FLOAT_EQ(enemy.HP, 100.0f);
    // The trigger has been held since StartShooting(), so clearing the flag is enough for the next
    // frame to fire.
    gm().gameOver = false;
    frames(1);
    EXPECT_GT(g.shotsFired, 0);
    g.StopShooting();
}

TEST_F(WeaponRulesTest, ShooterRoundsHitByTheirKindAndOnlyOnce) {
    struct Case {
        const char* tag;
        bool robots;
        float hpLeft;
    };
    // 900 left of 1000 is one hit of 100; a round that struck twice would leave 800.
    const Case cases[] = {
        {"Enemy", false, 900.0f},
        {"Vehicle", false, 900.0f},
        {"Enemy", true, -499000.0f},
        {"raptor", false, 100.0f},  // a ray hit on anything else only stops the round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.robots ? " by the robot" : ""));
        start(progress::kCareer);
        // Both are held by Ref because either object may be destroyed while the frames run, and a
        // Ref then tests false.
        Ref<DamageManager> target(&receiver("Target", c.tag, 1000.0f, {0, 0, 8}));
        Ref<Object> round(&bullet(c.robots).object());
        // At 60 units a second a round moves about one unit a frame, so 20 frames cover the six
        // units from z = 2 to z = 8.
        frames(20);
        EXPECT_FALSE(round);
        if (c.hpLeft > 0.0f) {
            ASSERT_TRUE(target);
            EXPECT_FLOAT_EQ(target->HP, c.hpLeft);
        } else {
            // The robot's round kills outright; the wreck may already be gone.
            EXPECT_TRUE(!target || target->is_dead);
        }
    }
}

TEST_F(WeaponRulesTest, RayWeaponsHurtThePlayerByLevelAndOthersByTheirDamage) {
    start(progress::kCareer, 9);
    DamageManager& player = receiver("Robot", "Player", 100.0f, {0, 0, 10});
    Object& turret = scene().createObject("Turret");
    auto& ray = turret.addComponent<kits::RayWeapon>();
    ray.Damage = 70;
    frames(1);
    ray.Shoot();
    // Level 9 costs the player 10, whatever the 70 in Damage says.
    EXPECT_FLOAT_EQ(gm().playerHealth, GameManager::kMaxHealth - 10.0f);
    // The enemy goes to the same spot, so the player must be out of the ray's way first.
    scene().destroy(player.object());
    frames(1);
    DamageManager& enemy = receiver("Enemy", "Enemy", 100.0f, {0, 0, 10});
    ray.Shoot();
    EXPECT_FLOAT_EQ(enemy.HP, 30.0f);
}

}  // namespace
}  // namespace mdtest
