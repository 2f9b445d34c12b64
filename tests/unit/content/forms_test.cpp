/*
 * Checks that the GamePlay scene is wired the way the form changes and the robot's guns need it.
 * The first tests look at the scene as loaded, without stepping it: children by index and name,
 * animator states, references and button operations. The later ones build their own engines, store
 * their settings before loading, and run frames before they look up levels or compare, draw and
 * fire guns. Prefs outlive an engine, so the tests that change CurrentLevel or currentRobotGun set
 * them to 0 at the end.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vector_relational.hpp>
#include <string>
#include <vector>

#include "combat/director/ai_controll.h"
#include "combat/damage/combat_tuning.h"
#include "content/gameplay/city_plan.h"
#include "combat/damage/damage_manager.h"
#include "level/game_manager.h"
#include "level/rotateme.h"
#include "level/vehicle_audio_off.h"
#include "kits/shooter/shooter.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/prefs.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Loads the scene in career mode and finds its GameManager by path. No frame is run, so the tests
// see the references as loading leaves them.
class GamePlayForms : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::setInt("mode_is", progress::kCareer);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        Object* manager = engine.activeScene()->findPath("GameManager");
        ASSERT_NE(manager, nullptr);
        gm = manager->getComponent<GameManager>();
        ASSERT_NE(gm, nullptr);
    }

    // True when the first animator layer has a state of that name. An object without an animator,
    // a controller or a layer counts as not having it, so the caller gets a failed check rather
    // than a crash.
    static bool holdsState(const Object& o, const std::string& state) {
        const auto* anim = o.getComponent<Animator>();
        return anim && anim->controller() && !anim->controller()->layers.empty() &&
               anim->controller()->layers[0].stateIndex(state) >= 0;
    }

    Engine engine;
    GameManager* gm = nullptr;
};

// The form changes reach into the forms by child index and by name.
TEST_F(GamePlayForms, EveryCarCarriesWhatTheFlightChangesReachFor) {
    ASSERT_EQ(gm->vehiclePlayer.size(), 3u);
    for (const auto& car : gm->vehiclePlayer) {
        SCOPED_TRACE(car->name());
        // The order of the children matters: the wings are the first child of the first child and
        // the win mark is the third child, so a child inserted before them breaks the lookup even
        // if all names stay right.
        ASSERT_NE(car->child(0), nullptr);
        ASSERT_NE(car->child(0)->child(0), nullptr);
        EXPECT_EQ(car->child(0)->child(0)->name(), "Wings");
        EXPECT_EQ(car->child(2)->name(), "WinMark");
        EXPECT_NE(car->findChild("CarShoot/particlesEmmission"), nullptr);
        EXPECT_NE(car->findChild("CarShoot/trails"), nullptr);
        EXPECT_TRUE(holdsState(*car, "wings"));
        EXPECT_TRUE(holdsState(*car, "wingsClose"));
        const auto* wheels = car->getComponent<rotateme>();
        ASSERT_NE(wheels, nullptr);
        for (const auto* t : {&wheels->tyre1, &wheels->tyre2, &wheels->tyre3, &wheels->tyre4, &wheels->flyTyre1,
                              &wheels->flyTyre2, &wheels->flyTyre3, &wheels->flyTyre4})
            EXPECT_TRUE(*t);
        EXPECT_TRUE(car->compareTag("Player"));
        EXPECT_NE(car->getComponent<DamageManager>(), nullptr);
    }
}

TEST_F(GamePlayForms, EveryChangeModelHoldsEveryChangeState) {
    ASSERT_EQ(gm->transformations.size(), 3u);
    for (const auto& model : gm->transformations) {
        // Three changes out of the robot and three back into it. Each of the three models must
        // hold all six, 18 pairs in all, so no model may carry only the states of one car.
        for (const char* state :
             {"Robot2Limo", "RobotToBugati", "RobotToTruck", "Limo2Robot", "BugatiToRobot", "TruckToRobot"})
            EXPECT_TRUE(holdsState(*model, state)) << model->name() << " " << state;
    }
}

TEST_F(GamePlayForms, TheFlyingFormsAndTheirRoomsAreAllThere) {
    for (const Ref<Object>* o : {&gm->Player1Obj, &gm->Player2Obj, &gm->heliPlayer, &gm->dragonPlayer}) {
        ASSERT_TRUE(*o);
        EXPECT_TRUE((*o)->compareTag("Player")) << (*o)->name();
        EXPECT_NE((*o)->getComponent<DamageManager>(), nullptr) << (*o)->name();
    }
    for (const Ref<Object>* o : {&gm->Player1Obj, &gm->Player2Obj}) {
        EXPECT_EQ((*o)->child(2)->name(), "WinMark");
        EXPECT_NE((*o)->child(4), nullptr);
    }
    for (const Ref<Object>* o : {&gm->heliObjects, &gm->heliCam, &gm->heliCanvas, &gm->dragonObjects,
                                 &gm->dragonAnim, &gm->dragonCanvas, &gm->bikeCanvas, &gm->hidingParticle,
                                 &gm->ShootBtn, &gm->Crosshair_obj})
        EXPECT_TRUE(*o);
    EXPECT_TRUE(gm->transformationSourceNew && gm->dragonTransformSource && gm->siren_audio_source);
    EXPECT_EQ(gm->sirens_sound.size(), 3u);
    Object* holder = engine.activeScene()->findWithTag("vehicle_audio_off");
    ASSERT_NE(holder, nullptr);
    const auto* sounds = holder->getComponent<vehicle_audio_off>();
    ASSERT_NE(sounds, nullptr);
    int kept = 0;
    // Empty entries are skipped, so the list may be longer than three as long as exactly three of
    // its entries are set.
    for (const auto& o : sounds->objs) kept += o ? 1 : 0;
    EXPECT_EQ(kept, 3);
}

TEST_F(GamePlayForms, TheChangeButtonsCallTheirChanges) {
    struct Row {
        const char* button;
        const char* op;
    };
    // The same operation may stand behind several buttons: TransformToCar is reached from the
    // robot and from the flying car. The way back to the robot differs by form: TransformToRobot
    // on both car canvases, TransformToRobotBtn for the helicopter, DragonToRobot for the dragon.
    const std::vector<Row> rows = {
        {"RobotCanvas/TransformButton", "TransformToCar"},   {"RobotCanvas/HeliButton", "transformToheli"},
        {"RobotCanvas/DragonButton", "TransformToDragon"},   {"RobotCanvas/GunButton", "SwitchGun"},
        {"CarCanvas/SirenButton", "siren_on_off"},         {"CarCanvas/RobotButton", "TransformToRobot"},
        {"CarCanvas/FlyButton", "TransformToFlyingCar"},     {"FlyingCarCanvas/CarButton", "TransformToCar"},
        {"FlyingCarCanvas/RobotButton", "TransformToRobot"}, {"HeliCanvas/RobotButton", "TransformToRobotBtn"},
        {"DragonCanvas/RobotButton", "DragonToRobot"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Object* o = engine.activeScene()->findPath(row.button);
        ASSERT_NE(o, nullptr);
        const auto* button = o->getComponent<Button>();
        ASSERT_NE(button, nullptr);
        // Exactly one call, so a button wired twice fails, as does one wired to nothing; the check
        // also guards the index below.
        ASSERT_EQ(button->onClick.size(), 1u);
        EXPECT_EQ(button->onClick[0].op, row.op);
    }
}

}  // namespace

namespace {

// Whatever point level is played, the active one answers to "PointBasedLevel".
TEST(GamePlayPointLevels, TheLevelBeingPlayedIsFoundByItsSharedName) {
    for (int index : {0, 5}) {
        SCOPED_TRACE(index);
        Engine engine;
        Prefs::setInt("mode_is", progress::kPoint);
        Prefs::setInt("selected_point_level_is", index);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        engine.step(1.0 / 60.0);
        auto* gm = engine.activeScene()->findPath("GameManager")->getComponent<GameManager>();
        ASSERT_GT(gm->Levels_Point.size(), 5u);
        Object* found = engine.activeScene()->find("PointBasedLevel");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, gm->Levels_Point[static_cast<size_t>(index)].get());
    }
}

}  // namespace

namespace {

// One part of a gun's look: where it sits in the gun, its shape and colour.
struct GunPart {
    std::string path;
    PrimitiveShape shape;
    glm::vec4 colour;
    glm::vec3 position, scale;
    // Position and scale come out of matrix products and divisions, so they may differ by less
    // than 1e-4 per axis; path, shape and colour must match exactly. Rotation is not part of the
    // comparison.
    bool operator==(const GunPart& o) const {
        return path == o.path && shape == o.shape && colour == o.colour && glm::all(glm::epsilonEqual(position, o.position, 1e-4f)) &&
               glm::all(glm::epsilonEqual(scale, o.scale, 1e-4f));
    }
};

// The gun's parts relative to the gun itself, whatever size it is shown at.
std::vector<GunPart> gunParts(Object& gun) {
    // The parts keep the order in which the renderers are found, and two guns compare equal only
    // with the same parts in the same order.
    std::vector<GunPart> out;
    const glm::mat4 toGun = gun.transform().worldToLocal();
    const glm::vec3 size = gun.transform().lossyScale();
    for (MeshRenderer* mr : gun.getComponentsInChildren<MeshRenderer>(true)) {
        std::string path;
        // Walks up from the part and stops at the gun, leaving the gun's own name out. A Barrel
        // under a Body gives "/Body/Barrel", and a renderer on the gun itself gives an empty path.
        for (Object* o = &mr->object(); o && o != &gun; o = o->parent()) path = "/" + o->name() + path;
        const glm::vec3 at = glm::vec3(toGun * glm::vec4(mr->transform().position(), 1.0f));
        // Dividing by the gun's scale takes out the size it is shown at: a part of scale 0.4 on a
        // gun of scale 2 and one of 0.1 on a gun of scale 0.5 both give 0.2. No axis of the gun's
        // scale may be zero.
        out.push_back({path, mr->shape, mr->material.color, at, mr->transform().lossyScale() / size});
    }
    return out;
}

// A gun bought in the robot gun shop is the gun the robot holds: every robot
// carries one of each, each the shop's model at the robot's size.
TEST(GamePlayRobotGuns, EveryRobotHoldsEachShopGunAsTheShopShowsIt) {
    Engine engine;
    ASSERT_TRUE(engine.loadScene("SelectionPreview"));
    std::vector<std::vector<GunPart>> shop;
    // Numbers run from 0 until one is missing, so a gap among the first six ends the search early
    // and fails the count below.
    for (int i = 0;; ++i) {
        Object* gun = engine.activeScene()->findPath("RobotGunStage/Turntable/Gun" + std::to_string(i));
        if (!gun) break;
        // Held as plain values, so the list stays good after the next scene replaces this one.
        shop.push_back(gunParts(*gun));
    }
    ASSERT_EQ(shop.size(), 6u);

    Prefs::setInt("mode_is", progress::kCareer);
    ASSERT_TRUE(engine.loadScene("GamePlay"));
    engine.step(1.0 / 60.0);  // the level's start, skins painted
    for (const char* robot : {"Player1Obj", "Player2Obj"}) {
        Object* holder = engine.activeScene()->findPath(robot);
        ASSERT_NE(holder, nullptr);
        const auto* guns = holder->getComponent<kits::WeaponSwitch>();
        ASSERT_NE(guns, nullptr);
        ASSERT_EQ(guns->weapons.size(), shop.size()) << robot;
        for (size_t i = 0; i < shop.size(); ++i) {
            SCOPED_TRACE(std::string(robot) + " gun " + std::to_string(i));
            Object* gun = guns->weapons[i].get();
            ASSERT_NE(gun, nullptr);
            EXPECT_EQ(gun->name(), "Gun" + std::to_string(i));
            EXPECT_TRUE(gunParts(*gun) == shop[i]);
            EXPECT_LT(gun->transform().lossyScale().x, 1.0f) << "held smaller than the turntable shows it";
            EXPECT_NE(gun->findChild("Muzzle"), nullptr);
            EXPECT_NE(gun->getComponent<kits::ShooterGun>(), nullptr);
        }
    }
}

// The gun the player chose is the one the gun button draws, and its rounds
// hurt what lies under the crosshair by the gun's own figure.
TEST(GamePlayRobotGuns, TheChosenGunIsDrawnAndHurtsWhatItHits) {
    for (int chosen : {4, 5}) {
        SCOPED_TRACE("gun " + std::to_string(chosen));
        Engine engine;
        Prefs::setInt("mode_is", progress::kCareer);
        Prefs::setInt("CurrentLevel", 2);
        Prefs::setInt("currentRobotGun", chosen);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        engine.step(1.0 / 60.0);
        auto* gm = engine.activeScene()->findPath("GameManager")->getComponent<GameManager>();
        // The mission dialog is closed first; one call of SwitchGun must then bring out the chosen
        // gun.
        gm->DeactiveMissionDialog();
        gm->SwitchGun();
        const auto* guns = gm->Player1Obj->getComponent<kits::WeaponSwitch>();
        ASSERT_NE(guns->currentWeapon(), nullptr);
        EXPECT_EQ(guns->currentWeapon()->name(), "Gun" + std::to_string(chosen));
        auto* gun = guns->currentWeapon()->getComponent<kits::ShooterGun>();
        ASSERT_NE(gun, nullptr);
        engine.step(1.0 / 60.0);

        // A crate right under the crosshair.
        const Transform& eye = gun->aim->transform();
        Object& crate = engine.activeScene()->createObject("Crate");
        crate.transform().setPosition(eye.position() + eye.forward() * 6.0f);
        crate.addComponent<BoxCollider>().size = glm::vec3(2.0f);
        auto& receiver = crate.addComponent<DamageManager>();
        receiver.HP = 100000.0f;
        // Held for 0.5 seconds and stepped 30 times a sixtieth, the same half second.
        engine.input().holdButton("Fire1", 0.5);
        for (int i = 0; i < 30; ++i) engine.step(1.0 / 60.0);
        ASSERT_GT(gun->shotsFired, 0);
        EXPECT_EQ(gun->lastHit.get(), &crate);
        // Every shot counted must have landed once: at a damage of 20, five shots would have to
        // leave 99900. A miss or a double hit breaks the sum.
        EXPECT_FLOAT_EQ(receiver.HP, 100000.0f - gun->damage * static_cast<float>(gun->shotsFired));
        EXPECT_FLOAT_EQ(gun->damage, CombatTuning::get().robotGuns[static_cast<size_t>(chosen)].damage);
    }
    Prefs::setInt("currentRobotGun", 0);
    Prefs::setInt("CurrentLevel", 0);
}


// Where the crosshair sits is where the robot's shots land: an enemy down the
// street, 20 to 40 m ahead of a robot facing it, is hit, not the road a few
// metres in front.
TEST(GamePlayRobotGuns, ShotsReachAnEnemyDownTheStreet) {
    for (float range : {20.0f, 30.0f, 40.0f}) {
        SCOPED_TRACE("enemy " + std::to_string(range) + " m ahead");
        Engine engine;
        Prefs::setInt("mode_is", progress::kCareer);
        Prefs::setInt("CurrentLevel", 10);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        engine.step(1.0 / 60.0);
        Scene& scene = *engine.activeScene();
        auto* gm = scene.findPath("GameManager")->getComponent<GameManager>();
        gm->DeactiveMissionDialog();
        AIControll* controll = AIControll::manager.get();
        ASSERT_NE(controll, nullptr);
        ASSERT_FALSE(controll->enemyTemplates.empty());

        // The robot stands on the open road at the town's edge, facing along it.
        Object& robot = *gm->Player1Obj;
        // 20 m beyond the town's edge on the negative z side, at the robot's own height so that it
        // is neither sunk nor lifted.
        const glm::vec3 at{0.0f, robot.transform().position().y, -content::CityPlan::halfExtent() - 20.0f};
        robot.transform().setPositionAndRotation(at, quatFromEuler({0.0f, 90.0f, 0.0f}));
        const glm::vec3 ahead = robot.transform().forward();
        // Placed along the robot's forward direction as read after the turn, and turned by 270
        // degrees, opposite to the robot's 90, so the two face each other.
        Object& enemy = scene.spawn(*controll->enemyTemplates[0], glm::vec3(at.x, 0.0f, at.z) + ahead * range,
                                    quatFromEuler({0.0f, 270.0f, 0.0f}));
        auto* receiver = enemy.getComponent<DamageManager>();
        ASSERT_NE(receiver, nullptr);
        receiver->HP = 100000.0f;
        // The robot has jumped to a new place, so a third-person camera is reset before the aim is
        // used.
        if (auto* cam = gm->robotPlayerCamera->getComponentInChildren<kits::ThirdPersonCamera>(true)) cam->reset();
        gm->SwitchGun();
        engine.step(1.0 / 60.0);
        auto* gun = robot.getComponent<kits::WeaponSwitch>()->currentWeapon()->getComponent<kits::ShooterGun>();
        ASSERT_NE(gun, nullptr);

        engine.input().holdButton("Fire1", 0.5);
        for (int i = 0; i < 30; ++i) engine.step(1.0 / 60.0);
        ASSERT_GT(gun->shotsFired, 0);
        ASSERT_TRUE(gun->lastHit);
        // A shot may strike a collider on a child of the enemy, which counts as hitting the enemy.
        EXPECT_TRUE(gun->lastHit.get() == &enemy || gun->lastHit->isChildOf(enemy)) << gun->lastHit->name();
        EXPECT_LT(receiver->HP, 100000.0f);
    }
    Prefs::setInt("CurrentLevel", 0);
}

}  // namespace
