/*
 * Sets up a self-running show: a road lap with a skyline, a standing robot, a model that changes
 * into a car, a physics-driven car, a flying car, and the cameras and checkpoints that go with
 * them. The helpers make single pieces, and buildAttractLoop places them and passes references to
 * one LiveMainMenu, which is the state they share. The changing model, both cars and both follow
 * cameras are left inactive, so the first view is the standing robot through the main camera.
 * Several pieces are tied together only by equal names or coordinates, so the animation tracks,
 * path points, checkpoints and start markers have to be changed together.
 */
#include "content/frontend/attract_loop.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/frontend/lap_driver.h"
#include "content/stage.h"
#include "frontend/live_main_menu.h"
#include "frontend/next_checkpoint_enable_menu.h"
#include "kits/car/car_camera.h"
#include "kits/car/car_controller.h"
#include "kits/waypoint/waypoint_mover.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"
#include "platform/render/components.h"

using namespace platform;

namespace content::frontend {

namespace {

constexpr glm::vec4 kGround{0.3f, 0.36f, 0.33f, 1.0f};
constexpr glm::vec4 kRoad{0.16f, 0.17f, 0.2f, 1.0f};
constexpr glm::vec4 kLine{0.95f, 0.8f, 0.3f, 1.0f};
constexpr glm::vec4 kTower{0.42f, 0.46f, 0.55f, 1.0f};
constexpr glm::vec4 kTowerDark{0.26f, 0.3f, 0.38f, 1.0f};
constexpr glm::vec4 kArmour{0.95f, 0.52f, 0.12f, 1.0f};
constexpr glm::vec4 kFrame{0.22f, 0.25f, 0.3f, 1.0f};
constexpr glm::vec4 kVisor{0.2f, 0.9f, 0.9f, 1.0f};
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kGlass{0.15f, 0.3f, 0.38f, 1.0f};
constexpr glm::vec4 kWing{0.1f, 0.65f, 0.68f, 1.0f};

// The lap the car drives and where the robot stands: the near side of a
// rectangle of road, the camera looking across it.
constexpr float kLapX = 30.0f;
// The near and far straights are centred on these z values and the side roads on x = ±kLapX, so
// the centre line of the lap is a rectangle of 60 by 40.
constexpr float kLapNear = -20.0f;
constexpr float kLapFar = 20.0f;
constexpr glm::vec3 kRobotSpot{0.0f, 0.0f, kLapNear};
constexpr glm::vec3 kJetSpot{-5.0f, 0.7f, kLapNear};
// The car's body: its centre rides this high over the road on its wheels.
constexpr glm::vec3 kCarHalf{0.95f, 0.4f, 2.1f};
// The car object's origin is the centre of its collider, not road level. With a half height of
// 0.4, the box spans y 0.4 to 1.2 and clears the road by 0.4.
constexpr float kCarRide = 0.8f;
constexpr float kCarMass = 900.0f;
constexpr float kJetSpeed = 16.0f;

Object& point(Scene& scene, Object& parent, const std::string& name, glm::vec3 at) {
    Object& o = scene.createObject(name, &parent);
    o.transform().setPosition(at);
    return o;
}

// Offsets count up from the soles, so root belongs at road level: the legs are 1.5 tall and
// centred at 0.75, which puts their underside at 0. The visor's front face is at z 0.30 against
// the head's 0.275, which makes +z the robot's front.
void robotParts(Scene& scene, Object& root) {
    part(scene, "Legs", root, PrimitiveShape::Box, {0.0f, 0.75f, 0.0f}, {0.9f, 1.5f, 0.5f}, kFrame);
    part(scene, "Torso", root, PrimitiveShape::Box, {0.0f, 2.0f, 0.0f}, {1.5f, 1.2f, 0.8f}, kArmour);
    part(scene, "Head", root, PrimitiveShape::Box, {0.0f, 2.9f, 0.0f}, {0.6f, 0.5f, 0.55f}, kFrame);
    part(scene, "Visor", root, PrimitiveShape::Box, {0.0f, 2.95f, 0.26f}, {0.45f, 0.14f, 0.08f}, kVisor);
    part(scene, "ArmL", root, PrimitiveShape::Box, {-1.0f, 1.9f, 0.0f}, {0.4f, 1.3f, 0.45f}, kArmour);
    part(scene, "ArmR", root, PrimitiveShape::Box, {1.0f, 1.9f, 0.0f}, {0.4f, 1.3f, 0.45f}, kArmour);
}

// As with the robot, root is at road level: a wheel 0.8 across centred at y 0.4 just touches 0.
// Three models share these parts (the changing one, the driven car and the flying car), so an edit
// here shows in all of them.
void carParts(Scene& scene, Object& root) {
    part(scene, "Body", root, PrimitiveShape::Box, {0.0f, 0.55f, 0.0f}, {1.9f, 0.6f, 4.2f}, kArmour);
    part(scene, "Cabin", root, PrimitiveShape::Box, {0.0f, 1.05f, -0.3f}, {1.6f, 0.5f, 2.0f}, kGlass);
    part(scene, "Stripe", root, PrimitiveShape::Box, {0.0f, 0.87f, 1.3f}, {0.5f, 0.05f, 1.4f}, kFrame);
    const float xs[] = {-0.95f, 0.95f};
    const float zs[] = {-1.35f, 1.35f};
    int n = 0;
    for (float x : xs) {
        for (float z : zs) {
            Object& w = part(scene, "Wheel" + std::to_string(n++), root, PrimitiveShape::Cylinder, {x, 0.4f, z},
                             {0.8f, 0.14f, 0.8f}, kTyre);
            // A quarter turn about z lays the upright cylinder on its side, so that its axis runs
            // across the car.
            w.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        }
    }
}

// The change from robot to car: the robot folds down and away while the
// car's parts grow out of it.
AnimatorController changeController() {
    // The track paths are the names of the two child groups that buildAttractLoop puts under
    // "Transformer"; renaming a group means renaming it here too. The default state holds the
    // robot at full size and the car at 0.01. No transition to "Robot2Car" is added here, so that
    // state has to be started by name.
    AnimatorController c;
    AnimLayer layer;
    layer.name = "Base";
    layer.defaultState = "Robot";
    layer.addState("Robot", 1.0f, true)
        .track({"RobotParts", AnimProperty::Scale, {{0.0f, glm::vec3(1.0f)}}})
        .track({"CarParts", AnimProperty::Scale, {{0.0f, glm::vec3(0.01f)}}});
    // The robot squashes until 0.6 s, then shrinks to 0.01 by 1.6 s while tipping over by 80
    // degrees. The car stays tiny until 0.9 s, swells to 1.05 at 2.1 s and settles at 1.0 at 2.4
    // s. Between 0.9 and 1.6 s both are on the move, which covers the swap.
    layer.addState("Robot2Car", 2.5f)
        .track({"RobotParts", AnimProperty::Scale,
                {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(1.1f, 0.8f, 1.1f)}, {1.6f, glm::vec3(0.01f)}}})
        .track({"RobotParts", AnimProperty::Rotation, {{0.0f, glm::vec3(0.0f)}, {1.6f, glm::vec3(80.0f, 0.0f, 0.0f)}}})
        .track({"CarParts", AnimProperty::Scale,
                {{0.0f, glm::vec3(0.01f)}, {0.9f, glm::vec3(0.01f)}, {2.1f, glm::vec3(1.05f)}, {2.4f, glm::vec3(1.0f)}}});
    c.layers.push_back(std::move(layer));
    return c;
}

Object& camera(Scene& scene, const std::string& name, float depth) {
    Object& o = scene.createObject(name);
    auto& cam = o.addComponent<Camera>();
    cam.depth = depth;
    cam.fieldOfView = 55.0f;
    return o;
}

// The points hang under a root of their own and not under the mover; as its children they would
// travel along with it and never be reached. They are added in the order given, which is the order
// of the route. The component is returned so that the caller can set its speed and turning.
kits::WaypointMover& path(Scene& scene, Object& mover, const std::string& name, std::initializer_list<glm::vec3> points) {
    Object& root = scene.createObject(name);
    auto& m = mover.addComponent<kits::WaypointMover>();
    int i = 0;
    for (const glm::vec3& p : points) m.waypoints.emplace_back(&point(scene, root, "Point" + std::to_string(i++), p));
    return m;
}

// A mover that glides along its path yet still meets trigger volumes.
void kinematicBody(Object& o, glm::vec3 size, const char* tag) {
    // The collider stays solid, since the checkpoints are the trigger side of the meeting. Being
    // kinematic and free of gravity, the body leaves the motion to the waypoint mover.
    o.setTag(tag);
    o.addComponent<BoxCollider>().size = size;
    auto& body = o.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

// Makes a trigger box that reports to the given show under its number: 0 for the driven car, 1 and
// 2 for the flying car. The mover and follow camera are not set here; the caller fills them in for
// the flying car's two.
NextCheckpointEnableMenu& checkpoint(Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size,
                                     LiveMainMenu& show, int number) {
    Object& o = point(scene, *scene.find("Checkpoints"), name, at);
    auto& volume = o.addComponent<BoxCollider>();
    volume.size = size;
    volume.isTrigger = true;
    auto& c = o.addComponent<NextCheckpointEnableMenu>();
    c.liveMainMenu = Ref<LiveMainMenu>(&show);
    c.checkNum = number;
    return c;
}

void scenery(Scene& scene) {
    Object& world = scene.createObject("Scenery");
    // The ground is solid: the lap's car runs on it.
    part(scene, "Ground", world, PrimitiveShape::Box, {0.0f, -0.5f, 0.0f}, {600.0f, 1.0f, 600.0f}, kGround)
        .addComponent<BoxCollider>();
    // The lap: four straights with a centre line on the near one.
    part(scene, "RoadNear", world, PrimitiveShape::Box, {0.0f, 0.01f, kLapNear}, {2 * kLapX + 8, 0.02f, 8.0f}, kRoad);
    part(scene, "RoadFar", world, PrimitiveShape::Box, {0.0f, 0.01f, kLapFar}, {2 * kLapX + 8, 0.02f, 8.0f}, kRoad);
    // The side roads run 40 between the centre lines of the straights. The straights are 8 longer
    // than the lap is wide, reaching x = ±34, and so fill the corners.
    part(scene, "RoadEast", world, PrimitiveShape::Box, {kLapX, 0.01f, 0.0f}, {8.0f, 0.02f, kLapFar - kLapNear}, kRoad);
    part(scene, "RoadWest", world, PrimitiveShape::Box, {-kLapX, 0.01f, 0.0f}, {8.0f, 0.02f, kLapFar - kLapNear}, kRoad);
    // Dashes 2.4 long start every 6.4, leaving gaps of 4. Their centres run from x -27 to 30.6,
    // and their underside at y 0.02 rests on the top of the road slab.
    for (int i = 0; i < 10; ++i) {
        part(scene, "Line" + std::to_string(i), world, PrimitiveShape::Box,
             {-kLapX + 3.0f + static_cast<float>(i) * 6.4f, 0.03f, kLapNear}, {2.4f, 0.02f, 0.25f}, kLine);
    }
    // A skyline beyond the lap.
    const float heights[] = {28, 44, 20, 60, 34, 50, 24, 38, 70, 30, 46, 22};
    // The count must match the heights table. Each tower is centred at half its height to stand on
    // the ground, and i % 3 staggers three rows: tower 4 is 34 high and sits at x -30, y 17, z 88.
    for (int i = 0; i < 12; ++i) {
        const float h = heights[i];
        const float x = -110.0f + static_cast<float>(i) * 20.0f;
        const float z = 70.0f + static_cast<float>(i % 3) * 18.0f;
        part(scene, "Tower" + std::to_string(i), world, PrimitiveShape::Box, {x, h * 0.5f, z}, {14.0f, h, 14.0f},
             i % 2 ? kTower : kTowerDark);
    }
}

}  // namespace

LiveMainMenu& buildAttractLoop(Scene& scene) {
    scenery(scene);
    Object& showObject = scene.createObject("LiveMainMenu");
    auto& show = showObject.addComponent<LiveMainMenu>();

    // The robot standing, and the model that changes into the car.
    Object& robot = scene.createObject("NewRobo");
    robot.transform().setPosition(kRobotSpot);
    // The front is +z, so 180 degrees would look straight at the near side; the extra 20 turn it
    // towards the main camera, which stands to the left at x -7.
    robot.transform().setEulerAngles({0.0f, 200.0f, 0.0f});
    robotParts(scene, robot);
    Object& change = scene.createObject("Transformer");
    change.transform().setPosition(kRobotSpot);
    // Yaw 90 points +z along +x, the same heading as the driven car on the same spot, so the
    // finished change lines up with the car that follows it.
    change.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // The parts sit in a group so that one track can scale and tip them all together about a pivot
    // at road level.
    Object& changeRobot = scene.createObject("RobotParts", &change);
    robotParts(scene, changeRobot);
    Object& changeCar = scene.createObject("CarParts", &change);
    carParts(scene, changeCar);
    change.addComponent<Animator>().setController(changeController());
    change.setActive(false);

    // The car of the car kit and the driver that takes it round its lap.
    Object& car = scene.createObject("LoopCar");
    car.transform().setPosition(kRobotSpot + glm::vec3(0.0f, kCarRide, 0.0f));
    car.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    Object& model = scene.createObject("Model", &car);
    // Lowers the model by the ride height, because carParts measures from the road while the car's
    // origin is 0.8 above it.
    model.transform().setLocalPosition({0.0f, -kCarRide, 0.0f});
    carParts(scene, model);
    car.setTag("Player");
    car.addComponent<BoxCollider>().size = 2.0f * kCarHalf;
    car.addComponent<Rigidbody>().mass = kCarMass;
    auto& chassis = car.addComponent<Vehicle>();
    chassis.brakeForce = 600.0f;
    chassis.addStandardWheels(kCarHalf, 0.4f);
    auto& controls = car.addComponent<kits::CarController>();
    // The player's input stays out of this car; LapDriver on the same object takes it round.
    controls.useInput = false;
    controls.motorForce = 11000.0f;
    controls.topSpeed = 20.0f;
    auto& driver = car.addComponent<LapDriver>();
    // Cruising at 15 stays below the controller's top speed of 20, which leaves the driver some
    // reserve.
    driver.cruiseSpeed = 15.0f;
    driver.cornerSpeed = 8.0f;
    Object& lapRoot = scene.createObject("LoopCarPath");
    // Round the corners of the lap rather than through them.
    const glm::vec3 lapPoints[] = {
        {kLapX - 8.0f, 0.0f, kLapNear}, {kLapX, 0.0f, kLapNear + 8.0f}, {kLapX, 0.0f, kLapFar - 8.0f},
        {kLapX - 8.0f, 0.0f, kLapFar},  {-kLapX + 8.0f, 0.0f, kLapFar}, {-kLapX, 0.0f, kLapFar - 8.0f},
        {-kLapX, 0.0f, kLapNear + 8.0f}, {-kLapX + 8.0f, 0.0f, kLapNear}, {0.0f, 0.0f, kLapNear},
    };
    // The order is the driving direction, starting with the corner ahead of the car. Each corner
    // is two points set 8 back from it, such as (22, -20) then (30, -12), and the last point is
    // the car's starting spot.
    int lapIndex = 0;
    for (const glm::vec3& p : lapPoints) driver.points.emplace_back(&point(scene, lapRoot, "Point" + std::to_string(lapIndex++), p));
    car.setActive(false);

    // The flying car: a run along the near road, a climb round the lap and
    // away over the skyline.
    Object& jet = scene.createObject("FlyingCar");
    jet.transform().setPosition(kJetSpot);
    jet.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    carParts(scene, jet);
    part(scene, "Wings", jet, PrimitiveShape::Box, {0.0f, 0.8f, -0.2f}, {6.0f, 0.12f, 1.2f}, kWing);
    part(scene, "Fin", jet, PrimitiveShape::Box, {0.0f, 1.4f, -1.8f}, {0.12f, 1.0f, 0.8f}, kWing);
    kinematicBody(jet, {2.0f, 1.4f, 4.4f}, "Jet");
    // The fifth and seventh points are also the centres of JetCheckpoint1 and JetCheckpoint2
    // below. Move a point and its checkpoint together, or the flight may miss the trigger.
    auto& flight = path(scene, jet, "FlyingCarPath",
                        {{12.0f, 0.7f, kLapNear}, {26.0f, 5.0f, -14.0f}, {32.0f, 13.0f, 6.0f}, {10.0f, 20.0f, 26.0f},
                         {-30.0f, 24.0f, 30.0f}, {-90.0f, 28.0f, 0.0f}, {-160.0f, 32.0f, -40.0f}});
    flight.speed = kJetSpeed;
    flight.turnSpeed = 90.0f;
    // Smaller than the half sizes of the flying car's checkpoints, 4 and 5, so a position within
    // reach of either shared point is already inside its volume.
    flight.reachDistance = 2.0f;
    // The route ends far beyond the skyline and does not lead back to its first point.
    flight.loop = false;
    jet.setActive(false);

    // Cameras: the change's view is the scene's main camera; the follow
    // cameras take over while their form is out (a higher depth).
    Object& changeView = camera(scene, "Main Camera", 0.0f);
    changeView.setTag("MainCamera");
    // Puts the camera at z -33, 9 outside the near road's edge, so that it looks over the road
    // towards the towers, which begin at z 63.
    changeView.transform().setPosition({-7.0f, 3.6f, kLapNear - 13.0f});
    changeView.transform().lookAt({3.5f, 1.6f, kLapNear});
    Object& carView = camera(scene, "LoopCarCamera", 1.0f);
    auto& carFollow = carView.addComponent<kits::CarCamera>();
    carFollow.target = Ref<Object>(&car);
    carFollow.distance = 12.0f;
    carFollow.height = 4.5f;
    carView.setActive(false);
    Object& jetView = camera(scene, "FlyingCarCamera", 2.0f);
    auto& jetFollow = jetView.addComponent<kits::CarCamera>();
    jetFollow.target = Ref<Object>(&jet);
    jetFollow.distance = 12.0f;
    jetFollow.height = 4.0f;
    jetView.setActive(false);

    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({45.0f, -35.0f, 0.0f});
    sun.addComponent<Light>();
    scene.createObject("Sky").addComponent<Sky>().material = "Sunset";

    // The two markers repeat the position and heading that the car and the flying car were built
    // with. Keep them in step, so that a return to a marker matches the first start.
    Object& start = point(scene, showObject, "PositionOfCar", kRobotSpot + glm::vec3(0.0f, kCarRide, 0.0f));
    start.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    Object& runway = point(scene, showObject, "PositionOfJet", kJetSpot);
    runway.transform().setEulerAngles({0.0f, 90.0f, 0.0f});

    show.transformer = Ref<Object>(&change);
    show.loopCar = Ref<Object>(&car);
    show.flyingCar = Ref<Object>(&jet);
    show.NewRobo = Ref<Object>(&robot);
    show.transformerCamera = Ref<Object>(&changeView);
    show.loopCarCamera = Ref<Object>(&carView);
    show.flyingCarCamera = Ref<Object>(&jetView);
    show.positionOfCar = Ref<Object>(&start);
    show.positionOfJet = Ref<Object>(&runway);

    // This has to exist before the first checkpoint call, which looks it up by name and uses the
    // result at once.
    scene.createObject("Checkpoints");
    // The car's: near the end of its lap, short of where the flying car waits.
    checkpoint(scene, "CarCheckpoint", {-14.0f, 1.0f, kLapNear}, {3.0f, 3.0f, 8.0f}, show, 0);
    // The flying car's: its camera lets go over the far side, and it lands
    // as the robot once it is well away.
    auto& letGo = checkpoint(scene, "JetCheckpoint1", {-30.0f, 24.0f, 30.0f}, {8.0f, 8.0f, 8.0f}, show, 1);
    auto& land = checkpoint(scene, "JetCheckpoint2", {-160.0f, 32.0f, -40.0f}, {10.0f, 10.0f, 10.0f}, show, 2);
    // Only the flying car's checkpoints get a mover and a follow camera; the driven car has no
    // waypoint mover, and its checkpoint goes without both.
    for (NextCheckpointEnableMenu* c : {&letGo, &land}) {
        c->waypointMover = Ref<kits::WaypointMover>(&flight);
        c->autoCam = Ref<kits::CarCamera>(&jetFollow);
    }
    return show;
}

}  // namespace content::frontend
