/*
 * Checks how a kill zone ends the run for either form of the player and how a revive undoes it.
 * level() comes first in each test, because robot() and car() enter themselves as the active
 * player of the level manager it starts. A strike takes the level's health and sets killZoneDeath,
 * and a trigger also hides the controls canvas. The revive shows the canvas, clears the mark and
 * puts the form at the start point.
 */
#include <gtest/gtest.h>

#include "combat/damage/player_health_relay.h"
#include "combat/kill_zones/destroy_player.h"
#include "combat_fixture.h"
#include "kits/shooter/character_health.h"
#include "kits/shooter/character_motor.h"
#include "progress/game_modes.h"

namespace mdtest {
namespace {

using namespace platform;

class KillZoneTest : public CombatTest {
protected:
    // The level manager with a controls canvas up and a start point.
    void level() {
        start(progress::kCareer, 5);
        Object& canvas = scene().createObject("Canvas");
        gm().activeCanvas = Ref<Object>(&canvas);
        Object& spawn = scene().createObject("Spawn");
        spawn.transform().setPosition({12.0f, 0.5f, -7.0f});
        gm().spawnPoints = {Ref<Object>(&spawn)};
    }
    Object& robot() {
        Object& r = scene().createObject("Robot");
        r.setTag("Player");
        r.addComponent<CapsuleCollider>();
        r.addComponent<Rigidbody>().mass = 80.0f;
        r.addComponent<DamageManager>();
        auto& health = r.addComponent<kits::CharacterHealth>();
        // The character's own health and the level's are separate figures, so both start at the
        // same full value, set before the first frame.
        health.maxHealth = health.health = GameManager::kMaxHealth;
        // The robot's character health hands the level only a small share of a hit.
        r.addComponent<PlayerHealthRelay>();
        gm().activePlayer = Ref<Object>(&r);
        frames(1);
        return r;
    }
    Object& car(const std::string& tag = "Player") {
        Object& c = scene().createObject("Car");
        c.setTag(tag);
        c.addComponent<BoxCollider>().size = {2.0f, 1.2f, 4.0f};
        c.addComponent<Rigidbody>().mass = 1200.0f;
        c.addComponent<DamageManager>();
        // An enemy car is built the same way but must not take the active player's place.
        if (tag == "Player") gm().activePlayer = Ref<Object>(&c);
        frames(1);
        return c;
    }
    bool canvasShown() { return gm().activeCanvas && gm().activeCanvas->activeSelf(); }
};

TEST_F(KillZoneTest, EachFormAndZoneTakesItsHitAndEndsTheRun) {
    struct Case {
        const char* what;
        bool isRobot;
        bool trigger;
        float healthLeft;
        bool canvasAfter;
    };
    // The robot ends at exactly zero in either zone, while the car loses the fixed hit of the zone
    // it meets, which is enough to end the run. Only a trigger takes the controls away.
    const Case cases[] = {
        {"the robot in a trigger", true, true, 0.0f, false},
        {"the robot on a solid zone", true, false, 0.0f, true},
        {"the car in a trigger", false, true, GameManager::kMaxHealth - DestroyPlayer::kTriggerHit, false},
        {"the car on a solid zone", false, false, GameManager::kMaxHealth - DestroyPlayer::kSolidHit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case ends its run, so the next one needs a fresh level.
        level();
        Object& form = c.isRobot ? robot() : car();
        EXPECT_TRUE(DestroyPlayer::strike(form, c.trigger));
        EXPECT_FLOAT_EQ(gm().playerHealth, c.healthLeft);
        EXPECT_TRUE(gm().gameOver) << "the run is lost the usual way";
        EXPECT_TRUE(gm().killZoneDeath);
        EXPECT_EQ(canvasShown(), c.canvasAfter);
        if (c.isRobot) {
            EXPECT_TRUE(form.getComponent<kits::CharacterHealth>()->isDead());
        }
    }
}

TEST_F(KillZoneTest, OnlyAPlayerWithAHealthToHitIsTouched) {
    level();
    // Each of the two lacks one condition: this one has the Player tag but nothing to take a hit,
    // and the enemy car has a receiver but the wrong tag.
    Object& bare = scene().createObject("Bare");
    bare.setTag("Player");
    Object& enemy = car("Enemy");
    for (bool trigger : {true, false}) {
        EXPECT_FALSE(DestroyPlayer::strike(bare, trigger));
        EXPECT_FALSE(DestroyPlayer::strike(enemy, trigger));
    }
    EXPECT_FLOAT_EQ(gm().playerHealth, GameManager::kMaxHealth);
    EXPECT_FALSE(gm().gameOver);
    EXPECT_TRUE(canvasShown());
    EXPECT_FALSE(gm().killZoneDeath);
}

TEST_F(KillZoneTest, ARobotFallingIntoTheVolumeUnderTheCityDies) {
    level();
    Object& zone = scene().createObject("KillZone");
    // The volume is 95 high and centred at -52.5, so it reaches from -5 down to -100. The robot
    // starts at -1 and has to fall in.
    zone.transform().setPosition({0.0f, -52.5f, 0.0f});
    auto& volume = zone.addComponent<BoxCollider>();
    volume.size = {400.0f, 95.0f, 400.0f};
    volume.isTrigger = true;
    zone.addComponent<DestroyPlayer>();
    Object& r = robot();
    r.transform().setPosition({3.0f, -1.0f, 0.0f});
    // The fall gets up to 120 frames, two seconds at 60 a second, and the loop stops as soon as
    // the run is lost.
    for (int i = 0; i < 120 && !gm().gameOver; ++i) frames(1);
    EXPECT_TRUE(gm().gameOver);
    EXPECT_LE(gm().playerHealth, 0.0f);
    EXPECT_FALSE(canvasShown());
}

TEST_F(KillZoneTest, TheReviveAfterAFallBringsTheControlsBackAtTheStartAtRest) {
    level();
    Object& form = car();
    form.transform().setPosition({40.0f, -60.0f, 3.0f});
    // The form is given a fall of 30 units a second, so that the check for rest after the revive
    // has a speed to see cleared.
    form.getComponent<Rigidbody>()->setVelocity({0.0f, -30.0f, 0.0f});
    ASSERT_TRUE(DestroyPlayer::strike(form, true));
    ASSERT_FALSE(canvasShown());
    gm().RevivePlayer(GameManager::kMaxHealth);
    EXPECT_TRUE(canvasShown());
    EXPECT_FALSE(gm().killZoneDeath);
    EXPECT_FALSE(gm().gameOver);
    const glm::vec3 at = form.transform().position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(12.0f, 0.5f, -7.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(form.getComponent<Rigidbody>()->velocity), 0.0f, 1e-4f);

    // A revive after any other death leaves the form where it fell.
    form.transform().setPosition({5.0f, 0.5f, 5.0f});
    // The health is taken directly and no zone is involved, so killZoneDeath stays clear after the
    // first revive. Were it still set, this revive would move the form from (5, 0.5, 5) to the
    // start at (12, 0.5, -7).
    gm().ReducePlayerHealth(GameManager::kMaxHealth);
    gm().RevivePlayer(GameManager::kMaxHealth);
    EXPECT_NEAR(glm::distance(form.transform().position(), glm::vec3(5.0f, 0.5f, 5.0f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace mdtest
