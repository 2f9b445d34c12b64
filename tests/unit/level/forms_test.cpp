/*
 * Takes the player through the changes between robot, car, flying car, helicopter and dragon on a
 * GameManager wired to plain objects, and checks which form, camera and HUD are live at set
 * moments. start loads a new level, reach brings the manager into a form by its own changes and
 * waits, and stateOf takes a snapshot to compare before and after a call. Delays are bracketed
 * from both sides by stepping frames at sixty a second. Later tests cover what surrounds the
 * changes, such as guns, vehicle sounds, wheels, camera shake and damage, some of them in a small
 * scene of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/damage/damage_manager.h"
#include "kits/aircraft/aircraft.h"
#include "kits/car/car_camera.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/weapon_switch.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/player_change.h"
#include "level/rotateme.h"
#include "level/shake_object.h"
#include "level/timer.h"
#include "level/vehicle_audio_off.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "support/engine_fixture.h"
#include "vehicles/plane_controller.h"

using namespace platform;

namespace {

// A level manager in a career level with every form, camera and HUD root
// the changes hand over between, as plain objects.
class FormsTest : public mdtest::EngineTest {
protected:
    // Mode and level are written before the load, but the selected skin is not, so a test that
    // wants another skin sets it before calling this. Each call loads under a new name and returns
    // the current instance; take a new reference after every call instead of keeping the one from
    // an earlier load.
    GameManager& start() {
        Prefs::setInt("mode_is", progress::kCareer);
        Prefs::setInt("CurrentLevel", 0);
        load([this](Scene& s) { build(s); }, "Forms" + std::to_string(m_loads++));
        frames(1);
        return *GameManager::instance;
    }

    void build(Scene& s) {
        Object& manager = s.createObject("GameManager");
        auto& gm = manager.addComponent<GameManager>();
        manager.addComponent<Timer>();
        manager.addComponent<AudioSource>();
        // Objects made here begin inactive unless asked otherwise, so a HUD or camera that shows
        // later has been switched on by the code under test.
        auto plain = [&](const char* name, bool active = false) {
            Object& o = s.createObject(name);
            o.setActive(active);
            return Ref<Object>(&o);
        };
        Object& robot = s.createObject("Robot");
        // The order of these names matters: child(1) below is Guns, which holds the three weapons,
        // and child(2) is WinMark, which starts hidden.
        for (const char* child : {"Looks", "Guns", "WinMark", "PartA", "PartB"}) s.createObject(child, &robot);
        robot.child(2)->setActive(false);
        robot.addComponent<kits::CharacterMotor>();
        auto& guns = robot.addComponent<kits::WeaponSwitch>();
        for (int i = 0; i < 3; ++i) guns.weapons.emplace_back(&s.createObject("Gun", robot.child(1)));
        gm.robotPlayer = Ref<Object>(&robot);
        Object& burst = s.createObject("Burst", &robot);
        burst.addComponent<ParticleSystem>().playOnAwake = false;
        gm.hidingParticle = Ref<Object>(&burst);
        gm.robotPlayerCamera = plain("RobotCamera");
        gm.robotPlayerCanvas = plain("RobotCanvas");
        // Each pass adds one entry to vehiclePlayer and one to transformations, so the same index
        // picks a car and its model. The skin number is that index. Only the first model is called
        // Model, which lets a test find it by name.
        for (int i = 0; i < 3; ++i) {
            Object& car = s.createObject("Car" + std::to_string(i));
            s.createObject("Frame", &car);
            s.createObject("Wings", car.child(0)).setActive(false);
            car.addComponent<BoxCollider>().size = {2.0f, 1.0f, 4.0f};
            car.addComponent<Rigidbody>();
            car.addComponent<PlayerChange>();
            car.addComponent<kits::AircraftController>().setEnabled(false);
            car.addComponent<PlaneController>().setEnabled(false);
            car.setActive(false);
            gm.vehiclePlayer.emplace_back(&car);
            gm.transformations.push_back(plain(i == 0 ? "Model" : "OtherModel"));
        }
        Object& carCamera = s.createObject("CarCamera");
        gm.car_camera = Ref<kits::CarCamera>(&carCamera.addComponent<kits::CarCamera>());
        carCamera.setActive(false);
        gm.vehiclePlayerCamera = Ref<Object>(&carCamera);
        gm.vehiclePlayerCanvas = plain("CarCanvas");
        gm.flyingCarCanvas = plain("FlyingCarCanvas");
        // The slider is a child of the flying canvas, so that canvas must have been made before
        // this line.
        Object& throttle = s.createObject("Throttle", gm.flyingCarCanvas.get());
        gm.trottle_slider = Ref<Slider>(&throttle.addComponent<Slider>());
        gm.heliPlayer = plain("Heli");
        gm.heliObjects = plain("HeliObjects");
        gm.heliCam = plain("HeliCamera");
        gm.heliCanvas = plain("HeliCanvas");
        gm.dragonPlayer = plain("Dragon");
        gm.dragonObjects = plain("DragonObjects");
        // The helicopter has its camera in heliCam, while the dragon's is set up only as a Camera
        // component below DragonObjects.
        s.createObject("DragonCamera", gm.dragonObjects.get()).addComponent<Camera>();
        gm.dragonCanvas = plain("DragonCanvas");
        gm.Crosshair_obj = plain("Crosshair");
        gm.ShootBtn = plain("Shoot");
        Object& level = s.createObject("Level");
        auto& stats = level.addComponent<LevelStats>();
        stats.time_ = 600.0f;
        stats.spawnPoints.emplace_back(&s.createObject("Spawn", &level));
        Object& goal = s.createObject("Objective", &level);
        goal.setActive(false);
        stats.objectives.emplace_back(&goal);
        level.setActive(false);
        gm.Levels.emplace_back(&level);
    }

    // Adding a half rounds to the nearest frame instead of cutting down. A wait of 2.55 - 2.45 may
    // come out slightly under 0.1 s, and would give five frames instead of six without it.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    Object* find(const char* name) { return scene().findPath(name); }
    // The name must exist in the scene, since the result is used without a check. An object that
    // is itself active still counts as not shown when a parent is off.
    bool shown(const char* name) { return find(name)->activeInHierarchy(); }

    enum class Form { Robot, Car, FlyingCar, Heli, Dragon };
    // Takes the player into a form through its own change, waits included.
    void reach(GameManager& gm, Form form) {
        // Each wait runs a little past the change's last stage, so the next change is not refused
        // as coming too early. The flying car is reached through the car, 2.1 s and then 1.1 s,
        // and the robot needs nothing because start leaves the player in it.
        switch (form) {
            case Form::Robot: break;
            case Form::Car: gm.TransformToCar(); seconds(2.1); break;
            case Form::FlyingCar: reach(gm, Form::Car); gm.TransformToFlyingCar(); seconds(1.1); break;
            case Form::Heli: gm.transformToheli(); seconds(2.6); break;
            case Form::Dragon: gm.TransformToDragon(); seconds(1.6); break;
        }
    }

    // Snapshot for comparing forms. Helicopter and dragon have no flag here and are told apart by
    // the player object, while the flags separate car from flying car, which can share one object.
    // The pointer means something only within one load.
    struct FormState {
        Object* player;
        bool robot, car, flying;
        bool operator==(const FormState&) const = default;
    };
    static FormState stateOf(const GameManager& gm) {
        return {gm.activePlayer.get(), gm.robotPlayerActive, gm.vehiclePlayerActive, gm.flyingCarActive};
    }

private:
    int m_loads = 0;
};

using Change = void (GameManager::*)();
struct NamedChange {
    const char* name;
    Change change;
};
// Pairs each change with its name, so that loops can call it through the member pointer and
// failures can say which one ran. The names must match the allowed lists spelled out further down;
// a misspelt one would count as not allowed.
const std::vector<NamedChange> kChanges = {
    {"TransformToCar", &GameManager::TransformToCar},
    {"TransformToRobot", &GameManager::TransformToRobot},
    {"TransformToRobot_multiplayer_effect", &GameManager::TransformToRobot_multiplayer_effect},
    {"TransformToFlyingCar", &GameManager::TransformToFlyingCar},
    {"transformToheli", &GameManager::transformToheli},
    {"HeliToRobot", &GameManager::HeliToRobot},
    {"TransformToDragon", &GameManager::TransformToDragon},
    {"DragonToRobot", &GameManager::DragonToRobot},
};

TEST_F(FormsTest, TheCarHudComesTwoSecondsAfterTheTapAndTheRobotHudTwoAndAHalf) {
    GameManager& gm = start();
    gm.TransformToCar();
    EXPECT_FALSE(shown("RobotCanvas"));
    EXPECT_FALSE(shown("Robot"));
    // The player and camera swap about one second in, well before the HUD.
    seconds(1.05);
    EXPECT_EQ(gm.activePlayer.get(), find("Car0"));
    EXPECT_EQ(gm.activeCamera.get(), find("CarCamera"));
    EXPECT_FALSE(shown("Model"));
    // This makes 117 frames since the tap and the next wait makes 123, on either side of the 120
    // that are two seconds.
    seconds(0.9);
    EXPECT_FALSE(shown("CarCanvas"));
    seconds(0.1);
    EXPECT_TRUE(shown("CarCanvas"));

    gm.TransformToRobot();
    EXPECT_FALSE(shown("Car0"));
    EXPECT_FALSE(shown("CarCanvas"));
    seconds(1.05);
    EXPECT_EQ(gm.activePlayer.get(), find("Robot"));
    EXPECT_TRUE(shown("Robot"));
    // 63 and 84 frames make 147, and the next six make 153, around the 150 of two and a half
    // seconds.
    seconds(1.4);
    EXPECT_FALSE(shown("RobotCanvas"));
    seconds(0.1);
    EXPECT_TRUE(shown("RobotCanvas"));
}

TEST_F(FormsTest, TheSkinPicksTheCarItsModelAndItsSiren) {
    struct Case {
        int skin;
        float raised;
    };
    // Raised is how far above the robot the car is placed: with the robot at y = 1, skins 0 and 1
    // give y = 2 and skin 2 gives y = 4.
    for (const Case& c : std::vector<Case>{{0, 1.0f}, {1, 1.0f}, {2, 3.0f}}) {
        SCOPED_TRACE(c.skin);
        Prefs::setInt("player_1_selected_skin_is", c.skin);
        GameManager& gm = start();
        auto& siren = scene().createObject("Siren").addComponent<AudioSource>();
        gm.siren_audio_source = Ref<AudioSource>(&siren);
        gm.sirens_sound = {"siren0", "siren1", "siren2"};
        gm.robotPlayer->transform().setPosition({4.0f, 1.0f, -2.0f});
        gm.TransformToCar();
        // Checked before any time passes: the model, the siren clip and the car's position are all
        // set within the call, while the car becomes the player only after the wait.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gm.transformations[static_cast<size_t>(i)]->activeSelf(), i == c.skin) << "model " << i;
        EXPECT_EQ(siren.clip, "siren" + std::to_string(c.skin));
        Object& car = *gm.vehiclePlayer[static_cast<size_t>(c.skin)];
        EXPECT_EQ(car.transform().position(), glm::vec3(4.0f, 1.0f + c.raised, -2.0f));
        seconds(1.05);
        EXPECT_EQ(gm.activePlayer.get(), &car);
        EXPECT_TRUE(car.activeSelf());
    }
}

TEST_F(FormsTest, ASkinWithNoCarKeepsTheRobot) {
    // The cars have indices 0 to 2, so 7 lies past the list. The change has to be given up with
    // the robot and its HUD still in place, and a log line tells why.
    Prefs::setInt("player_1_selected_skin_is", 7);
    GameManager& gm = start();
    gm.TransformToCar();
    seconds(2.5);
    EXPECT_TRUE(gm.robotPlayerActive);
    EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
    EXPECT_TRUE(shown("RobotCanvas"));
    const std::vector<std::string> lines = Log::recent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no car for skin 7") != std::string::npos; }));
}

// Each change runs only from the forms its button belongs to.
TEST_F(FormsTest, AChangeRunsOnlyFromItsOwnForms) {
    struct Case {
        Form from;
        std::vector<const char*> allowed;
    };
    const std::vector<Case> cases = {
        {Form::Robot, {"TransformToCar", "transformToheli", "TransformToDragon"}},
        {Form::Car, {"TransformToRobot", "TransformToRobot_multiplayer_effect", "TransformToFlyingCar"}},
        {Form::FlyingCar, {"TransformToCar", "TransformToRobot"}},
        {Form::Heli, {"HeliToRobot"}},
        {Form::Dragon, {"DragonToRobot"}},
    };
    for (const Case& c : cases) {
        for (const NamedChange& change : kChanges) {
            const bool allowed = std::find_if(c.allowed.begin(), c.allowed.end(), [&](const char* n) {
                                     return std::string(n) == change.name;
                                 }) != c.allowed.end();
            SCOPED_TRACE(std::string(change.name) + " from form " + std::to_string(static_cast<int>(c.from)));
            // Every pair of form and change gets its own level, since a change that ran would
            // leave the next one starting from the wrong form.
            GameManager& gm = start();
            reach(gm, c.from);
            const FormState before = stateOf(gm);
            (gm.*change.change)();
            // Three seconds outlast the longest staged change, so a late switch is caught as well.
            seconds(3.0);
            // Works in both directions: an allowed change must alter the snapshot and a refused
            // one must leave it equal. From flying car to car it is the flags that differ.
            EXPECT_EQ(stateOf(gm) == before, !allowed);
        }
    }
}

// A second change during a staged show does nothing: one form, one camera
// and one HUD come out of it.
TEST_F(FormsTest, NoChangeStartsWhileAnotherWaits) {
    const std::vector<std::pair<Form, Change>> starts = {
        {Form::Robot, &GameManager::TransformToCar},
        {Form::Car, &GameManager::TransformToRobot},
        {Form::Car, &GameManager::TransformToFlyingCar},
        {Form::FlyingCar, &GameManager::TransformToCar},
        {Form::Robot, &GameManager::transformToheli},
        {Form::Robot, &GameManager::TransformToDragon},
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i));
        GameManager& gm = start();
        reach(gm, starts[i].first);
        (gm.*starts[i].second)();
        // One frame lets the change get under way, so the snapshot holds what it sets at the start
        // and not the form before it.
        frames(1);
        const FormState during = stateOf(gm);
        // All eight are tried, including the one already running, and none may alter the snapshot.
        for (const NamedChange& change : kChanges) (gm.*change.change)();
        EXPECT_TRUE(stateOf(gm) == during);
        seconds(3.0);
        int canvases = 0;
        for (const char* c : {"RobotCanvas", "CarCanvas", "FlyingCarCanvas", "HeliCanvas", "DragonCanvas"})
            canvases += shown(c) ? 1 : 0;
        // Counting all five HUDs catches both an overlap and a player left with none.
        EXPECT_EQ(canvases, 1);
        ASSERT_TRUE(gm.activePlayer);
        EXPECT_TRUE(gm.activePlayer->activeInHierarchy());
        EXPECT_TRUE(gm.activeCamera && gm.activeCamera->activeInHierarchy());
    }
}

TEST_F(FormsTest, FlyingEnemiesComeWithTheFlyingFormsAndGoOnlyWithTheCar) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> route;
        double before, after;  // seconds after the route at which the flag is still off, and on
    };
    const std::vector<Case> cases = {
        {"helicopter", [](GameManager& gm) { gm.transformToheli(); }, 2.45, 2.55},
        {"dragon", [](GameManager& gm) { gm.TransformToDragon(); }, 1.45, 1.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = start();
        c.route(gm);
        seconds(c.before);
        EXPECT_FALSE(gm.spawnFlying);
        // Goes from 2.45 to 2.55 s for the helicopter and from 1.45 to 1.55 s for the dragon, six
        // frames around the moment the flag comes on.
        seconds(c.after - c.before);
        EXPECT_TRUE(gm.spawnFlying);
    }
    GameManager& gm = start();
    reach(gm, Form::Heli);
    gm.HeliToRobot();
    EXPECT_TRUE(gm.spawnFlying);
    // No time passes after HeliToRobot, so that change must leave nothing pending that would hold
    // this one off. The flag survives the return to the robot and is cleared by the car at once.
    gm.TransformToCar();
    EXPECT_FALSE(gm.spawnFlying);
    seconds(2.1);
    gm.TransformToFlyingCar();
    // Unlike the helicopter and the dragon, the flying car raises the flag within the call.
    EXPECT_TRUE(gm.spawnFlying);
    seconds(1.1);
    EXPECT_FLOAT_EQ(gm.trottle_slider->value, 0.25f);
    gm.TransformToCar();
    EXPECT_FALSE(gm.spawnFlying);
}

TEST_F(FormsTest, TheBurstLeavesTheRobotAndComesBackWithTheHelicopter) {
    GameManager& gm = start();
    gm.transformToheli();
    // The burst was built below the robot, where hiding the robot would switch it off too. It has
    // to be out of there to keep playing through the change.
    EXPECT_EQ(find("Burst"), gm.hidingParticle.get());
    EXPECT_TRUE(gm.hidingParticle->getComponent<ParticleSystem>()->isPlaying());
    seconds(2.55);
    // By now the burst is a child of the robot again, ready for the next change to take it out.
    EXPECT_EQ(gm.hidingParticle->parent(), gm.robotPlayer.get());
    EXPECT_EQ(gm.activeCamera.get(), find("HeliCamera"));
    EXPECT_EQ(gm.activeCanvas.get(), find("HeliCanvas"));
}

// Only a building lands the flying car, and only a flying one.
TEST_F(FormsTest, AFlyingCarThatTouchesABuildingLandsAsACar) {
    struct Case {
        const char* tag;
        Form form;
        bool lands;
    };
    const std::vector<Case> cases = {
        {"Buildings", Form::FlyingCar, true},
        {"Untagged", Form::FlyingCar, false},
        {"Buildings", Form::Car, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.form == Form::Car ? " car" : " flying car"));
        GameManager& gm = start();
        reach(gm, c.form);
        Object& car = *gm.activePlayer;
        // The block's top is at y = 1 and the car is 1 m high, so it falls from 3 and comes to
        // rest near 1.5. A height below 2 afterwards proves contact, without which the two cases
        // that must not land would pass for nothing.
        car.transform().setPosition({0.0f, 3.0f, 0.0f});
        car.getComponent<Rigidbody>()->useGravity = true;
        Object& block = scene().createObject("Block");
        block.setTag(c.tag);
        block.transform().setPosition({0.0f, 0.0f, 0.0f});
        block.addComponent<BoxCollider>().size = {10.0f, 2.0f, 10.0f};
        seconds(1.5);
        EXPECT_LT(car.transform().position().y, 2.0f);
        EXPECT_EQ(gm.flyingCarActive, c.form == Form::FlyingCar && !c.lands);
        EXPECT_TRUE(gm.vehiclePlayerActive == (c.form == Form::Car || c.lands));
    }
}

// The flying car lands on the building it touches: the flying HUD goes at
// once and the car HUD comes three quarters of a second after the touch.
TEST_F(FormsTest, LandingOnABuildingBringsTheCarHudThreeQuartersOfASecondLater) {
    GameManager& gm = start();
    reach(gm, Form::FlyingCar);
    Object& car = *gm.activePlayer;
    car.transform().setPosition({0.0f, 3.0f, 0.0f});
    car.getComponent<Rigidbody>()->useGravity = true;
    Object& block = scene().createObject("Block");
    block.setTag("Buildings");
    block.addComponent<BoxCollider>().size = {10.0f, 2.0f, 10.0f};
    int falling = 0;
    while (gm.flyingCarActive && falling++ < 120) frames(1);
    ASSERT_FALSE(gm.flyingCarActive) << "never touched the building";
    EXPECT_FALSE(shown("FlyingCarCanvas"));
    EXPECT_FALSE(shown("CarCanvas"));
    // 42 frames after the touch, then 48 after the next wait, around the 45 that make three
    // quarters of a second.
    seconds(0.7);
    EXPECT_FALSE(shown("CarCanvas"));
    seconds(0.1);
    EXPECT_TRUE(shown("CarCanvas"));
    EXPECT_FALSE(shown("FlyingCarCanvas"));
    EXPECT_EQ(gm.activeCanvas.get(), find("CarCanvas"));
}

// Back from the car the robot shows its crosshair only if it still holds a gun.
TEST_F(FormsTest, TheRobotComesBackWithItsCrosshairOnlyWhileItHoldsAGun) {
    for (const bool holding : {true, false}) {
        SCOPED_TRACE(holding ? "holding a gun" : "empty-handed");
        GameManager& gm = start();
        reach(gm, Form::Car);
        // Set while the robot is away as a car, so the change back has to read what it holds on
        // its return and not what it held on leaving.
        gm.robotPlayer->getComponent<kits::CharacterMotor>()->setEquipped(holding);
        gm.TransformToRobot();
        seconds(1.05);
        EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
        EXPECT_EQ(shown("Crosshair"), holding);
        // Looks again once the HUD is back, because showing the canvas must not bring the
        // crosshair with it for an empty-handed robot.
        seconds(1.5);
        EXPECT_TRUE(shown("RobotCanvas"));
        EXPECT_EQ(shown("Crosshair"), holding);
    }
}

TEST_F(FormsTest, ThrottlePullsTheFlyingCameraBackAndBringsItHome) {
    GameManager& gm = start();
    reach(gm, Form::FlyingCar);
    kits::CarCamera& cam = *gm.car_camera;
    // Set before the first throttle call, which takes this distance as the default to return to.
    cam.distance = 22.85f;
    gm.trottle_slider->value = 0.8f;
    gm.ThrottleInput(gm.trottle_slider);
    EXPECT_FLOAT_EQ(gm.default_camera_distance, 22.85f);
    EXPECT_NEAR(cam.distance, 22.95f, 1e-4);
    gm.ThrottleInput(gm.trottle_slider);
    EXPECT_NEAR(cam.distance, 23.05f, 1e-4);
    // Each call moves the camera by 0.1, from 22.85 to 22.95 and 23.05. The third leaves it there,
    // 0.2 beyond the default.
    gm.ThrottleInput(gm.trottle_slider);
    EXPECT_NEAR(cam.distance, 23.05f, 1e-4);
    EXPECT_FLOAT_EQ(gm.activePlayer->getComponent<PlaneController>()->forwardInput, 0.8f);
    gm.trottle_slider->value = 0.3f;
    // Two calls bring the camera home in steps of 0.1; the other three show that it does not go
    // past the default.
    for (int i = 0; i < 5; ++i) gm.ThrottleInput(gm.trottle_slider);
    EXPECT_NEAR(cam.distance, 22.85f, 1e-4);
    gm.TransformToCar();
    seconds(1.0);
    // In the car form the throttle is ignored, so the plane still holds 0.3 from the last flying
    // call and not 0.6.
    gm.ThrottleInput_2(0.6f);
    EXPECT_FLOAT_EQ(gm.activePlayer->getComponent<PlaneController>()->forwardInput, 0.3f);
}

TEST_F(FormsTest, TheGunCycleFollowsTheUnlockedGuns) {
    struct Case {
        int unlocked;
        std::vector<int> cycle;  // currentWeapon after each press
    };
    // The first press selects gun 0, not gun 1. The number unlocked is the last index of the
    // cycle, but never below 1: with 2 the presses give 0, 1, 2, 0, while 0 and 1 both alternate
    // between the first two guns.
    const std::vector<Case> cases = {{0, {0, 1, 0, 1}}, {2, {0, 1, 2, 0}}, {1, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        GameManager& gm = start();
        gm.unlockedWepaons = c.unlocked;
        std::vector<int> seen;
        for (size_t i = 0; i < c.cycle.size(); ++i) {
            gm.SwitchGun();
            seen.push_back(gm.currentWeapon);
        }
        EXPECT_EQ(seen, c.cycle);
        EXPECT_TRUE(gm.gun_is_activated);
        EXPECT_TRUE(shown("Crosshair"));
        EXPECT_TRUE(shown("Shoot"));
    }
}

TEST_F(FormsTest, TheVehicleSoundsKeepTwentyFiveAndSwitchTogether) {
    load([](Scene& s) { s.createObject("Holder").addComponent<vehicle_audio_off>(); });
    auto& holder = *scene().findFirst<vehicle_audio_off>(true);
    ASSERT_EQ(holder.objs.size(), 25u);
    std::vector<Object*> sounds;
    // One more than the 25 slots. The last object is turned away without an error and the list
    // does not grow, so switching the rest off leaves it on.
    for (int i = 0; i < 26; ++i) {
        sounds.push_back(&scene().createObject("Sound" + std::to_string(i)));
        holder.get_all_audiosources(Ref<Object>(sounds.back()));
    }
    EXPECT_EQ(holder.objs.size(), 25u);
    holder.off_all_audio_sources();
    for (int i = 0; i < 25; ++i) EXPECT_FALSE(sounds[static_cast<size_t>(i)]->activeSelf());
    EXPECT_TRUE(sounds[25]->activeSelf());
    holder.on_all_audio_sources();
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(sounds[static_cast<size_t>(i)]->activeSelf());

    // A registered object destroyed since (a ride, a traffic car) is skipped
    // and its slot taken by the next registration.
    scene().destroy(*sounds[3]);
    frames(1);
    // Both loops run while slot 3 refers to a destroyed object and have to pass over it.
    holder.off_all_audio_sources();
    holder.on_all_audio_sources();
    Object& late = scene().createObject("Late");
    holder.get_all_audiosources(Ref<Object>(&late));
    EXPECT_EQ(holder.objs[3].get(), &late);
    holder.off_all_audio_sources();
    EXPECT_FALSE(late.activeSelf());
    EXPECT_TRUE(sounds[25]->activeSelf());
}

TEST_F(FormsTest, RoadWheelsComeBackASecondAfterLanding) {
    load([](Scene& s) {
        auto& w = s.createObject("Car").addComponent<rotateme>();
        // Going through pointers to the eight fields gives each its own wheel object, so road and
        // flying wheels can be told apart.
        for (Ref<Object>* t : {&w.tyre1, &w.tyre2, &w.tyre3, &w.tyre4, &w.flyTyre1, &w.flyTyre2, &w.flyTyre3,
                               &w.flyTyre4})
            *t = Ref<Object>(&s.createObject("Wheel"));
    });
    auto& w = *scene().findFirst<rotateme>(true);
    w.StartFlying();
    EXPECT_FALSE(w.tyre1->activeSelf());
    EXPECT_TRUE(w.flyTyre4->activeSelf());
    w.stopFlying();
    EXPECT_FALSE(w.flyTyre1->activeSelf());
    // The flying wheels go at once and the road wheels wait: 54 frames here and 66 after the next
    // step, around the 60 of one second. In between neither set shows.
    seconds(0.9);
    EXPECT_FALSE(w.tyre3->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(w.tyre3->activeSelf());
    EXPECT_TRUE(w.tyre4->activeSelf());

    // Taking off again before the road wheels are back keeps them away.
    w.StartFlying();
    w.stopFlying();
    seconds(0.5);
    w.StartFlying();
    // One and a half seconds after stopFlying, well past the moment its road wheels were due, so
    // the second take-off must have called off that return.
    seconds(1.0);
    for (const Ref<Object>* t : {&w.tyre1, &w.tyre2, &w.tyre3, &w.tyre4}) EXPECT_FALSE((*t)->activeSelf());
    for (const Ref<Object>* t : {&w.flyTyre1, &w.flyTyre2, &w.flyTyre3, &w.flyTyre4}) EXPECT_TRUE((*t)->activeSelf());
}

// Every jolt is measured from where the shake found the camera, a shake
// called again mid-way keeps that place, and the end puts the camera back.
TEST_F(FormsTest, AShakeJoltsAroundItsRestAndEndsWhereItStarted) {
    load([](Scene& s) { s.createObject("Camera").addComponent<ShakeObject>(); });
    auto& shake = *scene().findFirst<ShakeObject>(true);
    Transform& t = shake.object().transform();
    const glm::vec3 rest{2.0f, 1.5f, -4.0f};
    t.setLocalPosition(rest);
    // With no shake asked for, the component must leave the camera where it is.
    frames(5);
    EXPECT_EQ(t.localPosition(), rest);
    shake.ShakeCamera(0.5f, 0.25f);
    glm::vec3 last = t.localPosition();
    int moves = 0;
    for (int i = 0; i < 40; ++i) {
        // The camera is most likely off its rest here. Taking this place as the new rest would let
        // later jolts pass the 0.5 limit and end the shake somewhere else.
        if (i == 10) shake.ShakeCamera(0.5f, 0.25f);
        frames(1);
        const glm::vec3 now = t.localPosition();
        // Only x and y are jolted, within a radius of 0.5 around the rest; the small extra allows
        // for rounding. Depth stays as it was.
        EXPECT_LE(glm::length(glm::vec2(now - rest)), 0.5f + 1e-4f) << "frame " << i;
        EXPECT_FLOAT_EQ(now.z, rest.z);
        moves += now != last ? 1 : 0;
        last = now;
    }
    // Ten frames, then a quarter second more of 60 frames a second, and the
    // frame that settles it.
    EXPECT_GE(moves, 24);
    EXPECT_LE(moves, 27);
    EXPECT_EQ(t.localPosition(), rest);
    frames(10);
    EXPECT_EQ(t.localPosition(), rest);

    // A camera switched off mid-shake comes back at rest.
    shake.ShakeCamera(0.5f, 5.0f);
    frames(3);
    shake.object().setActive(false);
    EXPECT_EQ(t.localPosition(), rest);
}

TEST_F(FormsTest, ThePlayersReceiverPassesHitsOnAndRevivesAtFiveHundred) {
    GameManager& gm = start();
    auto& receiver = gm.robotPlayer->addComponent<DamageManager>();
    gm.robotPlayer->setTag("Player");
    Object& other = scene().createObject("Crate");
    auto& crateReceiver = other.addComponent<DamageManager>();
    frames(1);
    EXPECT_FLOAT_EQ(receiver.HP, GameManager::kMaxHealth);
    // The player's receiver hands the hit to the manager: playerHealth drops by 120 while the
    // receiver's own HP stays full.
    receiver.ApplyDamage({120, {}});
    EXPECT_FLOAT_EQ(gm.playerHealth, GameManager::kMaxHealth - 120.0f);
    EXPECT_FLOAT_EQ(receiver.HP, GameManager::kMaxHealth);
    // A receiver on an object without the Player tag must leave the player's health alone.
    crateReceiver.ApplyDamage({50, {}});
    EXPECT_FLOAT_EQ(gm.playerHealth, GameManager::kMaxHealth - 120.0f);
    // The same hit sent as a message, answered by one receiver. The player has now lost 120 + 30 =
    // 150, with the crate's 50 left out.
    EXPECT_EQ(gm.robotPlayer->sendMessage("ApplyDamage", Value::any(DamagePackage{30, {}})), 1);
    EXPECT_FLOAT_EQ(gm.playerHealth, GameManager::kMaxHealth - 150.0f);
    receiver.is_dead = true;
    receiver.HP = 3.0f;
    // Reviving sets the receiver and the manager to the same 500, whatever was left before, and
    // clears the death flag.
    receiver.ReviveThePlayer();
    EXPECT_FLOAT_EQ(receiver.HP, 500.0f);
    EXPECT_FLOAT_EQ(gm.playerHealth, 500.0f);
    EXPECT_FALSE(receiver.is_dead);
}

}  // namespace
