/*
 * Checks the enemies of the GamePlay scene against the player's forms, on a real engine stepped by
 * hand a sixtieth of a second at a time. The enemies come as templates from AIControll, the
 * player's forms from GameManager, and the tests spawn what they need into the running scene. Some
 * checks compare only layers or references; others move bodies about and then read the physics
 * world or the hit points, with frames run in between so the engine can react.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/director/ai_controll.h"
#include "combat/damage/damage_counter.h"
#include "combat/enemies/enemy_fire_grounded.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "kits/ai_shooter/ai_shooter.h"
#include "combat/damage/damage_manager.h"
#include "combat/director/make_ai.h"
#include "combat/zombies/zombie_handler.h"
#include "kits/minimap/minimap.h"
#include "level/game_manager.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"

using namespace platform;

namespace {

// Gives each test its own engine, so nothing spawned or moved in one reaches the next.
class GamePlayEnemies : public ::testing::Test {
protected:
    // The mode is stored before the scene is loaded, and the manager is read only after one frame
    // has run. A failed assertion here is fatal, so the test body does not run with a null
    // controll.
    void SetUp() override {
        Prefs::setInt("mode_is", progress::kCareer);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        engine.step(1.0 / 60.0);
        controll = AIControll::manager.get();
        ASSERT_NE(controll, nullptr);
    }

    // Joins the three lists and the four single templates into one, in that order. Null entries
    // are kept rather than dropped, so a kind left unset in the scene shows up as a failure in the
    // tests that check for it.
    std::vector<const Template*> everyTemplate() const {
        std::vector<const Template*> all = controll->enemyTemplates;
        all.insert(all.end(), controll->EnemyZombie.begin(), controll->EnemyZombie.end());
        all.insert(all.end(), controll->EnemySpiders.begin(), controll->EnemySpiders.end());
        for (const Template* t : {controll->enemyCroc, controll->tank, controll->heli, controll->enemyCar}) all.push_back(t);
        return all;
    }

    Engine engine;
    AIControll* controll = nullptr;
};

}  // namespace

TEST_F(GamePlayEnemies, EveryKindHasATemplateAndEveryFormsCameraADirector) {
    for (const Template* t : everyTemplate()) EXPECT_NE(t, nullptr);
    EXPECT_FALSE(controll->enemyTemplates.empty());
    int directors = 0;
    for (const char* camera : {"RobotCamera", "CarCamera"}) {
        Object* o = engine.activeScene()->findPath(camera);
        ASSERT_NE(o, nullptr) << camera;
        directors += o->getComponent<MakeAI>() ? 1 : 0;
    }
    EXPECT_EQ(directors, 2);
}

// An enemy is hurt where it is: its colliders ride a body that follows it, it
// carries a damage receiver (zombies and spiders their own health, which the
// area hits and guns reach by their tag), wears a tag the damage rules know
// and shows on the map.
TEST_F(GamePlayEnemies, EveryEnemyCanBeHitWhereverItGoes) {
    Scene& scene = *engine.activeScene();
    const std::vector<std::string> known{"Enemy", "raptor", "tank", "Zombie"};
    for (const Template* t : everyTemplate()) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->name);
        Object& enemy = scene.spawn(*t, {500.0f, 0.0f, 500.0f});
        engine.step(1.0 / 60.0);
        EXPECT_NE(std::find(known.begin(), known.end(), enemy.tag()), known.end()) << enemy.tag();
        if (enemy.compareTag("Zombie")) {
            EXPECT_NE(enemy.getComponent<ZombieHandler>(), nullptr);
        } else {
            EXPECT_NE(enemy.getComponent<DamageManager>(), nullptr);
        }
        EXPECT_NE(enemy.getComponent<kits::MinimapMarker>(), nullptr);
        std::vector<Collider*> colliders;
        // A volume that opens only while it strikes (a zombie's punch) joins its body when it opens.
        for (Collider* c : enemy.getComponentsInChildren<Collider>())
            if (c->enabled()) colliders.push_back(c);
        ASSERT_FALSE(colliders.empty());
        for (const Collider* c : colliders) EXPECT_NE(c->attachedRigidbody(), nullptr);

        // Moved away, its colliders are found where it went, not where it came.
        enemy.transform().setPosition({560.0f, 0.0f, 560.0f});
        engine.step(1.0 / 60.0);
        // Only the first enabled collider is followed through the move. The enemy goes from x 500
        // to 560, so a collider left behind stays near 500 and fails the 540 limit, while one that
        // came along may sit almost 20 off the enemy's origin.
        const Collider* box = colliders.front();
        const glm::vec3 at = box->worldCenter();
        EXPECT_GT(at.x, 540.0f);
        const auto near = PhysicsWorld::of(scene).overlapSphere(at, 0.5f);
        EXPECT_NE(std::find(near.begin(), near.end(), box), near.end());
        const auto left = PhysicsWorld::of(scene).overlapSphere({500.0f, 1.0f, 500.0f}, 0.5f);
        EXPECT_EQ(std::find(left.begin(), left.end(), box), left.end());
        scene.destroy(enemy);
        engine.step(1.0 / 60.0);
    }
}

// Enemy rounds pass through every enemy and meet the player's forms.
TEST_F(GamePlayEnemies, EnemyRoundsSpareEveryEnemyAndMeetThePlayer) {
    Scene& scene = *engine.activeScene();
    const PhysicsWorld& world = PhysicsWorld::of(scene);
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && gm->robotPlayer);
    for (const Template* t : everyTemplate()) {
        SCOPED_TRACE(t->name);
        Object& enemy = scene.spawn(*t, {500.0f, 0.0f, 500.0f});
        // The lookups run in turn and a later match replaces an earlier one. For a ZombieHandler
        // even a null BulletObj does so, which the zombie check below relies on.
        const Template* round = nullptr;
        if (auto* ai = enemy.getComponent<kits::AIShooter>()) round = ai->projectile;
        if (auto* gunner = enemy.getComponent<EnemyFireGrounded>()) round = gunner->bullet;
        if (auto* croc = enemy.getComponent<EnemyFireGrounded_croco>()) round = croc->bullet;
        if (auto* undead = enemy.getComponent<ZombieHandler>()) {
            round = undead->BulletObj;
            // Zombies fight with their hands; only spiders fire.
            if (!undead->IsThisSpider) {
                EXPECT_EQ(round, nullptr);
                scene.destroy(enemy);
                engine.step(1.0 / 60.0);
                continue;
            }
        }
        ASSERT_NE(round, nullptr);
        Object& shot = scene.spawn(*round, {0.0f, -50.0f, 0.0f});
        for (const Template* other : everyTemplate()) {
            Object& target = scene.spawn(*other, {520.0f, 0.0f, 520.0f});
            // The layer table decides this, so no contact has to be simulated and the target needs
            // no frame to settle. Each round is tried on every template, its own kind included.
            EXPECT_FALSE(world.layersCollide(shot.layer(), target.layer())) << other->name;
            scene.destroy(target);
        }
        EXPECT_TRUE(world.layersCollide(shot.layer(), gm->robotPlayer->layer()));
        for (const Ref<Object>& car : gm->vehiclePlayer) {
            ASSERT_TRUE(car);
            const Object* bumper = car->findChild("RamVolume");
            ASSERT_NE(bumper, nullptr);
            EXPECT_FALSE(world.layersCollide(shot.layer(), bumper->layer())) << car->name();
        }
        scene.destroy(shot);
        scene.destroy(enemy);
        engine.step(1.0 / 60.0);
    }
}

// The car's bumper rams the first enemy it meets each time the car comes
// out; a second enemy met on the same outing is spared, the next outing
// rams again.
TEST_F(GamePlayEnemies, TheCarsBumperRamsOneEnemyPerOuting) {
    Scene& scene = *engine.activeScene();
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm && !gm->vehiclePlayer.empty() && gm->vehiclePlayer[0]);
    Object& car = *gm->vehiclePlayer[0];
    Object* bumper = car.findChild("RamVolume");
    ASSERT_NE(bumper, nullptr);
    ASSERT_NE(bumper->getComponent<DamageCounter>(), nullptr);
    // Kinematic, so gravity and collisions do not carry the car away from the spot where the rams
    // are staged.
    car.getComponent<Rigidbody>()->isKinematic = true;
    car.transform().setPosition({500.0f, 1.0f, 500.0f});
    car.setActive(true);
    const glm::vec3 aside{540.0f, 0.0f, 540.0f};
    // Spawns a named enemy at the waiting place, 40 away from the car along both x and z. The hit
    // points are set after the first frame, so start-up code run in that frame cannot overwrite
    // the 1000.
    auto enemy = [&](const char* name) -> DamageManager& {
        Object& e = scene.spawn(*controll->enemyTemplates[0], aside);
        e.setName(name);
        engine.step(1.0 / 60.0);
        auto* dm = e.getComponent<DamageManager>();
        dm->HP = 1000.0f;
        return *dm;
    };
    DamageManager& first = enemy("First");
    DamageManager& second = enemy("Second");
    // Puts the enemy at the bumper for three frames and then back aside for three, so the contact
    // has time both to begin and to end before the next ram.
    auto ram = [&](DamageManager& d) {
        d.transform().setPosition(bumper->transform().position() - glm::vec3(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
        d.transform().setPosition(aside);
        for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
    };
    ram(first);
    // One ram takes 150: 1000 - 150 = 850. Striking again in a later frame of the same contact
    // would leave 700 or less.
    EXPECT_FLOAT_EQ(first.HP, 850.0f);
    ram(second);
    EXPECT_FLOAT_EQ(second.HP, 1000.0f);
    // Off and on with no frame between, so the new outing has to be recognised from the switching
    // itself.
    car.setActive(false);
    car.setActive(true);
    ram(second);
    EXPECT_FLOAT_EQ(second.HP, 850.0f);
}

// Every form of the player carries the point tanks aim at, and a tank lays
// its turret on the point of whichever form is out.
TEST_F(GamePlayEnemies, ATankAimsAtTheFormThatIsOut) {
    Scene& scene = *engine.activeScene();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    std::vector<Ref<Object>> forms{gm->Player1Obj, gm->Player2Obj, gm->heliPlayer, gm->dragonPlayer};
    forms.insert(forms.end(), gm->vehiclePlayer.begin(), gm->vehiclePlayer.end());
    Object& tank = scene.spawn(*controll->tank, {500.0f, 0.0f, 500.0f});
    engine.step(1.0 / 60.0);
    auto* gun = tank.getComponent<EnemyFireGrounded_croco>();
    ASSERT_NE(gun, nullptr);
    for (const Ref<Object>& form : forms) {
        ASSERT_TRUE(form);
        SCOPED_TRACE(form->name());
        auto* receiver = form->getComponent<DamageManager>();
        ASSERT_NE(receiver, nullptr);
        ASSERT_TRUE(receiver->tank_look_at_point);
        EXPECT_TRUE(receiver->tank_look_at_point->isChildOf(*form));
        // The form is put in place directly, without playing the change, and one frame is given
        // for the gun to take up the new target.
        gm->activePlayer = form;
        engine.step(1.0 / 60.0);
        EXPECT_EQ(gun->look_target.get(), receiver->tank_look_at_point.get());
    }
}
