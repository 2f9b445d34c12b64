/*
 * Checks the hit rule of Damage: whom a round hurts, by how much, and when it is spent. A test
 * builds a round with projectile(), which parks it high above the targets and runs a frame, and
 * then passes it a handmade collision through touch(). A loss is read from the level's
 * playerHealth for the player and from HP for other receivers. The first contact that counts
 * resolves the round, so a further loss needs a new round.
 */
#include <gtest/gtest.h>

#include "combat/damage/damage.h"
#include "combat_fixture.h"

namespace mdtest {
namespace {

using namespace platform;

// Projectiles of the weapons kit carrying the game's hit rule.
class DamageTest : public CombatTest {
protected:
    ::Damage& projectile(int amount, bool enemy, bool bullet, bool missile) {
        // Clear of every target: contacts come from the test alone.
        Object& o = scene().createObject("Round");
        o.transform().setPosition({0, 100, 0});
        o.setTag("Projectile");
        o.addComponent<SphereCollider>().radius = 0.1f;
        auto& d = o.addComponent<::Damage>();
        // The class is itself called Damage and so hides the field of that name in its base; the
        // amount can only be reached through the base's qualified name.
        d.kits::Projectile::Damage = amount;
        d.Lifetime = 0.0f;
        d.is_enemy_bullet = enemy;
        d.is_bullet = bullet;
        d.is_missile = missile;
        frames(1);
        return d;
    }
    void touch(::Damage& d, Object& target) {
        Collision c;
        c.collider = Ref<Collider>(target.getComponent<Collider>());
        // The collision names the collider and object alone, which is all these tests give the hit
        // rule to work with.
        c.object = Ref<Object>(&target);
        Hooks::collisionEnter(d, c);
    }
};

TEST_F(DamageTest, EnemyRoundsHurtThePlayerByTheLevelOfTheModePlayed) {
    struct Case {
        int mode;
        int level;
        bool bullet, missile;
        float loss;
    };
    // The career, truck and point figures come from the level and not from the round's own 25:
    // level 12 gives 3 × 3 + 4 = 13 for a bullet, and level 4 gives 3 + 40 = 43 for a missile. The
    // 25 counts in a race, or when the round is neither bullet nor missile.
    const Case cases[] = {
        {progress::kCareer, 9, true, false, 10.0f},  // 3 × (9 div 4) + 4
        {progress::kCareer, 9, false, true, 46.0f},  // 3 × 2 + 40
        {progress::kCareer, 9, true, true, 10.0f},   // a bullet first
        {progress::kCareer, 3, true, false, 4.0f},
        {progress::kTruck, 12, true, false, 13.0f},
        {progress::kPoint, 4, false, true, 43.0f},
        {progress::kMultiplayer, 9, true, false, 25.0f},  // its own figure in a race
        {progress::kCareer, 9, false, false, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level << " bullet " << c.bullet);
        start(c.mode, c.level);
        DamageManager& player = receiver("Robot", "Player");
        const float before = gm().playerHealth;
        auto& round = projectile(25, true, c.bullet, c.missile);
        touch(round, player.object());
        EXPECT_FLOAT_EQ(before - gm().playerHealth, c.loss);
        EXPECT_FLOAT_EQ(player.HP, before) << "the form keeps no health of its own";
    }
}

TEST_F(DamageTest, AnInnerColliderPassesTheHitUpToTheForm) {
    start(progress::kCareer, 9);
    DamageManager& player = receiver("Robot", "Player");
    Object& inner = scene().createObject("Chest", &player.object());
    inner.setTag("InnerPlayerCollider");
    inner.addComponent<BoxCollider>();
    frames(1);
    const float before = gm().playerHealth;
    // The inner collider has no receiver, so its parent takes the hit, at the missile's figure for
    // level 9: 40 + 6 = 46, not 25.
    touch(projectile(25, true, false, true), inner);
    EXPECT_FLOAT_EQ(before - gm().playerHealth, 46.0f);
}

TEST_F(DamageTest, WhoTakesARoundDependsOnWhoFiredIt) {
    struct Case {
        const char* tag;
        bool enemyRound;
        float hpLeft;
    };
    // An enemy's round spares Enemy and Vehicle but not a raptor, and the player's round spares a
    // companion. Whoever is hit loses the round's 30.
    const Case cases[] = {
        {"Enemy", true, 100.0f},   {"Vehicle", true, 100.0f}, {"Enemy", false, 70.0f},
        {"Vehicle", false, 70.0f}, {"raptor", true, 70.0f},   {"CompanionAI", false, 100.0f},
    };
    // One level serves every case, so the targets pile up at the origin. Each contact names its
    // own target, and the earlier ones are not struck.
    start(progress::kCareer);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.enemyRound ? " by an enemy" : " by the player"));
        DamageManager& target = receiver(c.tag, c.tag);
        touch(projectile(30, c.enemyRound, true, false), target.object());
        EXPECT_FLOAT_EQ(target.HP, c.hpLeft);
    }
}

TEST_F(DamageTest, CiviliansAndDerbyCarsTakeTheirOwnHits) {
    start(progress::kCareer);
    Object& civilian = scene().createObject("Civilian");
    civilian.setTag("Human");
    civilian.addComponent<BoxCollider>();
    auto& walker = civilian.addComponent<CallProbe>();
    Object& car = scene().createObject("DerbyCar");
    car.setTag("TrafficCar");
    car.addComponent<BoxCollider>();
    car.addComponent<Rigidbody>();
    auto& derby = car.addComponent<CallProbe>();
    frames(1);
    touch(projectile(30, true, true, false), civilian);
    // The derby car is charged 15, half of the round's 30. A civilian's death takes no amount at
    // all.
    touch(projectile(30, false, true, false), car);
    EXPECT_EQ(walker.civilianDeaths, 1);
    EXPECT_EQ(derby.carDamage, 15);
}

TEST_F(DamageTest, AProjectileResolvesOnceAndGoes) {
    start(progress::kCareer);
    DamageManager& enemy = receiver("Enemy", "Enemy", 100.0f);
    DamageManager& second = receiver("Second", "Enemy", 100.0f);
    auto& round = projectile(30, false, true, false);
    Ref<Object> alive(&round.object());
    touch(round, enemy.object());
    // The spent round still exists until the next frame, so it has to turn down further contacts
    // itself, both with the same enemy and with another one.
    touch(round, enemy.object());
    touch(round, second.object());
    EXPECT_FLOAT_EQ(enemy.HP, 70.0f);
    EXPECT_FLOAT_EQ(second.HP, 100.0f);
    EXPECT_TRUE(round.resolved());
    frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(DamageTest, ContactsThatDoNotCountLeaveTheRoundFlying) {
    start(progress::kCareer);
    Object& spark = scene().createObject("Spark");
    spark.setTag("Particle");
    spark.addComponent<BoxCollider>();
    Object& plain = scene().createObject("Crate");
    plain.addComponent<BoxCollider>();
    frames(1);
    auto& round = projectile(30, false, true, false);
    touch(round, spark);
    EXPECT_FALSE(round.resolved());
    // With HitedActive off, even scenery does not stop the round. Once it is on again, the
    // Projectile tag that the crate now shares with the round lets it pass.
    round.HitedActive = false;
    touch(round, plain);
    EXPECT_FALSE(round.resolved());
    round.HitedActive = true;
    plain.setTag("Projectile");
    touch(round, plain);
    EXPECT_FALSE(round.resolved()) << "rounds of one kind pass each other";
    plain.setTag("Untagged");
    touch(round, plain);
    EXPECT_TRUE(round.resolved()) << "scenery without a receiver stops it, quietly";
}

TEST_F(DamageTest, TimedRoundsGoOffWithinTheirWindow) {
    start(progress::kCareer);
    for (int seed = 0; seed < 6; ++seed) {
        Object& o = scene().createObject("Timed");
        auto& d = o.addComponent<::Damage>();
        // Lifetime is zero and the round still flies until TimeActive runs out, so a zero here
        // does not mean removal at once.
        d.Lifetime = 0.0f;
        d.TimeActive = 4.0f;
        d.RandomTimeActive = true;
        Ref<Object> alive(&o);
        frames(1);
        // The random time is drawn by the end of the first frame and written back over TimeActive,
        // between half of the 4 seconds and all of them.
        EXPECT_GE(d.TimeActive, 2.0f);
        EXPECT_LE(d.TimeActive, 4.0f);
        const float due = d.TimeActive;
        // Stops about a tenth of a second short of the due time, then goes 12 frames on to pass
        // it. A round due at 3 seconds is checked after about 174 frames and again after 186.
        frames(static_cast<int>((due - 0.1f) * 60.0f));
        EXPECT_TRUE(alive);
        frames(12);
        EXPECT_FALSE(alive) << "gone at " << due << " s";
    }
}

TEST_F(DamageTest, ABlastHitsEveryObjectOnceButSparesCompanionsAndItsShooter) {
    start(progress::kCareer);
    DamageManager& near = receiver("Near", "Enemy", 500.0f);
    Object& second = scene().createObject("Plate", &near.object());
    // The plate gives Near a second collider inside the blast. Counting both would leave 260
    // instead of 380.
    second.addComponent<BoxCollider>();
    DamageManager& friendly = receiver("Friend", "CompanionAI", 500.0f, {1, 0, 0});
    DamageManager& far = receiver("Far", "Enemy", 500.0f, {40, 0, 0});
    DamageManager& shooter = receiver("Shooter", "Vehicle", 500.0f, {-2, 0, 0});
    frames(1);
    auto& bomb = projectile(120, false, false, true);
    // The shooter stands 2 units away, well within the radius of 10, so it is its ownership and
    // not its distance that spares it.
    bomb.Owner = Ref<Object>(&shooter.object());
    bomb.Explosive = true;
    bomb.ExplosionRadius = 10.0f;
    // projectile() left the bomb 100 units up, where a radius of 10 would reach nobody.
    bomb.transform().setPosition({0, 0.6f, 0});
    touch(bomb, near.object());
    EXPECT_FLOAT_EQ(near.HP, 380.0f);
    EXPECT_FLOAT_EQ(friendly.HP, 500.0f);
    EXPECT_FLOAT_EQ(far.HP, 500.0f);
    EXPECT_FLOAT_EQ(shooter.HP, 500.0f) << "its own blast spares whoever fired it";
}

}  // namespace
}  // namespace mdtest
