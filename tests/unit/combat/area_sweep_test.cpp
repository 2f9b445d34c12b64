// The robot's area sweep (radius 35 round the robot): what each kind of
// target takes, and how a hit through a parent's receiver ends the sweep's
// 150-point hits while the other rules go on.
#include <gtest/gtest.h>

#include "combat/damage/area_hit.h"
#include "combat/traffic/npc_handler.h"
#include "combat/zombies/zombie_handler.h"
#include "combat_fixture.h"
#include "kits/shooter/character_health.h"
#include "level/super_power_script.h"
#include "progress/game_modes.h"

using namespace platform;

namespace mdtest {
namespace {

// A civilian the sweep can knock down.
class CivilianProbe : public Behaviour {
public:
    int deaths = 0;
    void DestroyCivilian() { ++deaths; }
};

class SweepTest : public CombatTest {
protected:
    Object& tagged(const char* name, const char* tag, glm::vec3 at) {
        Object& o = scene().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return o;
    }
};

TEST_F(SweepTest, AHitThroughAParentEndsTheHundredFiftiesButNotTheOtherRules) {
    for (bool busInReach : {true, false}) {
        SCOPED_TRACE(busInReach ? "the bus first, through its body" : "the bus out of reach");
        start(progress::kCareer);
        // The bus: its receiver on the root, its only collider on a child,
        // nearer than anything else.
        Object& bus = scene().createObject("Bus");
        bus.setTag("Vehicle");
        bus.transform().setPosition(busInReach ? glm::vec3(3.0f, 0.0f, 0.0f) : glm::vec3(80.0f, 0.0f, 0.0f));
        auto& busHp = bus.addComponent<DamageManager>();
        busHp.HP = 1000.0f;
        Object& busBody = scene().createObject("Body", &bus);
        busBody.setTag("Vehicle");
        busBody.addComponent<BoxCollider>().size = {2.5f, 3.0f, 10.0f};

        DamageManager& enemy = receiver("Enemy", "Enemy", 1000.0f, {0.0f, 0.0f, 8.0f});
        Object& person = tagged("Person", "Human", {0.0f, 0.0f, -10.0f});
        auto& personHealth = person.addComponent<kits::CharacterHealth>();
        personHealth.maxHealth = personHealth.health = 1000.0f;
        Object& civilian = tagged("Civilian", "Human", {-12.0f, 0.0f, 0.0f});
        auto& walker = civilian.addComponent<CivilianProbe>();
        // A sweeper: its flinch swaps the broom for a sword.
        Object& sweeper = tagged("Sweeper", "Untagged", {-14.0f, 0.0f, 4.0f});
        auto& story = sweeper.addComponent<NpcHandler>();
        story.sweeper = true;
        Object& broom = scene().createObject("Broom", &sweeper);
        Object& sword = scene().createObject("Sword", &sweeper);
        sword.setActive(false);
        story.broom = Ref<Object>(&broom);
        story.sword = Ref<Object>(&sword);
        DamageManager& raptor = receiver("Raptor", "raptor", 1000.0f, {14.0f, 0.0f, 14.0f});
        Object& undead = tagged("Zombie", "Zombie", {0.0f, 0.0f, 16.0f});
        auto& zombie = undead.addComponent<ZombieHandler>();
        DamageManager& far = receiver("Far", "Enemy", 1000.0f, {0.0f, 0.0f, 40.0f});

        Object& robot = scene().createObject("Robot");
        auto& powers = robot.addComponent<SuperPowerScript>();
        frames(2);
        const float raptorHp = raptor.HP;  // its kind sets its own
        powers.DamageMethod();

        EXPECT_FLOAT_EQ(busHp.HP, busInReach ? 850.0f : 1000.0f);
        const float hit = busInReach ? 0.0f : 150.0f;
        EXPECT_FLOAT_EQ(enemy.HP, 1000.0f - hit);
        EXPECT_FLOAT_EQ(personHealth.health, 1000.0f - hit);
        EXPECT_EQ(walker.deaths, busInReach ? 0 : 1);
        EXPECT_FLOAT_EQ(raptor.HP, raptorHp - hit);
        // Whatever came first: story characters flinch, raptors die, zombies take 125.
        EXPECT_TRUE(sword.activeSelf());
        EXPECT_FALSE(broom.activeSelf());
        EXPECT_TRUE(raptor.killedOnce);
        EXPECT_FLOAT_EQ(zombie.enemyHealth, ZombieHandler::kFullHealth - combat::kZombieAreaHit);
        EXPECT_TRUE(zombie.dead) << "a zombie at full health dies of one sweep";
        EXPECT_FLOAT_EQ(far.HP, 1000.0f) << "beyond 35 m";
        EXPECT_EQ(powers.sweepReceiverHits, busInReach ? 1 : 2);
    }
}

}  // namespace
}  // namespace mdtest

MECHDRIVE_CLASS(mdtest::CivilianProbe) {
    cls.op("DestroyCivilian", &mdtest::CivilianProbe::DestroyCivilian);
}
