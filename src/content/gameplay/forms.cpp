// The player's forms. Every form carries a damage receiver that hands hits to
// the level manager; the looks are the renderer's models or figures of
// primitives, grouped under children whose indices the form changes rely on.
#include "content/gameplay/forms.h"

#include <cmath>
#include <glm/vec4.hpp>
#include <string>

#include "combat/damage/damage_counter.h"
#include "combat/damage/damage_manager.h"
#include "content/gameplay/draw_gun_on_fire.h"
#include "content/gameplay/driver_seat.h"
#include "content/gameplay/enemies.h"
#include "content/gameplay/flight_forms.h"
#include "content/robot_gun_looks.h"
#include "content/skin_palette.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "kits/aircraft/aircraft.h"
#include "kits/car/car.h"
#include "kits/racing/race_manager.h"
#include "kits/shooter/shooter.h"
#include "level/game_manager.h"
#include "level/player_change.h"
#include "level/rotateme.h"
#include "kits/camera_filter/camera_earthquake.h"
#include "level/shake_object.h"
#include "content/gameplay/robot_powers.h"
#include "level/transform_to_robot.h"
#include "level/vehicle_audio_off.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"
#include "platform/render/components.h"
#include "platform/render/models.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "vehicles/cam_roate.h"
#include "vehicles/clear_view.h"
#include "vehicles/follow_target_camera.h"
#include "vehicles/ik_driver.h"

using namespace platform;
namespace ui = content::ui;
using content::part;
using content::pivot;

namespace {

constexpr glm::vec4 kRobotColour{0.75f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kCarColours[] = {{0.1f, 0.1f, 0.12f, 1.0f}, {0.2f, 0.35f, 0.85f, 1.0f}, {0.85f, 0.6f, 0.15f, 1.0f}};
constexpr glm::vec4 kArmourColour{0.8f, 0.8f, 0.85f, 1.0f};
constexpr glm::vec4 kGunColour{0.2f, 0.2f, 0.22f, 1.0f};
constexpr glm::vec4 kWingColour{0.85f, 0.85f, 0.9f, 1.0f};
constexpr glm::vec4 kPadColour{0.2f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kHeliColour{0.3f, 0.45f, 0.3f, 1.0f};
constexpr glm::vec4 kDragonColour{0.2f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 kDragonWingColour{0.55f, 0.2f, 0.15f, 1.0f};
constexpr glm::vec4 kCrosshairColour{1.0f, 1.0f, 1.0f, 0.8f};
constexpr int kHudText = 36;
constexpr glm::vec3 kCarHalf{0.9f, 0.45f, 2.0f};
constexpr float kWheelRadius = 0.35f;
constexpr float kHeldGunScale = 0.5f;  // the shop's gun models in the robot's hand
constexpr float kChangeSeconds = 2.0f;
// By this time the incoming model has reached full size; the rest of kChangeSeconds only holds the
// final pose.
constexpr float kModelSeconds = 1.0f;
constexpr int kSkins = 3;
// Animator state names indexed by skin. kToRobot holds the way back at the same index, so the two
// lists must keep the same order.
constexpr const char* kToCar[] = {"Robot2Limo", "RobotToBugati", "RobotToTruck"};
constexpr const char* kToRobot[] = {"Limo2Robot", "BugatiToRobot", "TruckToRobot"};

// Child 2 of every form is what a win shows on it.
void addWinMark(Scene& scene, Object& form) {
    // The mark does not choose its slot. It lands at child 2 because each caller has made exactly
    // two children of the form before calling, so an extra child created earlier would push it out
    // of place.
    Object& mark = part(scene, "WinMark", form, PrimitiveShape::Sphere, {0.0f, 2.5f, 0.0f}, glm::vec3(0.5f),
                        {1.0f, 0.85f, 0.1f, 1.0f});
    mark.setActive(false);
}

// Tag and receiver both go on the form's root, where buildForms later looks up the DamageManager
// to give it an aim point.
DamageManager& addReceiver(Object& form) {
    form.setTag("Player");
    return form.addComponent<DamageManager>();
}

// Takes the controller by value so that a finished one can be moved in; from then on it is shared
// as const and can no longer be edited.
std::shared_ptr<const AnimatorController> controllerOf(AnimatorController c) {
    return std::make_shared<const AnimatorController>(std::move(c));
}

// Children: 0 the looks, 1 the guns, 2 the win mark, 3 and 4 the shoulder
// plates, then the little dragon perched on a shoulder.
Object& buildRobot(Scene& scene, const char* name) {
    Object& robot = scene.createObject(name);
    addReceiver(robot);
    auto& capsule = robot.addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    robot.addComponent<Rigidbody>().mass = 80.0f;
    Object& looks = spawnModel(scene, Model::Robot, kRobotColour, &robot);
    looks.transform().setLocalPosition({0.0f, -0.9f, 0.0f});
    looks.transform().setLocalScale(glm::vec3(0.85f));
    // Every gun the robot gun shop sells, each the shop's model at the robot's scale.
    // Held out by the right hand, clear of the arm, so it reads from the camera behind.
    Object& guns = pivot(scene, "Guns", robot, {0.8f, -0.05f, 0.45f});
    auto& weapons = robot.addComponent<kits::WeaponSwitch>();
    for (int i = 0; i < content::kRobotGuns; ++i) {
        Object& gun = *content::buildRobotGunLook(scene, guns, i, "Gun" + std::to_string(i)).root;
        gun.transform().setLocalScale(glm::vec3(kHeldGunScale));
        gun.setActive(false);
        weapons.weapons.emplace_back(&gun);
    }
    addWinMark(scene, robot);
    part(scene, "ShoulderL", robot, PrimitiveShape::Box, {-0.55f, 0.45f, 0.0f}, {0.35f, 0.15f, 0.45f}, kArmourColour);
    part(scene, "ShoulderR", robot, PrimitiveShape::Box, {0.55f, 0.45f, 0.0f}, {0.35f, 0.15f, 0.45f}, kArmourColour);
    robot.addComponent<kits::CharacterMotor>();
    robot.addComponent<kits::CharacterHealth>().maxHealth = GameManager::kMaxHealth;
    robot.getComponent<kits::CharacterHealth>()->health = GameManager::kMaxHealth;
    robot.setActive(false);
    return robot;
}

Object& dragonFigure(Scene& scene, const char* name, Object* parent, float size) {
    Object& d = scene.createObject(name, parent);
    Object& body = pivot(scene, "Body", d);
    body.transform().setLocalScale(glm::vec3(size));
    part(scene, "Torso", body, PrimitiveShape::Capsule, {0.0f, 1.2f, 0.0f}, {1.0f, 1.4f, 1.0f}, kDragonColour,
         {90.0f, 0.0f, 0.0f});
    part(scene, "Neck", body, PrimitiveShape::Capsule, {0.0f, 1.8f, 1.3f}, {0.4f, 0.6f, 0.4f}, kDragonColour,
         {40.0f, 0.0f, 0.0f});
    part(scene, "Head", body, PrimitiveShape::Box, {0.0f, 2.3f, 1.8f}, {0.5f, 0.4f, 0.8f}, kDragonColour);
    part(scene, "Tail", body, PrimitiveShape::Cylinder, {0.0f, 1.0f, -2.0f}, {0.25f, 1.0f, 0.25f}, kDragonColour,
         {-70.0f, 0.0f, 0.0f});
    Object& left = pivot(scene, "WingL", body, {-0.5f, 1.6f, 0.2f});
    part(scene, "Membrane", left, PrimitiveShape::Box, {-1.4f, 0.0f, 0.0f}, {2.8f, 0.06f, 1.4f}, kDragonWingColour);
    Object& right = pivot(scene, "WingR", body, {0.5f, 1.6f, 0.2f});
    part(scene, "Membrane", right, PrimitiveShape::Box, {1.4f, 0.0f, 0.0f}, {2.8f, 0.06f, 1.4f}, kDragonWingColour);
    return d;
}

// The wing set opens sideways out of the roof and folds back into it.
std::shared_ptr<const AnimatorController> wingsController() {
    // Road has no tracks and so moves nothing. The other two states are the same motion in
    // opposite directions, stretching the wings' width from 0.05 to 1 in 0.6 s or shrinking it
    // back. The path depends on the Frame and Wings names given in buildCar.
    AnimatorController c;
    AnimLayer& base = c.addLayer("Base");
    base.addState("Road", 1.0f, true);
    base.addState("wings", 0.6f).track({"Frame/Wings", AnimProperty::Scale,
                                        {{0.0f, glm::vec3(0.05f, 1, 1)}, {0.6f, glm::vec3(1.0f)}}});
    base.addState("wingsClose", 0.6f).track({"Frame/Wings", AnimProperty::Scale,
                                             {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(0.05f, 1, 1)}}});
    return controllerOf(std::move(c));
}

// Children: 0 the frame (its child 0 the wing set), 1 the flight pads,
// 2 the win mark, 3 the car gun's effects, 4 the lift-off sound, 5 the road
// engine, then the flight's sounds and the ramming bumper.
Object& buildCar(Scene& scene, vehicle_audio_off& sounds, int skin) {
    Object& car = scene.createObject("vehiclePlayer" + std::to_string(skin));
    addReceiver(car);
    car.addComponent<BoxCollider>().size = 2.0f * kCarHalf;
    car.addComponent<Rigidbody>().mass = 1200.0f;
    car.addComponent<Vehicle>().addStandardWheels(kCarHalf, kWheelRadius);

    Object& frame = pivot(scene, "Frame", car);
    Object& wings = pivot(scene, "Wings", frame, {0.0f, 0.2f, -0.2f});
    part(scene, "WingL", wings, PrimitiveShape::Box, {-2.0f, 0.0f, 0.0f}, {2.4f, 0.08f, 1.2f}, kWingColour);
    part(scene, "WingR", wings, PrimitiveShape::Box, {2.0f, 0.0f, 0.0f}, {2.4f, 0.08f, 1.2f}, kWingColour);
    wings.setActive(false);
    Object& looks = spawnModel(scene, Model::Car, kCarColours[skin], &frame);
    looks.transform().setLocalPosition({0.0f, -0.7f, 0.0f});
    looks.transform().setLocalScale({1.8f, 1.6f, 2.0f});
    // The car gun on the roof, and the robot riding inside, whose look
    // follows the robot's skin.
    Object& roofGun = pivot(scene, "RoofGun", frame, {0.0f, 0.55f, 0.2f});
    part(scene, "Mount", roofGun, PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {0.35f, 0.2f, 0.35f}, kGunColour);
    part(scene, "Barrel", roofGun, PrimitiveShape::Cylinder, {0.0f, 0.05f, 0.5f}, {0.12f, 0.4f, 0.12f}, kGunColour,
         {90.0f, 0.0f, 0.0f});
    part(scene, "Sight", roofGun, PrimitiveShape::Box, {0.0f, 0.16f, 0.1f}, {0.1f, 0.1f, 0.2f}, kGunColour);
    IKDriver& driver = buildSeatedDriver(scene, frame, kRobotColour);
    content::glassCabin(looks);

    auto& wheels = car.addComponent<rotateme>();
    wheels.tyre1 = Ref<Object>(looks.findChild("WheelFL"));
    wheels.tyre2 = Ref<Object>(looks.findChild("WheelFR"));
    wheels.tyre3 = Ref<Object>(looks.findChild("WheelBL"));
    wheels.tyre4 = Ref<Object>(looks.findChild("WheelBR"));
    Object& pads = pivot(scene, "FlightPads", car);
    Ref<Object>* flight[] = {&wheels.flyTyre1, &wheels.flyTyre2, &wheels.flyTyre3, &wheels.flyTyre4};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kCarHalf.x + 0.1f);
        const float z = (i < 2 ? 1.0f : -1.0f) * (kCarHalf.z - 0.6f);
        Object& pad = part(scene, ("Pad" + std::to_string(i)).c_str(), pads, PrimitiveShape::Cylinder,
                           {x, -0.3f, z}, {0.8f, 0.05f, 0.8f}, kPadColour);
        pad.setActive(false);
        *flight[i] = Ref<Object>(&pad);
    }
    addWinMark(scene, car);

    Object& gun = pivot(scene, "CarShoot", car);
    Object& exhaust = pivot(scene, "particlesEmmission", gun, {0.0f, 0.0f, -kCarHalf.z});
    exhaust.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& jet = exhaust.addComponent<ParticleSystem>();
    jet.startColor = {0.6f, 0.9f, 1.0f, 1.0f};
    jet.endColor = {0.2f, 0.4f, 1.0f, 0.0f};
    jet.startLifetime = 0.5f;
    jet.emissionRate = 40.0f;
    exhaust.setActive(false);
    Object& trails = pivot(scene, "trails", gun);
    part(scene, "TrailL", trails, PrimitiveShape::Box, {-2.8f, 0.2f, -1.2f}, {0.05f, 0.05f, 2.0f}, kCrosshairColour);
    part(scene, "TrailR", trails, PrimitiveShape::Box, {2.8f, 0.2f, -1.2f}, {0.05f, 0.05f, 2.0f}, kCrosshairColour);
    trails.setActive(false);

    Object& flyup = pivot(scene, "flyup", car);
    flyup.addComponent<AudioSource>().clip = "powerup";
    flyup.getComponent<AudioSource>()->setEnabled(false);
    Object& engine = pivot(scene, "EngineSound", car);
    auto& hum = engine.addComponent<AudioSource>();
    hum.clip = "engine";
    hum.loop = true;
    hum.playOnAwake = true;
    hum.volume = 0.4f;
    sounds.get_all_audiosources(Ref<Object>(&engine));

    driver.carController = Ref<kits::CarController>(&car.addComponent<kits::CarController>());
    car.addComponent<kits::AircraftController>().setEnabled(false);
    // The road engine is one of the vehicle sounds the take-off silences; the
    // jet and the wind are the flight's own.
    auto loopOn = [&](const char* name, const char* clip) {
        auto& source = pivot(scene, name, car).addComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.setEnabled(false);
        return Ref<AudioSource>(&source);
    };
    auto& jetSound = car.addComponent<kits::AircraftAudio>();
    jetSound.engineSource = loopOn("JetSound", "engine");
    jetSound.windSource = loopOn("WindSound", "explosion");
    jetSound.setEnabled(false);
    car.addComponent<kits::AircraftUserControl>().setEnabled(false);
    car.addComponent<kits::ObjectResetter>().setEnabled(false);
    car.addComponent<kits::Racer>().isPlayer = true;
    car.addComponent<PlayerChange>();
    car.addComponent<Animator>().setController(wingsController());

    // The bumper rams: the first enemy it meets each time the car comes out
    // takes an area hit. Enemy rounds pass through it to the car behind.
    PhysicsWorld::of(scene).setLayerCollision(fight_layers::kRam, fight_layers::kEnemyRound, false);
    Object& ram = pivot(scene, "RamVolume", car, {0.0f, 0.0f, kCarHalf.z});
    ram.setLayer(fight_layers::kRam);
    auto& bumper = ram.addComponent<BoxCollider>();
    bumper.isTrigger = true;
    bumper.size = {2.0f * kCarHalf.x + 0.2f, 2.0f * kCarHalf.y + 0.4f, 1.0f};
    ram.addComponent<DamageCounter>();
    car.setActive(false);
    return car;
}

// The robot folds down into the car of its skin, or the car unfolds into the
// robot. The model is on show for the first second of the change, so the
// fold is done by then; the state runs on for the whole change.
std::shared_ptr<const AnimatorController> transformationController() {
    const float t = kModelSeconds;
    // Small enough to pass for gone. buildTransformation gives both models this same scale at
    // rest, so the two values have to agree.
    const glm::vec3 folded(0.05f);
    // Equal to the scale of the car model in buildCar. If the two differ, the car jumps in size
    // when the real one replaces this model.
    const glm::vec3 carSize{1.8f, 1.6f, 2.0f};
    AnimatorController c;
    AnimLayer& base = c.addLayer("Base");
    // Has no tracks, so it leaves both models at whatever scale they already have.
    base.addState("Idle", 1.0f, true);
    // Each controller gets the changes of all three skins, six states besides Idle, so any
    // transformation model can play any of the names.
    for (int s = 0; s < kSkins; ++s) {
        // To the car: the robot shrinks from 0 to 0.6 s while turning once, and the car grows from
        // 0.4 to 1.0 s. The overlap between 0.4 and 0.6 s keeps something in view throughout. The
        // last keys hold until 2.0 s so that nothing springs back before the state ends.
        base.addState(kToCar[s], kChangeSeconds)
            .track({"Robot", AnimProperty::Scale, {{0.0f, glm::vec3(1.0f)}, {t * 0.6f, folded}, {kChangeSeconds, folded}}})
            .track({"Robot", AnimProperty::Rotation, {{0.0f, glm::vec3(0.0f)}, {t * 0.6f, glm::vec3(0, 360, 0)}}})
            .track({"Car", AnimProperty::Scale, {{0.0f, folded}, {t * 0.4f, folded}, {t, carSize}, {kChangeSeconds, carSize}}});
        // The way back uses the same timing with the roles swapped. The robot starts turning when
        // it starts growing, at 0.4 s, and goes from -360 to 0, so it ends facing straight ahead.
        base.addState(kToRobot[s], kChangeSeconds)
            .track({"Car", AnimProperty::Scale, {{0.0f, carSize}, {t * 0.6f, folded}, {kChangeSeconds, folded}}})
            .track({"Robot", AnimProperty::Scale, {{0.0f, folded}, {t * 0.4f, folded}, {t, glm::vec3(1.0f)}, {kChangeSeconds, glm::vec3(1.0f)}}})
            .track({"Robot", AnimProperty::Rotation, {{t * 0.4f, glm::vec3(0, -360, 0)}, {t, glm::vec3(0.0f)}}});
    }
    return controllerOf(std::move(c));
}

Object& buildTransformation(Scene& scene, int skin) {
    Object& model = scene.createObject("Transformation" + std::to_string(skin));
    // The tracks address this model as Robot and the next as Car, directly below the object that
    // holds the Animator, so neither may be moved under a group.
    Object& robot = spawnModel(scene, Model::Robot, kRobotColour, &model);
    // Both models start folded, so neither shows at full size before a change state takes over
    // their scale.
    robot.transform().setLocalScale(glm::vec3(0.05f));
    Object& car = spawnModel(scene, Model::Car, kCarColours[skin], &model);
    car.transform().setLocalScale(glm::vec3(0.05f));
    model.addComponent<Animator>().setController(transformationController());
    // The old form's camera goes with it, so the change is watched from
    // behind the model while it plays.
    Object& view = scene.createObject("ChangeCamera", &model);
    view.addComponent<Camera>().depth = 1.0f;
    view.transform().setLocalPosition({0.0f, 2.5f, -5.5f});
    // From 2.5 up and 5.5 back, a 15 degree tilt carries the view's centre line through a point
    // about 1.0 above the model's origin.
    view.transform().setLocalEulerAngles({15.0f, 0.0f, 0.0f});
    model.setActive(false);
    return model;
}

// The rig starts switched off so that several can exist without competing for the screen. Callers
// add their own follow behaviour, and buildDragon switches its rig back on inside a hidden holder.
Object& cameraRig(Scene& scene, const char* name, Object* parent = nullptr) {
    Object& rig = scene.createObject(name, parent);
    rig.addComponent<Camera>().depth = 1.0f;
    rig.setActive(false);
    return rig;
}

// A camera a finger swipe across the middle of the screen orbits round the
// form, on a child of the rig that follows the form so the follower never
// undoes the orbit; it settles back to `rest` when the finger lifts.
Object& orbitCamera(Scene& scene, const char* name, Object& rig, Object& form, glm::vec3 rest) {
    Object& view = scene.createObject(name, &rig);
    auto& lens = view.addComponent<Camera>();
    lens.depth = 1.0f;
    // The orbit eases the lens to its widest, 40 degrees; it starts there.
    lens.fieldOfView = CamRoate::kWidestView;
    view.transform().setLocalPosition(rest);
    // Looking down on a point a metre above the form.
    const float pitch = rest.z < 0.0f ? glm::degrees(std::atan2(rest.y - 1.0f, -rest.z)) : 0.0f;
    view.transform().setLocalEulerAngles({pitch, 0.0f, 0.0f});
    auto& orbit = view.addComponent<CamRoate>();
    orbit.IsThisGameplay = true;
    orbit.vehicleRoot = Ref<Object>(&form);
    view.addComponent<ClearView>().target = Ref<Object>(&form);
    return view;
}

// The helicopter's rig trails the form's position and heading; its camera
// sits behind and above on the orbiting child.
Object& flightCameraRig(Scene& scene, const char* name, const char* cameraName, Object& form, glm::vec3 rest) {
    Object& rig = scene.createObject(name);
    rig.addComponent<FollowTargetCamera>().Target = Ref<Object>(&form);
    orbitCamera(scene, cameraName, rig, form, rest);
    rig.setActive(false);
    return rig;
}

// A form's HUD: its arrows and Space fly the form, so the keys never wander over its buttons.
Object& formCanvas(Scene& scene, const char* name) {
    Object& o = ui::canvas(scene, name, 0, false);
    o.setActive(false);
    return o;
}

// Right edge of the robot HUD's second column of buttons, from the screen's right.
constexpr float kSecondColumnX = -370.0f;

// A button of a form's HUD, from the screen's bottom-right corner, as the robot HUD's form buttons look.
Object& formHudButton(Scene& scene, const char* name, Object& parent, float x, float y, const char* caption) {
    return ui::button(scene, parent, name, caption, 1.0f, 0.0f, x, y, 260.0f, 90.0f, ui::kGreen, nullptr, {}, {},
                      kHudText, ui::kPaper, ui::kOutline)
        .object();
}

// The operation is given as text, so it must match the target's name for it letter for letter, odd
// capitals included; the compiler cannot catch a slip. The object must already hold a Button.
void bindTo(Object& b, Component& target, const char* op) { b.getComponent<Button>()->bind(target, op); }

Object& buildHeli(Scene& scene, GameManager& gm) {
    Object& heli = scene.createObject("heliPlayer");
    addReceiver(heli);
    heli.addComponent<BoxCollider>().size = {1.4f, 1.6f, 3.0f};
    heli.addComponent<Rigidbody>().mass = 900.0f;
    Object& looks = spawnModel(scene, Model::Helicopter, kHeliColour, &heli);
    looks.transform().setLocalPosition({0.0f, -0.9f, 0.0f});
    Object& extras = pivot(scene, "HeliObjects", heli, {0.0f, -1.0f, 0.0f});
    extras.transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto& wash = extras.addComponent<ParticleSystem>();
    wash.startColor = {0.8f, 0.75f, 0.6f, 0.6f};
    wash.endColor = {0.8f, 0.75f, 0.6f, 0.0f};
    wash.spread = 80.0f;
    extras.setActive(false);
    gm.heliObjects = Ref<Object>(&extras);
    addWinMark(scene, heli);
    // After the numbered children, which a win and the form changes count on.
    fitHelicopter(scene, heli, looks);
    gm.heliCam = Ref<Object>(&flightCameraRig(scene, "HeliCamera", "HeliOrbitCamera", heli, {0.0f, 4.0f, -10.0f}));
    heli.setActive(false);
    return heli;
}

Object& buildDragon(Scene& scene, GameManager& gm) {
    Object& dragon = dragonFigure(scene, "dragonPlayer", nullptr, 1.0f);
    addReceiver(dragon);
    // Upright and round, so a turn on the spot never swings a long box into a
    // wall (whose push could drive it through the street); it stands on its feet.
    auto& hull = dragon.addComponent<CapsuleCollider>();
    hull.radius = 1.0f;
    hull.height = 2.4f;
    hull.center = {0.0f, 1.2f, 0.0f};
    dragon.addComponent<Rigidbody>().mass = 900.0f;
    // An empty child 1 keeps the win mark at child 2, where a win looks for it on every form.
    pivot(scene, "Spare", dragon);
    addWinMark(scene, dragon);
    Object& extras = scene.createObject("DragonObjects");
    Object& rig = scene.createObject("DragonCamera", &extras);
    auto& follow = rig.addComponent<kits::CarCamera>();
    follow.height = 4.0f;
    follow.distance = 11.0f;
    orbitCamera(scene, "DragonOrbitCamera", rig, dragon, {0.0f, 0.0f, 0.0f});
    fitDragon(scene, dragon, rig);
    extras.setActive(false);
    gm.dragonObjects = Ref<Object>(&extras);
    dragon.setActive(false);
    return dragon;
}

void buildCanvases(Scene& scene, GameManager& gm) {
    Object& heliHud = formCanvas(scene, "HeliCanvas");
    bindTo(formHudButton(scene, "RobotButton", heliHud, -160.0f, 300.0f, "Robot"),
           heliHud.addComponent<TransformToRobot>(), "TransformToRobotBtn");
    gm.heliCanvas = Ref<Object>(&heliHud);
    Object& dragonHud = formCanvas(scene, "DragonCanvas");
    bindTo(formHudButton(scene, "RobotButton", dragonHud, -160.0f, 300.0f, "Robot"),
           dragonHud.addComponent<TransformToRobot>(), "DragonToRobot");
    gm.dragonCanvas = Ref<Object>(&dragonHud);
    gm.bikeCanvas = Ref<Object>(&formCanvas(scene, "BikeCanvas"));

    if (gm.robotPlayerCanvas) {
        Object& hud = *gm.robotPlayerCanvas;
        // A second column beside the form buttons, clear of the camera's track pad.
        bindTo(formHudButton(scene, "HeliButton", hud, kSecondColumnX, 260.0f, "Heli"), gm, "transformToheli");
        bindTo(formHudButton(scene, "DragonButton", hud, kSecondColumnX, 370.0f, "Dragon"), gm, "TransformToDragon");
        bindTo(formHudButton(scene, "GunButton", hud, kSecondColumnX, 480.0f, "Gun  [Q]"), gm, "SwitchGun");
        Object& shoot = formHudButton(scene, "ShootButton", hud, kSecondColumnX, 590.0f, "Shoot");
        shoot.setActive(false);
        gm.ShootBtn = Ref<Object>(&shoot);
        Object& crosshair =
            ui::mark(scene, hud, "Crosshair", 0.5f, 0.5f, 0.0f, 0.0f, 40.0f, 40.0f, kCrosshairColour).object();
        crosshair.setActive(false);
        gm.Crosshair_obj = Ref<Object>(&crosshair);
    }
    if (gm.flyingCarCanvas) {
        Object& hud = *gm.flyingCarCanvas;
        bindTo(formHudButton(scene, "CarButton", hud, -440.0f, 300.0f, "Land"), gm, "TransformToCar");
        bindTo(formHudButton(scene, "RobotButton", hud, -440.0f, 420.0f, "Robot"), gm, "TransformToRobot");
    }
    if (gm.trottle_slider) {
        Ref<Slider> throttle = gm.trottle_slider;
        gm.trottle_slider->addListener([&gm, throttle](float) {
            if (GameManager::instance) gm.ThrottleInput(throttle);
        });
    }
    if (gm.siren_btn) {
        gm.siren_btn->getComponent<Button>()->bind(gm, "siren_on_off", Value(ObjectRef{gm.siren_btn, {}}));
        gm.siren_btn->setActive(false);
    }
}

void buildSounds(Scene& scene, GameManager& gm) {
    // Each source gets an object of its own at scene level. Were it placed on a form, switching
    // that form off in the middle of a change would take the sound with it.
    auto source = [&](const char* name, const char* clip) -> AudioSource& {
        auto& s = scene.createObject(name).addComponent<AudioSource>();
        s.clip = clip;
        return s;
    };
    gm.transformationSourceNew = Ref<AudioSource>(&source("TransformationSound", "powerup"));
    gm.transformationClip = "powerup";
    gm.dragonTransformSource = Ref<AudioSource>(&source("RoarSound", "missile"));
    gm.roarClip = "missile";
    auto& siren = source("SirenSound", "alarm");
    siren.loop = true;
    siren.volume = 0.5f;
    gm.siren_audio_source = Ref<AudioSource>(&siren);
    gm.sirens_sound = {"alarm", "alarm", "alarm"};
    gm.red_iamge = "Circle";
    gm.green_iamge = "Rounded";
}

// The skins: every material set gets its colours, and the level manager
// learns which model each set paints. The first two cars carry the two
// robot bodies as drivers; the riders of the bike wait hidden for their ride.
void buildSkins(Scene& scene, GameManager& gm) {
    content::fillSkinSets(gm);
    auto looksOf = [](const Ref<Object>& form) { return form ? Ref<Object>(form->child(0)) : Ref<Object>(); };
    gm.Robot = looksOf(gm.Player1Obj);
    gm.Robot2 = looksOf(gm.Player2Obj);
    Object& riders = scene.createObject("BikeRiders");
    riders.setActive(false);
    gm.BikeRobot = Ref<Object>(&spawnModel(scene, Model::Robot, kRobotColour, &riders));
    gm.BikeRobot2 = Ref<Object>(&spawnModel(scene, Model::Robot, kRobotColour, &riders));
    Ref<Object>* carMeshes[] = {&gm.CarOneMeshRender, &gm.CarTwoMeshRender, &gm.CarThreeMeshRender};
    Ref<Object>* carModels[] = {&gm.TransformationCarMesh1, &gm.TransformationCarMesh2, &gm.TransformationCarMesh3};
    Ref<Object>* robotModels[] = {&gm.TransformationRobotSkinnedMesh1, &gm.TransformationRobotSkinnedMesh2,
                                  &gm.TransformationRobotSkinnedMesh3};
    Ref<Object>* heads[] = {&gm.TransformationRobotSkinnedMeshHead1, &gm.TransformationRobotSkinnedMeshHead2,
                            &gm.TransformationRobotSkinnedMeshHead3};
    for (size_t i = 0; i < gm.vehiclePlayer.size() && i < 3; ++i) {
        Object* frame = gm.vehiclePlayer[i] ? gm.vehiclePlayer[i]->findChild("Frame") : nullptr;
        if (!frame) continue;
        *carMeshes[i] = Ref<Object>(frame->findChild("Car"));
        gm.wings_right_left.emplace_back(frame->findChild("Wings"));
        gm.guns.emplace_back(frame->findChild("RoofGun"));
        if (i < 2) (i == 0 ? gm.CarRobot : gm.CarRobot2) = Ref<Object>(frame->findChild("Driver"));
    }
    for (size_t i = 0; i < gm.transformations.size() && i < 3; ++i) {
        Object* model = gm.transformations[i].get();
        if (!model) continue;
        *robotModels[i] = Ref<Object>(model->findChild("Robot"));
        *heads[i] = Ref<Object>(model->findChild("Robot/Head"));
        *carModels[i] = Ref<Object>(model->findChild("Car"));
    }
    // The robots' own guns keep the colours they have in the robot gun shop,
    // so they take no gun set: the car gun sets paint the cars' guns only.
}

}  // namespace

void buildForms(Scene& scene, GameManager& gm) {
    Object& audioHolder = scene.createObject("VehicleAudio");
    audioHolder.setTag("vehicle_audio_off");
    auto& sounds = audioHolder.addComponent<vehicle_audio_off>();
    sounds.objs.resize(vehicle_audio_off::kSlots);

    gm.Player1Obj = Ref<Object>(&buildRobot(scene, "Player1Obj"));
    gm.Player2Obj = Ref<Object>(&buildRobot(scene, "Player2Obj"));
    gm.robotPlayer = gm.Player1Obj;
    Object& perch = dragonFigure(scene, "DragonAnim", gm.Player1Obj.get(), 0.12f);
    perch.transform().setLocalPosition({-0.55f, 0.5f, 0.0f});
    gm.dragonAnim = Ref<Object>(&perch);

    // The burst that hides a change into a flying form rides on the robot
    // between changes.
    Object& burst = pivot(scene, "HidingParticle", *gm.Player1Obj);
    auto& particles = burst.addComponent<ParticleSystem>();
    particles.playOnAwake = false;
    particles.duration = 0.4f;
    particles.emissionRate = 300.0f;
    particles.spread = 180.0f;
    particles.startSpeed = 5.0f;
    particles.startSize = 0.6f;
    particles.startColor = {1.0f, 1.0f, 1.0f, 0.9f};
    particles.endColor = {0.6f, 0.6f, 0.7f, 0.0f};
    gm.hidingParticle = Ref<Object>(&burst);

    // The third-person camera places the rig late in every frame; the lens
    // is its child, so a shake or a quake on the lens survives that placement.
    Object& robotCamera = scene.createObject("RobotCamera");
    robotCamera.addComponent<kits::ThirdPersonCamera>();
    Object& lens = scene.createObject("Lens", &robotCamera);
    auto& lensCamera = lens.addComponent<Camera>();
    lensCamera.depth = 1.0f;
    // A near plane this close fits inside the sphere the camera keeps clear of
    // walls, so a wall at a slant never cuts into the view.
    lensCamera.nearClipPlane = 0.15f;
    gm.cameraShake = Ref<ShakeObject>(&lens.addComponent<ShakeObject>());
    lens.addComponent<kits::CameraEarthquake>().setEnabled(false);
    robotCamera.setActive(false);
    gm.robotPlayerCamera = Ref<Object>(&robotCamera);
    for (const Ref<Object>& robot : {gm.Player1Obj, gm.Player2Obj}) {
        robot->getComponent<kits::CharacterMotor>()->viewpoint = gm.robotPlayerCamera;
        robot->addComponent<DrawGunOnFire>();
    }
    // The race's celebration rains in front of the robot's camera.
    Object& confetti = pivot(scene, "Confetti", robotCamera, {0.0f, 2.0f, 5.0f});
    confetti.transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto& paper = confetti.addComponent<ParticleSystem>();
    paper.spread = 60.0f;
    paper.gravity = 2.0f;
    paper.emissionRate = 60.0f;
    paper.startColor = {1.0f, 0.3f, 0.6f, 1.0f};
    paper.endColor = {0.3f, 0.6f, 1.0f, 0.0f};
    confetti.setActive(false);
    gm.multiplayer_cam_confetti = Ref<Object>(&confetti);
    for (int skin = 0; skin < kSkins; ++skin) {
        gm.vehiclePlayer.emplace_back(&buildCar(scene, sounds, skin));
        gm.transformations.emplace_back(&buildTransformation(scene, skin));
    }
    Object& carCamera = cameraRig(scene, "CarCamera");
    gm.car_camera = Ref<kits::CarCamera>(&carCamera.addComponent<kits::CarCamera>());
    gm.vehiclePlayerCamera = Ref<Object>(&carCamera);

    gm.heliPlayer = Ref<Object>(&buildHeli(scene, gm));
    gm.dragonPlayer = Ref<Object>(&buildDragon(scene, gm));

    // Tanks lay their turrets on this point of whichever form is out, so a
    // change of form never leaves them aiming where the last one stood. It
    // comes after every form's numbered children.
    auto aimPoint = [&](const Ref<Object>& form, float height) {
        if (!form) return;
        Object& point = pivot(scene, "TankAimPoint", *form, {0.0f, height, 0.0f});
        if (auto* receiver = form->getComponent<DamageManager>()) receiver->tank_look_at_point = Ref<Object>(&point);
    };
    aimPoint(gm.Player1Obj, 1.2f);
    aimPoint(gm.Player2Obj, 1.2f);
    for (const Ref<Object>& car : gm.vehiclePlayer) aimPoint(car, 0.3f);
    aimPoint(gm.heliPlayer, 0.0f);
    aimPoint(gm.dragonPlayer, 0.0f);
    buildCanvases(scene, gm);
    buildSounds(scene, gm);
    buildSkins(scene, gm);
    buildRobotPowers(scene, gm);
}
