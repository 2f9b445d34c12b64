// A scene for trying the movement kits: a car, a robot, a flying car and a
// hover flyer on open ground with a ramp. One of them at a time takes the
// player's controls and its camera (KitsSandboxProbe.Select); with none
// chosen the overview camera shows them all.
#include <glm/vec4.hpp>

#include <cmath>
#include <string>

#include "content/stage.h"
#include "kits/aircraft/aircraft.h"
#include "kits/car/car.h"
#include "kits/flight/flight.h"
#include "kits/shooter/shooter.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"
#include "platform/platform.h"
#include "platform/render/components.h"

using namespace platform;
using namespace kits;
using content::part;

namespace {

constexpr glm::vec4 kGroundColour{0.46f, 0.52f, 0.44f, 1.0f};
constexpr glm::vec4 kRampColour{0.78f, 0.62f, 0.36f, 1.0f};
constexpr glm::vec4 kCarColour{0.85f, 0.2f, 0.18f, 1.0f};
constexpr glm::vec4 kGlassColour{0.2f, 0.25f, 0.32f, 1.0f};
constexpr glm::vec4 kTyreColour{0.12f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 kRobotColour{0.3f, 0.5f, 0.85f, 1.0f};
constexpr glm::vec4 kVisorColour{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kGunColour{0.25f, 0.25f, 0.28f, 1.0f};
constexpr glm::vec4 kPlaneColour{0.95f, 0.95f, 0.92f, 1.0f};
constexpr glm::vec4 kWingColour{0.2f, 0.55f, 0.6f, 1.0f};
constexpr glm::vec4 kFlyerColour{0.9f, 0.7f, 0.15f, 1.0f};
constexpr glm::vec4 kRotorColour{0.2f, 0.2f, 0.2f, 1.0f};

// One side of the square ground. The collider uses it directly, while the drawn plane and its
// texture repeat use a tenth of it, so all three stay in step when it changes.
constexpr float kGroundSize = 240.0f;
constexpr glm::vec3 kRampSize{6.0f, 0.6f, 12.0f};
constexpr float kCarMass = 800.0f;
// Half extents, which the wheel layout takes as they are; the collider and the drawn body double
// them to 2 x 0.8 x 4.
constexpr glm::vec3 kCarHalf{1.0f, 0.4f, 2.0f};
constexpr float kWheelRadius = 0.4f;
constexpr glm::vec3 kCarStart{0.0f, 1.2f, 0.0f};
constexpr glm::vec3 kRobotStart{-5.0f, 0.95f, 1.0f};
constexpr glm::vec3 kPlaneStart{6.0f, 0.55f, 1.0f};
constexpr glm::vec3 kFlyerStart{-10.5f, 0.8f, 2.0f};

Object& buildCar(Scene& scene) {
    Object& car = scene.createObject("Car");
    car.transform().setPosition(kCarStart);
    car.addComponent<BoxCollider>().size = 2.0f * kCarHalf;
    car.addComponent<Rigidbody>().mass = kCarMass;
    auto& vehicle = car.addComponent<Vehicle>();
    vehicle.brakeForce = 600.0f;
    vehicle.addStandardWheels(kCarHalf, kWheelRadius);
    // The standard layout is made first and copied by value, so the copy outlives clearWheels.
    // Each wheel then gets its visual and is added back in the same order, which keeps the
    // layout's positions and settings.
    auto wheels = vehicle.wheels();
    vehicle.clearWheels();
    for (size_t i = 0; i < wheels.size(); ++i) {
        // Wheels are roots so the vehicle can pose them in the world.
        Object& wheel = scene.createObject("Wheel" + std::to_string(i));
        // The quarter turn about Z lays the cylinder's axis along X, the axle. It sits on a child
        // so that the pose the vehicle gives the wheel object doesn't overwrite it.
        part(scene, "Tyre", wheel, PrimitiveShape::Cylinder, glm::vec3(0.0f), {2.0f * kWheelRadius, 0.15f, 2.0f * kWheelRadius},
             kTyreColour, {0.0f, 0.0f, 90.0f});
        wheels[i].visual = Ref<Object>(&wheel);
        vehicle.addWheel(wheels[i]);
    }
    part(scene, "Body", car, PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, 2.0f * kCarHalf, kCarColour);
    part(scene, "Cabin", car, PrimitiveShape::Box, {0.0f, 0.65f, -0.3f}, {1.7f, 0.5f, 2.0f}, kGlassColour);
    // Off until the probe's Select hands this car the controls.
    car.addComponent<CarController>().setEnabled(false);
    return car;
}

Object& buildRobot(Scene& scene) {
    Object& robot = scene.createObject("Robot");
    robot.transform().setPosition(kRobotStart);
    auto& capsule = robot.addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    robot.addComponent<Rigidbody>().mass = 80.0f;
    part(scene, "Torso", robot, PrimitiveShape::Capsule, glm::vec3(0.0f), {0.8f, 0.9f, 0.8f}, kRobotColour);
    part(scene, "Visor", robot, PrimitiveShape::Box, {0.0f, 0.55f, 0.32f}, {0.5f, 0.15f, 0.15f}, kVisorColour);
    auto& motor = robot.addComponent<CharacterMotor>();
    // The motor itself stays enabled when the robot isn't chosen. Select switches this flag
    // instead, unlike the car, whose whole controller goes on and off.
    motor.useInput = false;
    robot.addComponent<CharacterHealth>();
    auto& weapons = robot.addComponent<WeaponSwitch>();
    const float lengths[] = {0.5f, 0.9f};
    for (int i = 0; i < 2; ++i) {
        // Half the length is added to 0.2 so that both guns have their rear end at z = 0.2 and
        // differ in reach alone: the pistol spans 0.2 to 0.7, the rifle 0.2 to 1.1.
        Object& gun = part(scene, i == 0 ? "Pistol" : "Rifle", robot, PrimitiveShape::Box,
                           {0.5f, 0.05f, 0.2f + 0.5f * lengths[i]}, {0.15f, 0.18f, lengths[i]}, kGunColour);
        weapons.weapons.emplace_back(&gun);
    }
    weapons.current = 1;
    motor.isEquipped = true;
    return robot;
}

Object& buildPlane(Scene& scene) {
    Object& plane = scene.createObject("FlyingCar");
    plane.transform().setPosition(kPlaneStart);
    auto& hull = plane.addComponent<BoxCollider>();
    hull.size = {1.8f, 1.0f, 4.0f};
    // Skids that slide: the take-off run is the engine's against drag alone.
    hull.setMaterial({.friction = 0.0f, .frictionCombine = MaterialCombine::Minimum});
    plane.addComponent<Rigidbody>().mass = 600.0f;
    part(scene, "Fuselage", plane, PrimitiveShape::Box, glm::vec3(0.0f), {1.8f, 1.0f, 4.0f}, kPlaneColour);
    part(scene, "Wings", plane, PrimitiveShape::Box, {0.0f, 0.1f, 0.3f}, {7.0f, 0.12f, 1.3f}, kWingColour);
    part(scene, "Tail", plane, PrimitiveShape::Box, {0.0f, 0.7f, -1.8f}, {0.12f, 0.9f, 0.7f}, kWingColour);
    part(scene, "Canopy", plane, PrimitiveShape::Sphere, {0.0f, 0.55f, 0.6f}, {1.0f, 0.6f, 1.4f}, kGlassColour);
    // This one stays enabled even when another mover is chosen; the user control below is what
    // Select switches. An input left in it would therefore keep acting, which is why Select clears
    // the throttle.
    plane.addComponent<AircraftController>();
    plane.addComponent<AircraftUserControl>().setEnabled(false);
    // Two sources of the same type share this object, so a lookup by type couldn't tell engine
    // from wind. The audio component is given each one by reference instead.
    auto& engineSound = plane.addComponent<AudioSource>();
    engineSound.clip = "engine";
    auto& windSound = plane.addComponent<AudioSource>();
    windSound.clip = "missile";
    auto& audio = plane.addComponent<AircraftAudio>();
    audio.engineSource = Ref<AudioSource>(&engineSound);
    audio.windSource = Ref<AudioSource>(&windSound);
    audio.setEnabled(false);
    plane.addComponent<ObjectResetter>();
    return plane;
}

Object& buildFlyer(Scene& scene) {
    Object& flyer = scene.createObject("Flyer");
    flyer.transform().setPosition(kFlyerStart);
    flyer.addComponent<SphereCollider>().radius = 0.8f;
    flyer.addComponent<Rigidbody>().mass = 300.0f;
    // The drawn parts hang from one child, which the hover controller receives as its body. The
    // collider and the rigidbody stay on the parent, so posing the child leaves the physics shape
    // alone.
    Object& looks = scene.createObject("Looks", &flyer);
    part(scene, "Cabin", looks, PrimitiveShape::Sphere, glm::vec3(0.0f), {1.6f, 1.4f, 2.0f}, kFlyerColour);
    part(scene, "Boom", looks, PrimitiveShape::Box, {0.0f, 0.1f, -1.6f}, {0.25f, 0.25f, 2.0f}, kFlyerColour);
    part(scene, "Rotor", looks, PrimitiveShape::Cylinder, {0.0f, 0.9f, 0.0f}, {4.0f, 0.03f, 4.0f}, kRotorColour);
    auto& hover = flyer.addComponent<HoverFlightController>();
    hover.body = Ref<Object>(&looks);
    hover.floor = 1.5f;
    hover.ceiling = 20.0f;
    hover.setEnabled(false);
    return flyer;
}

Camera& rigCamera(Scene& scene, const char* name) {
    Object& rig = scene.createObject(name);
    auto& camera = rig.addComponent<Camera>();
    // Select never switches the overview camera off, so a rig that is on has to draw over it; the
    // depth is there for that order.
    camera.depth = 1.0f;
    camera.setEnabled(false);
    return camera;
}

// The compass direction of an object's forward axis, with any climb or dive ignored because y is
// left out. Taking atan2 of x over z puts 0 on +Z and 90 on +X; facing -X gives -90, which becomes
// 270.
float headingOf(const Object& o) {
    const glm::vec3 f = o.transform().forward();
    const float deg = glm::degrees(std::atan2(f.x, f.z));
    return deg < 0.0f ? deg + 360.0f : deg;
}

}  // namespace

// Hands the controls and the view to one of the sandbox's movers and reports
// where each of them is, for scenario files.
class KitsSandboxProbe : public Behaviour {
public:
    // Applied by onStart, so a name set before then picks the first mover. Writing the field later
    // changes nothing by itself; Select does the switching.
    std::string selected;
    // Any of these may be empty, and the methods skip a mover that isn't there. One that is set
    // must carry the components its build function adds, since Select uses them without a null
    // check.
    Ref<Object> car, robot, plane, flyer;
    Ref<Camera> carCamera, robotCamera, planeCamera, flyerCamera;
    // Read back every frame.
    float carTravel = 0.0f;     // from the start, along the ground
    float carHeading = 0.0f;    // degrees, 0 = +Z, 90 = +X
    float robotTravel = 0.0f;
    float robotHeight = 0.0f;   // of its feet above the ground
    float planeAltitude = 0.0f;
    float planeUp = 1.0f;       // the world height of its up axis: 1 upright, -1 upside down
    float flyerAltitude = 0.0f;

    // "Car", "Robot", "FlyingCar", "Flyer", or "" for the overview.
    void Select(std::string name) {
        selected = std::move(name);
        // At most one of the four flags is true. A name that matches none of them acts like the
        // empty one: every mover is released and every rig camera goes off.
        const bool driving = selected == "Car", walking = selected == "Robot", flying = selected == "FlyingCar",
                   hovering = selected == "Flyer";
        if (car) car->getComponent<CarController>()->setEnabled(driving);
        if (robot) {
            auto* motor = robot->getComponent<CharacterMotor>();
            motor->useInput = walking;
            // Clears the last move whether the robot is being taken or let go. The motor keeps
            // running, so a walk in progress would otherwise carry on after the controls have gone
            // elsewhere.
            motor->setMove(glm::vec2(0.0f), false);
        }
        if (plane) {
            plane->getComponent<AircraftUserControl>()->setEnabled(flying);
            plane->getComponent<AircraftAudio>()->setEnabled(flying);
            // With the user control off nothing here would lower the throttle again, and the
            // controller would go on with the last value. When the flying car is the one chosen
            // its throttle is left as it was.
            if (!flying) plane->getComponent<AircraftController>()->throttleInput = 0.0f;
        }
        if (flyer) flyer->getComponent<HoverFlightController>()->setEnabled(hovering);
        // Pairs each rig with its mover's flag. The loop visits all four, so the previous rig goes
        // off in the same call that turns the next one on, and unset cameras are passed over.
        const std::pair<Ref<Camera>*, bool> cameras[] = {
            {&carCamera, driving}, {&robotCamera, walking}, {&planeCamera, flying}, {&flyerCamera, hovering}};
        for (auto& [camera, on] : cameras) {
            if (Camera* c = camera->get()) c->setEnabled(on);
        }
    }

    // The flying car on its back where it started, for its resetter to right.
    void Overturn() {
        if (!plane) return;
        // Rolled half a turn about Z and lifted 0.5 above the start. The hull's centre is then at
        // 1.05 and its lower face at 0.55, so it drops onto its back instead of starting inside
        // the ground.
        plane->transform().setPositionAndRotation(kPlaneStart + glm::vec3(0.0f, 0.5f, 0.0f),
                                                  quatFromEuler({0.0f, 0.0f, 180.0f}));
        auto* body = plane->getComponent<Rigidbody>();
        // Setting the pose doesn't stop the body, so both velocities are cleared; otherwise
        // earlier flight or spin would carry it off its back.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }

protected:
    // The scene fills in the references after adding the probe, so the first selection waits until
    // here rather than being made on construction.
    void onStart() override { Select(selected); }
    void onLateFrame(const Frame&) override {
        if (car) {
            const glm::vec3 d = car->transform().position() - kCarStart;
            // Straight-line distance from the start, not the length of the path: 3 along X and 4
            // along Z reads 5, and driving back to the start reads 0 again. Height is left out.
            carTravel = glm::length(glm::vec2(d.x, d.z));
            carHeading = headingOf(*car);
        }
        if (robot) {
            const glm::vec3 d = robot->transform().position() - kRobotStart;
            robotTravel = glm::length(glm::vec2(d.x, d.z));
            // Counted from the centre's starting height of 0.95, so a centre at 1.95 reads 1.
            robotHeight = robot->transform().position().y - kRobotStart.y;
        }
        if (plane) {
            // The height of the centre in the world, not the rise since the start as for the
            // robot. The flyer's altitude below is taken the same way.
            planeAltitude = plane->transform().position().y;
            planeUp = plane->transform().up().y;
        }
        if (flyer) flyerAltitude = flyer->transform().position().y;
    }
};

// Scenario files reach the probe through these names, so renaming one breaks the files that use
// it. The four camera references aren't registered; the scene sets them directly.
MECHDRIVE_CLASS(KitsSandboxProbe) {
    cls.field("selected", &KitsSandboxProbe::selected)
        .field("car", &KitsSandboxProbe::car)
        .field("robot", &KitsSandboxProbe::robot)
        .field("plane", &KitsSandboxProbe::plane)
        .field("flyer", &KitsSandboxProbe::flyer)
        .field("carTravel", &KitsSandboxProbe::carTravel)
        .field("carHeading", &KitsSandboxProbe::carHeading)
        .field("robotTravel", &KitsSandboxProbe::robotTravel)
        .field("robotHeight", &KitsSandboxProbe::robotHeight)
        .field("planeAltitude", &KitsSandboxProbe::planeAltitude)
        .field("planeUp", &KitsSandboxProbe::planeUp)
        .field("flyerAltitude", &KitsSandboxProbe::flyerAltitude)
        .op("Select", &KitsSandboxProbe::Select)
        .op("Overturn", &KitsSandboxProbe::Overturn);
}

// Movers are built before the rigs that target them, and the probe comes after both because it
// refers to each of them.
MECHDRIVE_SCENE("KitsSandbox", 104) {
    Object& ground = scene.createObject("Ground");
    // The box is 1 thick, so a centre at -0.5 puts its top face at y = 0, the level the movers'
    // start heights count from.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().size = {kGroundSize, 1.0f, kGroundSize};
    Object& surface = scene.createObject("Surface", &ground);
    surface.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    // The plane mesh is 10 units a side unscaled, so 240 / 10 = 24 makes it cover the collider's
    // top. The same 24 repeats the texture once every 10 units.
    surface.transform().setLocalScale({kGroundSize / 10.0f, 1.0f, kGroundSize / 10.0f});
    auto& floor = content::addMesh(surface, PrimitiveShape::Plane, kGroundColour);
    floor.material.mainTexture = "Grid";
    floor.material.mainTextureScale = glm::vec2(kGroundSize / 10.0f);

    // A ramp ahead of the car, rising away from it, turned a little so its
    // slope shows from where the overview looks; clear of the flyers' runs.
    Object& ramp = scene.createObject("Ramp");
    ramp.transform().setPosition({-2.0f, 0.9f, 20.0f});
    // Pitched by 12 degrees, the 12 long deck drops about 6 * sin 12 = 1.25 at its near end. Its
    // top there is near 0.9 + 0.29 - 1.25 = -0.06, just under the ground, so the wheels meet no
    // step. Changing the length or the pitch means changing the height with it.
    ramp.transform().setEulerAngles({-12.0f, -25.0f, 0.0f});
    ramp.addComponent<BoxCollider>().size = kRampSize;
    // The looks on a child: scaling the ramp itself would scale its collider too.
    part(scene, "Deck", ramp, PrimitiveShape::Box, glm::vec3(0.0f), kRampSize, kRampColour);

    Object& car = buildCar(scene);
    Object& robot = buildRobot(scene);
    Object& plane = buildPlane(scene);
    Object& flyer = buildFlyer(scene);

    Camera& carCamera = rigCamera(scene, "CarRig");
    auto& follow = carCamera.object().addComponent<CarCamera>();
    follow.target = Ref<Object>(&car);
    Camera& robotCamera = rigCamera(scene, "RobotRig");
    auto& orbit = robotCamera.object().addComponent<ThirdPersonCamera>();
    orbit.target = Ref<Object>(&robot);
    // The robot and its rig refer to each other: the orbit camera follows the robot, and the motor
    // takes the camera's object as its viewpoint. That link can be made only once both exist.
    robot.getComponent<CharacterMotor>()->viewpoint = Ref<Object>(&robotCamera.object());
    Camera& planeCamera = rigCamera(scene, "FlyingCarRig");
    auto& chase = planeCamera.object().addComponent<CarCamera>();
    // The flying car and the flyer reuse the car's follow camera, set with their own distance and
    // height; the car's own rig keeps the defaults.
    chase.target = Ref<Object>(&plane);
    chase.distance = 11.0f;
    chase.height = 3.5f;
    Camera& flyerCamera = rigCamera(scene, "FlyerRig");
    auto& trail = flyerCamera.object().addComponent<CarCamera>();
    trail.target = Ref<Object>(&flyer);
    trail.distance = 9.0f;
    trail.height = 3.0f;

    auto& probe = scene.createObject("Sandbox").addComponent<KitsSandboxProbe>();
    probe.car = Ref<Object>(&car);
    probe.robot = Ref<Object>(&robot);
    probe.plane = Ref<Object>(&plane);
    probe.flyer = Ref<Object>(&flyer);
    probe.carCamera = Ref<Camera>(&carCamera);
    probe.robotCamera = Ref<Camera>(&robotCamera);
    probe.planeCamera = Ref<Camera>(&planeCamera);
    probe.flyerCamera = Ref<Camera>(&flyerCamera);

    content::buildStage(scene, {.cameraPosition = {-1.0f, 6.5f, -13.0f}, .cameraTarget = {-1.5f, 0.8f, 3.0f}});
}
