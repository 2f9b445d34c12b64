// Street life. Cars wear bright body colours with a dark cabin, white lamps
// in front and red ones behind, so a driver reads which way one goes; people
// wear shirts and trousers of everyday colours with skin-toned heads and
// swing their arms and legs as they walk; dogs trot with a wagging tail.
#include "content/gameplay/traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "combat/damage/damage_manager.h"
#include "combat/enemies/animal_character_damage.h"
#include "combat/traffic/hen_run.h"
#include "combat/traffic/my_animal_controller.h"
#include "combat/traffic/npc_handler.h"
#include "combat/traffic/roosters.h"
#include "combat/traffic/traffic_spawners.h"
#include "combat/traffic/traffic_tuning.h"
#include "content/gameplay/city_plan.h"
#include "content/effects.h"
#include "content/gameplay/expire.h"
#include "content/stage.h"
#include "kits/character_ai/civilian_ai.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "vehicles/movement_controller.h"

using namespace platform;
using content::CityBlock;
using content::CityPlan;
using content::lit;
using content::part;
using content::pivot;

namespace {

constexpr glm::vec4 kGlass{0.08f, 0.1f, 0.14f, 1.0f};
constexpr glm::vec4 kTyre{0.04f, 0.04f, 0.04f, 1.0f};
constexpr glm::vec4 kHeadLamp{1.0f, 0.97f, 0.85f, 1.0f};
constexpr glm::vec4 kTailLamp{0.9f, 0.05f, 0.05f, 1.0f};
constexpr glm::vec4 kWhite{0.95f, 0.95f, 0.92f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kOrange{1.0f, 0.5f, 0.08f, 1.0f};
// m/s at most that one neighbour close by pushes a walker (person, dog, hen)
// aside; under their pace, so it never cancels their walk.
constexpr float kWalkerSeparation = 0.5f;

// Where a walker's hits find it: a capsule of `radius` and `height` on its
// feet, its middle `centre` above them.
struct WalkerCapsule {
    // `centre` is about half of `height`, so the capsule stands on the feet: a person's 1.75 with
    // a centre at 0.88 runs from the ground to the crown.
    float radius, height, centre;
};

// A walker (person, dog, rooster): an agent of `radius` and `height` at
// `speed` on the one navigation crowd and, where it can be hit, its
// capsule on a kinematic body, carried by the agent rather than by forces.
NavMeshAgent& walkerBody(Object& root, float radius, float height, float speed, std::optional<WalkerCapsule> solid = {}) {
    // Without `solid` the walker gets no collider and no body at all, only the agent; the roosters
    // are built that way.
    if (solid) {
        auto& capsule = root.addComponent<CapsuleCollider>();
        capsule.radius = solid->radius;
        capsule.height = solid->height;
        capsule.center = {0.0f, solid->centre, 0.0f};
        auto& rb = root.addComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
    }
    auto& agent = root.addComponent<NavMeshAgent>();
    agent.speed = speed;
    agent.radius = radius;
    agent.height = height;
    // Kept well under the walking pace: pushed off at full strength by a
    // robot coming the other way, a walker stands still in its path at a
    // corner and the two hold each other there.
    agent.separationWeight = kWalkerSeparation;
    // Handed back so the caller can set what differs between walkers, such as acceleration,
    // turning speed and stopping distance.
    return agent;
}

// Moves a finished controller into shared, constant ownership, so nobody can alter it once an
// animator uses it.
std::shared_ptr<const AnimatorController> share(AnimatorController c) {
    return std::make_shared<const AnimatorController>(std::move(c));
}

// A swing of a limb about x, from -a to a and back over `period`.
AnimTrack swing(const char* target, float a, float period, float phase = 0.0f) {
    // `phase` is not a fraction of the period: any value but 0 just mirrors the swing. With a = 28
    // and a period of 1 s the keys are 28, -28, 28 at 0, 0.5 and 1; any other phase gives -28, 28,
    // -28. First and last key agree, so the loop has no jump.
    const float s = phase == 0.0f ? 1.0f : -1.0f;
    return {target, AnimProperty::Rotation,
            {{0.0f, glm::vec3(s * a, 0, 0)}, {period * 0.5f, glm::vec3(-s * a, 0, 0)}, {period, glm::vec3(s * a, 0, 0)}}};
}

// Lies down backwards over half a second and stays down.
AnimTrack topple() {
    // The last key repeats the one before it, which holds the pose up to 2 s, the length of the
    // Death state that uses this track.
    return {"", AnimProperty::Rotation, {{0.0f, glm::vec3(0.0f)}, {0.5f, glm::vec3(-85.0f, 0, 0)}, {2.0f, glm::vec3(-85.0f, 0, 0)}}};
}

// ---- cars -------------------------------------------------------------------

const Template& carExplosion() {
    // Made on the first call and shared by all cars. Being a function static, it stays at one
    // address for the rest of the program, so cars can keep a pointer to it. At 400 a second over
    // 0.15 s it throws about 60 particles, under the cap of 120.
    static const Template t{"TrafficExplosion", [](Object& root) {
                                content::addEffect(root, {.startColor = {1.0f, 0.8f, 0.3f, 1.0f},
                                                          .endColor = {0.2f, 0.2f, 0.2f, 0.0f}, .startSpeed = 7.0f,
                                                          .startSize = 1.0f, .startLifetime = 1.0f, .spread = 180.0f,
                                                          .duration = 0.15f, .emissionRate = 400.0f, .maxParticles = 120});
                                auto& a = root.addComponent<AudioSource>();
                                a.clip = "explosion";
                                a.volume = 0.8f;
                                a.playOnAwake = true;
                                // The last particle fades about 0.15 + 1.0 s after the start, so
                                // the object can go at 2.5 s without cutting the burst short.
                                root.addComponent<Expire>().seconds = 2.5f;
                            }};
    return t;
}

// The burnt hull for a car's DamageManager to leave behind, shared and kept like the explosion
// above. It has no collider or body, so it blocks nobody.
const Template& carWreck() {
    static const Template t{"TrafficWreck", [](Object& root) {
                                Scene& scene = root.scene();
                                part(scene, "Hull", root, PrimitiveShape::Box, {0, 0.45f, 0}, {1.8f, 0.8f, 4.0f}, {0.1f, 0.09f, 0.08f, 1.0f},
                                     {4.0f, 12.0f, -5.0f});
                                // Wrecks clear themselves away, so they do not pile up in the
                                // street however many cars are destroyed.
                                root.addComponent<Expire>().seconds = 8.0f;
                            }};
    return t;
}

// Builds one car on `root`, with +z as its front. What is seen hangs under "Model"; what drives,
// sounds and takes damage sits on the root. The car templates call it for each spawn, so each car
// reads the traffic tuning as it stands at that moment.
void trafficCar(Object& root, const glm::vec4& paint, bool taxi) {
    Scene& scene = root.scene();
    root.setTag("Vehicle");
    Object& body = pivot(scene, "Model", root);
    part(scene, "Body", body, PrimitiveShape::Box, {0, 0.6f, 0}, {1.8f, 0.65f, 4.1f}, paint);
    part(scene, "Cabin", body, PrimitiveShape::Box, {0, 1.15f, -0.25f}, {1.6f, 0.5f, 2.1f}, paint);
    part(scene, "Windscreen", body, PrimitiveShape::Box, {0, 1.15f, 0.82f}, {1.5f, 0.42f, 0.05f}, kGlass, {-20, 0, 0});
    // One dark box does for the windows on both sides: 1.62 wide against the cabin's 1.6, it
    // stands out by 1 cm left and right, while its smaller length and height leave paint visible
    // round it.
    part(scene, "Windows", body, PrimitiveShape::Box, {0, 1.18f, -0.25f}, {1.62f, 0.34f, 1.8f}, kGlass);
    part(scene, "Bumper", body, PrimitiveShape::Box, {0, 0.38f, 2.07f}, {1.85f, 0.18f, 0.1f}, {0.2f, 0.2f, 0.22f, 1.0f});
    for (float x : {-0.62f, 0.62f}) {
        lit(part(scene, "HeadLamp", body, PrimitiveShape::Box, {x, 0.7f, 2.06f}, {0.38f, 0.16f, 0.04f}, kHeadLamp), kHeadLamp);
        lit(part(scene, "TailLamp", body, PrimitiveShape::Box, {x, 0.7f, -2.06f}, {0.34f, 0.14f, 0.04f}, kTailLamp), kTailLamp);
    }
    if (taxi)
        lit(part(scene, "Sign", body, PrimitiveShape::Box, {0, 1.48f, -0.3f}, {0.6f, 0.18f, 0.25f}, kWhite), {0.8f, 0.8f, 0.5f, 1});
    // A cylinder stands along y, so the turn of 90 about z lays it across the car like an axle. At
    // 0.66 across with its centre 0.34 up, the tyre ends 1 cm above the road.
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f})
            part(scene, "Wheel", body, PrimitiveShape::Cylinder, {x, 0.34f, z}, {0.66f, 0.12f, 0.66f}, kTyre, {0, 0, 90});
    // Slightly larger than the painted body of 1.8 by 4.1. The centre is half the height of 1.5,
    // so the box reaches down to the road.
    auto& box = root.addComponent<BoxCollider>();
    box.size = {1.9f, 1.5f, 4.2f};
    box.center = {0.0f, 0.75f, 0.0f};
    auto& rb = root.addComponent<Rigidbody>();
    // The navigation agent moves the car; a body that also answered to forces and gravity would
    // pull against it.
    rb.isKinematic = true;
    rb.useGravity = false;
    const TrafficTuning& t = TrafficTuning::get();
    auto& agent = root.addComponent<NavMeshAgent>();
    agent.speed = t.carSpeed;
    agent.acceleration = 10.0f;
    agent.radius = 1.2f;
    agent.height = 1.6f;
    auto& walker = root.addComponent<movement_controller>();
    walker.stop_distance = 3.0f;
    auto& hum = root.addComponent<AudioSource>();
    hum.clip = "engine";
    hum.loop = true;
    hum.volume = 0.15f;
    hum.playOnAwake = true;
    auto& dm = root.addComponent<DamageManager>();
    dm.is_traffic = true;
    dm.HP = 100.0f;
    // This and the next line store addresses of function statics, so they stay valid long after
    // the car itself is gone.
    dm.car_explo = &carExplosion();
    dm.Effect = &carWreck();
    dm.HitSound = {"hit"};
}

struct CarLook {
    // Becomes the template's name. It is a pointer to a string literal, so copies of the look can
    // keep it.
    const char* name;
    glm::vec4 paint;
    // Adds the lit sign on the roof.
    bool taxi;
};

// The order matters: buildLevelTraffic picks a car by level and group number, so adding or moving
// a row changes which cars each level shows.
constexpr std::array<CarLook, 6> kCarLooks{{{"TrafficCarRed", {0.78f, 0.12f, 0.1f, 1}, false},
                                            {"TrafficCarBlue", {0.12f, 0.35f, 0.8f, 1}, false},
                                            {"TrafficTaxi", {0.98f, 0.78f, 0.1f, 1}, true},
                                            {"TrafficCarGreen", {0.15f, 0.6f, 0.3f, 1}, false},
                                            {"TrafficCarWhite", {0.9f, 0.9f, 0.88f, 1}, false},
                                            {"TrafficCarTeal", {0.1f, 0.6f, 0.65f, 1}, false}}};

// Built once from kCarLooks and never changed afterwards, because spawners keep pointers to the
// elements and a growing vector would move them. Each template's function holds its own copy of
// the look.
const std::vector<Template>& carTemplates() {
    static const std::vector<Template> cars = [] {
        std::vector<Template> out;
        for (const CarLook& look : kCarLooks)
            out.push_back({look.name, [look](Object& root) { trafficCar(root, look.paint, look.taxi); }});
        return out;
    }();
    return cars;
}

// ---- people -------------------------------------------------------------------

std::shared_ptr<const AnimatorController> walkerMoves(float period) {
    // `period` is one full stride, left step and right step. The legs swing against each other and
    // each arm against the leg on its own side, as people walk. The target names must match the
    // pivots that figure() makes.
    AnimatorController c;
    AnimLayer& base = c.addLayer("Base");
    base.addState("Walk", period, true)
        .track(swing("LegL", 28.0f, period))
        .track(swing("LegR", 28.0f, period, 0.5f))
        .track(swing("ArmL", 22.0f, period, 0.5f))
        .track(swing("ArmR", 22.0f, period));
    // No transition leads here, so the fall plays only when code starts the state by name; it does
    // not loop, so the body falls once.
    base.addState("Death", 2.0f, false).track(topple());
    return share(std::move(c));
}

struct PersonLook {
    // The shirt also colours the arms, and the skin both head and hands.
    glm::vec4 shirt, trousers, skin, hair;
};

// A figure 1.75 m tall on its own "Model" (which carries the animator), legs
// and arms hung from pivots at the hips and shoulders.
Object& figure(Object& root, const PersonLook& look) {
    // The pivot names LegL, LegR, ArmL and ArmR are what the clips look up, so they are part of
    // the contract. Civilians put their animator on the returned model, while story characters
    // have theirs on the root and write the path as "Model/ArmR".
    Scene& scene = root.scene();
    Object& model = pivot(scene, "Model", root);
    part(scene, "Torso", model, PrimitiveShape::Box, {0, 1.18f, 0}, {0.5f, 0.6f, 0.28f}, look.shirt);
    part(scene, "Head", model, PrimitiveShape::Sphere, {0, 1.65f, 0}, glm::vec3(0.27f), look.skin);
    part(scene, "Hair", model, PrimitiveShape::Sphere, {0, 1.72f, -0.03f}, {0.28f, 0.16f, 0.28f}, look.hair);
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.13f : 0.13f;
        // The pivot sits 0.88 up, just the leg's length, and the box hangs half of that below it.
        // So the leg turns about the hip and a straight leg ends at the ground.
        Object& leg = pivot(scene, side == 0 ? "LegL" : "LegR", model, {x, 0.88f, 0});
        part(scene, "Leg", leg, PrimitiveShape::Box, {0, -0.44f, 0}, {0.2f, 0.88f, 0.22f}, look.trousers);
        part(scene, "Shoe", leg, PrimitiveShape::Box, {0, -0.85f, 0.05f}, {0.2f, 0.08f, 0.3f}, {0.1f, 0.08f, 0.07f, 1});
        // 0.13 * 2.3 = 0.299, which puts the shoulder just outside the torso's half width of 0.25;
        // the side's sign carries over from the leg.
        Object& arm = pivot(scene, side == 0 ? "ArmL" : "ArmR", model, {x * 2.3f, 1.45f, 0});
        part(scene, "Arm", arm, PrimitiveShape::Box, {0, -0.3f, 0}, {0.13f, 0.6f, 0.15f}, look.shirt);
        part(scene, "Hand", arm, PrimitiveShape::Sphere, {0, -0.64f, 0}, glm::vec3(0.11f), look.skin);
    }
    return model;
}

// Tag and body for a civilian who walks about. Story characters do not use it: they stand still,
// so they get a capsule but no agent.
void personBody(Object& root, float speed) {
    root.setTag("Human");
    auto& agent = walkerBody(root, 0.3f, 1.75f, speed, WalkerCapsule{0.3f, 1.75f, 0.88f});
    agent.acceleration = 6.0f;
    agent.angularSpeed = 360.0f;
}

// civilianTemplates() makes one template from each row, in this order, so a new look needs only a
// new row and a larger array size.
constexpr std::array<PersonLook, 4> kPeople{{
    {{0.2f, 0.45f, 0.75f, 1}, {0.15f, 0.15f, 0.2f, 1}, {0.93f, 0.76f, 0.62f, 1}, {0.25f, 0.15f, 0.08f, 1}},
    {{0.85f, 0.3f, 0.35f, 1}, {0.3f, 0.3f, 0.35f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.08f, 0.06f, 0.05f, 1}},
    {{0.95f, 0.8f, 0.25f, 1}, {0.2f, 0.3f, 0.55f, 1}, {0.8f, 0.6f, 0.45f, 1}, {0.6f, 0.45f, 0.2f, 1}},
    {{0.3f, 0.65f, 0.4f, 1}, {0.45f, 0.35f, 0.25f, 1}, {0.98f, 0.85f, 0.75f, 1}, {0.85f, 0.75f, 0.5f, 1}},
}};

// One template for each look, built once and never resized, since the pedestrian groups hold
// pointers to the elements.
const std::vector<Template>& civilianTemplates() {
    static const std::vector<Template> people = [] {
        std::vector<Template> out;
        for (size_t i = 0; i < kPeople.size(); ++i) {
            const PersonLook look = kPeople[i];
            out.push_back({"Civilian" + std::to_string(i), [look](Object& root) {
                               Object& model = figure(root, look);
                               // Read inside the function and so at each spawn, which lets a
                               // change of the tuning reach people who appear later.
                               const float speed = TrafficTuning::get().walkSpeed;
                               // Ties the stride to the pace so the feet do not seem to slide: a
                               // full stride covers 1.4 m, so 1.4 m/s takes 1 s and 0.9 m/s about
                               // 1.56 s. The clamp keeps extreme speeds from giving frantic or
                               // frozen legs: 0.5 m/s would need 2.8 s and gets 2.
                               model.addComponent<Animator>().setController(walkerMoves(std::clamp(1.4f / speed, 0.4f, 2.0f)));
                               personBody(root, speed);
                               auto& voice = root.addComponent<AudioSource>();
                               voice.volume = 0.7f;
                               auto& ai = root.addComponent<kits::CivilianAI>();
                               ai.deathSoundClips = {"hit"};
                               // Left alone, a stray walker goes after a while; the
                               // groups keep theirs.
                               root.addComponent<kits::SelfDestructTimer>().seconds = 120.0f;
                           }});
        }
        return out;
    }();
    return people;
}

// ---- dogs -------------------------------------------------------------------

std::shared_ptr<const AnimatorController> trot() {
    // Diagonal pairs move together, front left with back right and then the other two, as in a
    // real trot. The tail wags 30 degrees to either side in the same loop, with -40 about x kept
    // in every key so that it stays raised.
    constexpr float kStep = 0.45f;
    AnimatorController c;
    c.addLayer("Base")
        .addState("Trot", kStep, true)
        .track(swing("LegFL", 30.0f, kStep))
        .track(swing("LegBR", 30.0f, kStep))
        .track(swing("LegFR", 30.0f, kStep, 0.5f))
        .track(swing("LegBL", 30.0f, kStep, 0.5f))
        .track({"Tail", AnimProperty::Rotation,
                {{0.0f, glm::vec3(-40, -30, 0)}, {kStep * 0.5f, glm::vec3(-40, 30, 0)}, {kStep, glm::vec3(-40, -30, 0)}}});
    return share(std::move(c));
}

// Builds one dog at the world position `at`, roaming the points in `park`; those are scene objects
// and have to exist before this call. `n` only makes the name, so callers give each dog its own
// number.
Object& buildDog(Scene& scene, Object& parent, const glm::vec3& at, const glm::vec4& coat, const std::vector<Ref<Object>>& park,
                 float speed, int n) {
    Object& dog = scene.createObject("Dog" + std::to_string(n), &parent);
    dog.transform().setPosition(at);
    Object& model = pivot(scene, "Model", dog);
    part(scene, "Body", model, PrimitiveShape::Box, {0, 0.5f, 0}, {0.35f, 0.32f, 0.8f}, coat);
    part(scene, "Head", model, PrimitiveShape::Box, {0, 0.72f, 0.48f}, {0.26f, 0.26f, 0.3f}, coat);
    part(scene, "Snout", model, PrimitiveShape::Box, {0, 0.66f, 0.66f}, {0.14f, 0.12f, 0.14f}, {0.1f, 0.08f, 0.07f, 1});
    part(scene, "EarL", model, PrimitiveShape::Box, {-0.1f, 0.88f, 0.44f}, {0.06f, 0.12f, 0.08f}, coat);
    part(scene, "EarR", model, PrimitiveShape::Box, {0.1f, 0.88f, 0.44f}, {0.06f, 0.12f, 0.08f}, coat);
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) {
        // The name says where the leg goes: its fourth letter is F or B for front or back, its
        // fifth L or R. "LegBR" gives x = 0.12 and z = -0.3, so a renamed leg would move as well
        // as lose its clip.
        const float x = leg[4] == 'L' ? -0.12f : 0.12f, z = leg[3] == 'F' ? 0.3f : -0.3f;
        Object& p = pivot(scene, leg, model, {x, 0.38f, z});
        part(scene, "Leg", p, PrimitiveShape::Box, {0, -0.19f, 0}, {0.09f, 0.38f, 0.09f}, coat);
    }
    // The pivot is at the rump and the tuft lies behind it, so turning the pivot wags the tail
    // instead of spinning it on the spot.
    Object& tail = pivot(scene, "Tail", model, {0, 0.6f, -0.4f});
    part(scene, "Tuft", tail, PrimitiveShape::Box, {0, 0.0f, -0.15f}, {0.06f, 0.06f, 0.3f}, coat);
    model.addComponent<Animator>().setController(trot());
    Object& smoke = pivot(scene, "Smoke", dog, {0, 0.6f, 0});
    content::addEffect(smoke, {.startColor = {0.9f, 0.9f, 0.9f, 0.8f}, .endColor = {0.7f, 0.7f, 0.7f, 0.0f}, .startSpeed = 1.5f,
                               .startSize = 0.4f, .startLifetime = 0.8f, .spread = 180.0f, .emissionRate = 30.0f});
    // Hidden from the start; the animal controller below gets the reference, so the puff can be
    // shown when it is wanted.
    smoke.setActive(false);
    auto& agent = walkerBody(dog, 0.3f, 0.9f, speed, WalkerCapsule{0.25f, 0.9f, 0.5f});
    // Within 0.6 m of a point counts as there, so the dog need not stand exactly on it, which is
    // hard when another is in the way.
    agent.stoppingDistance = 0.6f;
    agent.angularSpeed = 360.0f;
    auto& bark = dog.addComponent<AudioSource>();
    bark.clip = "jump";
    bark.volume = 0.6f;
    auto& wander = dog.addComponent<MyAnimalController>();
    wander.waypoints = park;
    wander.smoke = Ref<Object>(&smoke);
    wander.audioSource = Ref<AudioSource>(&bark);
    // A blast's "ApplyDamage" reaches the dog as a fright.
    dog.addComponent<AnimalCharacterDamage>().AIComponent = Ref<Object>(&dog);
    return dog;
}

// ---- story characters ---------------------------------------------------------

// On the character's root, where its handler takes the animation's events.
std::shared_ptr<const AnimatorController> storyMoves(bool sweeper) {
    // Both characters get the same shape of graph: a looping pastime, a reaction that "React" sets
    // off from any state, and a way back once the reaction has run its full length. The trigger's
    // name is the same for both, so the code that sets it need not know which character it has.
    AnimatorController c;
    c.addTrigger("React");
    AnimLayer& base = c.addLayer("Base");
    if (sweeper) {
        // Both arms swing the same way at the same time, as two hands on one broom do, and the
        // last keys equal the first, so the loop closes without a jerk.
        base.addState("Sweep", 1.2f, true)
            .track({"Model/ArmR", AnimProperty::Rotation,
                    {{0.0f, glm::vec3(-30, 0, 20)}, {0.6f, glm::vec3(-30, 0, -20)}, {1.2f, glm::vec3(-30, 0, 20)}}})
            .track({"Model/ArmL", AnimProperty::Rotation,
                    {{0.0f, glm::vec3(-40, 0, 15)}, {0.6f, glm::vec3(-40, 0, -15)}, {1.2f, glm::vec3(-40, 0, 15)}}});
        // Up on the toes with the sword high, then down in a stamp.
        base.addState("Stomp", 1.0f, false)
            .track({"Model/ArmR", AnimProperty::Rotation, {{0.0f, glm::vec3(-30, 0, 0)}, {0.5f, glm::vec3(-170, 0, 0)}, {0.65f, glm::vec3(-60, 0, 0)}}})
            .track({"Model", AnimProperty::Position, {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(0, 0.5f, 0)}, {0.6f, glm::vec3(0)}}})
            .event(0.1f, "PlayVO")
            .event(0.6f, "Damage");
        // The reaction cuts into the sweeping at once. Its "Damage" event comes at 0.6 s, the very
        // key at which the model is back on the ground; move one and the other has to follow.
        base.addAnyStateTransition("Stomp").when("React");
        base.addTransition("Stomp", "Sweep").afterExitTime(1.0f);
    } else {
        // Only the right arm strums, 15 degrees there and back twice a second. The left arm has
        // two equal keys, which hold it up at the guitar's neck.
        base.addState("Strum", 0.5f, true)
            .track({"Model/ArmR", AnimProperty::Rotation, {{0.0f, glm::vec3(-50, 0, 30)}, {0.25f, glm::vec3(-35, 0, 30)}, {0.5f, glm::vec3(-50, 0, 30)}}})
            .track({"Model/ArmL", AnimProperty::Rotation, {{0.0f, glm::vec3(-60, 0, -40)}, {0.5f, glm::vec3(-60, 0, -40)}}});
        // The first keys equal the strumming pose at the start of its loop, so the arms fly up
        // from the guitar without a visible jump.
        base.addState("Startle", 1.0f, false)
            .track({"Model/ArmL", AnimProperty::Rotation, {{0.0f, glm::vec3(-60, 0, -40)}, {0.3f, glm::vec3(-160, 0, -20)}, {1.0f, glm::vec3(0)}}})
            .track({"Model/ArmR", AnimProperty::Rotation, {{0.0f, glm::vec3(-50, 0, 30)}, {0.3f, glm::vec3(-160, 0, 20)}, {1.0f, glm::vec3(0)}}})
            .event(0.3f, "PlayVO")
            .event(0.5f, "PlayParticle");
        base.addAnyStateTransition("Startle").when("React");
        base.addTransition("Startle", "Strum").afterExitTime(1.0f);
    }
    return share(std::move(c));
}

// Puts the dust on `at` and gives it to the handler to play at the stamp; it must not start by
// itself, hence playOnAwake off. 200 a second over 0.2 s makes about 40 particles, under the cap
// of 60.
void stompDust(Object& at, NpcHandler& npc) {
    auto& dust = content::addEffect(at, {.startColor = {0.8f, 0.7f, 0.55f, 0.9f}, .endColor = {0.6f, 0.55f, 0.45f, 0.0f},
                                         .startSpeed = 6.0f, .startSize = 0.7f, .startLifetime = 0.7f, .spread = 90.0f,
                                         .duration = 0.2f, .emissionRate = 200.0f, .maxParticles = 60, .playOnAwake = false});
    npc.stompParticle = Ref<ParticleSystem>(&dust);
}

// Builds the sweeper or the guitar player, turned to `yaw` degrees. The character stays where it
// is put: it has a capsule to be hit but no agent. The figure comes first, because the props hang
// from its parts and the animator's tracks address them by name.
Object& buildStoryCharacter(Scene& scene, Object& parent, const glm::vec3& at, float yaw, bool sweeper) {
    Object& o = scene.createObject(sweeper ? "Sweeper" : "GuitarPlayer", &parent);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yaw, 0});
    o.setTag("Human");
    const PersonLook look = sweeper ? PersonLook{{0.95f, 0.55f, 0.1f, 1}, {0.2f, 0.25f, 0.35f, 1}, {0.8f, 0.6f, 0.45f, 1}, {0.3f, 0.3f, 0.3f, 1}}
                                    : PersonLook{{0.1f, 0.1f, 0.12f, 1}, {0.2f, 0.2f, 0.5f, 1}, {0.93f, 0.76f, 0.62f, 1}, {0.6f, 0.2f, 0.1f, 1}};
    Object& model = figure(o, look);
    auto& npc = o.addComponent<NpcHandler>();
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.75f;
    capsule.center = {0.0f, 0.88f, 0.0f};
    // figure() makes an "ArmR" for every look, and the code below dereferences this without a
    // check, so the name must stay the same in both places.
    Object* arm = model.findChild("ArmR");
    if (sweeper) {
        Object& broom = pivot(scene, "Broom", *arm, {0, -0.6f, 0.1f});
        part(scene, "Handle", broom, PrimitiveShape::Cylinder, {0, -0.2f, 0.2f}, {0.05f, 0.7f, 0.05f}, {0.55f, 0.4f, 0.2f, 1}, {30, 0, 0});
        part(scene, "Brush", broom, PrimitiveShape::Box, {0, -0.8f, 0.55f}, {0.4f, 0.15f, 0.12f}, {0.85f, 0.75f, 0.3f, 1});
        // At the same grip as the broom and on the same arm, so the arm's clips carry whichever is
        // shown. The sword starts hidden, and the handler holds both.
        Object& sword = pivot(scene, "Sword", *arm, {0, -0.6f, 0.1f});
        lit(part(scene, "Blade", sword, PrimitiveShape::Box, {0, -0.1f, 0.55f}, {0.06f, 0.05f, 1.1f}, {0.8f, 0.85f, 0.95f, 1}),
            {0.3f, 0.35f, 0.5f, 1});
        part(scene, "Guard", sword, PrimitiveShape::Box, {0, -0.1f, 0.0f}, {0.3f, 0.06f, 0.06f}, {0.6f, 0.5f, 0.1f, 1});
        sword.setActive(false);
        npc.sweeper = true;
        npc.broom = Ref<Object>(&broom);
        npc.sword = Ref<Object>(&sword);
        npc.clip = "laser";
    } else {
        // Hung from the model, not from an arm, so the guitar keeps still while the hand strums
        // over it.
        Object& guitar = pivot(scene, "Guitar", model, {0.05f, 1.1f, 0.22f});
        part(scene, "GuitarBody", guitar, PrimitiveShape::Sphere, {0, -0.05f, 0}, {0.42f, 0.5f, 0.12f}, {0.75f, 0.35f, 0.1f, 1});
        part(scene, "Neck", guitar, PrimitiveShape::Box, {-0.35f, 0.2f, 0}, {0.6f, 0.06f, 0.04f}, {0.3f, 0.2f, 0.1f, 1}, {0, 0, 30});
        npc.isGuitar = true;
        npc.guitar = Ref<Object>(&guitar);
        npc.clip = "powerup";
    }
    npc.playDialog = true;
    Object& dust = pivot(scene, "StompDust", o, {0, 0.1f, 0});
    stompDust(dust, npc);
    auto& voice = o.addComponent<AudioSource>();
    voice.volume = 0.8f;
    npc.source = Ref<AudioSource>(&voice);
    auto& anim = o.addComponent<Animator>();
    anim.setController(storyMoves(sweeper));
    npc.anim = Ref<Animator>(&anim);
    return o;
}

// ---- where things go ------------------------------------------------------------

int blockIndex(float v) {
    // The sum is 0 at the lower edge of block 0 and grows by one with each pitch. Rounding down
    // and then clamping sends positions outside the city to the nearest end: 2.9 gives 2, -0.3
    // gives 0, and anything past the last block gives kBlocks - 1.
    const float f = (v + CityPlan::halfExtent() - CityPlan::kRoadWidth) / CityPlan::kPitch;
    return std::clamp(static_cast<int>(std::floor(f)), 0, CityPlan::kBlocks - 1);
}

// Makes one child for each point, at world positions and in the order given. The order is the
// route: the callers read the children back by index, and the traffic components are put on the
// holder itself.
Object& waypointHolder(Scene& scene, Object& parent, const std::string& name, const std::vector<glm::vec3>& points) {
    Object& holder = scene.createObject(name, &parent);
    for (size_t i = 0; i < points.size(); ++i) {
        Object& w = scene.createObject("Point" + std::to_string(i), &holder);
        w.transform().setPosition(points[i]);
    }
    return holder;
}

// The lane round blocks [c0, c1] × [r0, r1] that keeps them on the right:
// north on the west side, then east, south and west again.
std::vector<glm::vec3> laneLoop(int c0, int r0, int c1, int r1) {
    // Block c lies between roads c and c + 1, hence the + 1 on the far sides. Each lane is moved
    // from its road's centre towards the blocks: going north on the west road, that is east, the
    // driver's right. Going round the other way would put the cars on the left. c0 and r0 must not
    // exceed c1 and r1.
    const float o = CityPlan::kLaneOffset;
    const float w = CityPlan::roadCentre(c0) + o, e = CityPlan::roadCentre(c1 + 1) - o;
    const float s = CityPlan::roadCentre(r0) + o, n = CityPlan::roadCentre(r1 + 1) - o;
    return {{w, 0, s}, {w, 0, n}, {e, 0, n}, {e, 0, s}};
}

// A ring on the pavement of a block, on the facades' side: the kerb's side
// is left to the robots and crocodiles that come along it.
std::vector<glm::vec3> pavementRing(const CityBlock& b) {
    // Eight points in walking order: a corner, the middle of a side, the next corner and so on.
    // For a block from 0 to 40 the first three are at (2.2, 2.2), (20, 2.2) and (37.8, 2.2). The
    // blocks' 2D y is the world's z.
    const float y = CityPlan::kPavementHeight;
    const float in = 2.2f, corner = 2.2f;
    const glm::vec2 lo = b.min, hi = b.max, mid = (b.min + b.max) * 0.5f;
    return {{lo.x + corner, y, lo.y + corner}, {mid.x, y, lo.y + in}, {hi.x - corner, y, lo.y + corner}, {hi.x - in, y, mid.y},
            {hi.x - corner, y, hi.y - corner}, {mid.x, y, hi.y - in}, {lo.x + corner, y, hi.y - corner}, {lo.x + in, y, mid.y}};
}

// Points spread over an open block, clear of the park's grove of trees.
std::vector<glm::vec3> openPoints(const CityBlock& b) {
    // Six points: a square 6 m off the centre each way, then one 15 m to either side along x. The
    // block has to be more than 30 m wide for those last two to lie on it.
    const glm::vec2 c = (b.min + b.max) * 0.5f;
    const float y = CityPlan::kPavementHeight;
    std::vector<glm::vec3> out;
    for (float dx : {-6.0f, 6.0f})
        for (float dz : {-6.0f, 6.0f}) out.push_back({c.x + dx, y, c.y + dz});
    out.push_back({c.x - 15.0f, y, c.y});
    out.push_back({c.x + 15.0f, y, c.y});
    return out;
}

// Sorts by the distance to each block's centre, not to its edge. The stable sort keeps the plan's
// order among equals, so the same start gives the same list. The pointers lead into the plan's own
// blocks, so blocks() must go on returning that storage and not a copy.
std::vector<const CityBlock*> blocksByDistance(const glm::vec3& from) {
    std::vector<const CityBlock*> out;
    for (const CityBlock& b : content::cityPlan().blocks()) out.push_back(&b);
    auto d = [&](const CityBlock* b) {
        const glm::vec2 c = (b->min + b->max) * 0.5f;
        return glm::length(c - glm::vec2(from.x, from.z));
    };
    std::stable_sort(out.begin(), out.end(), [&](const CityBlock* a, const CityBlock* b) { return d(a) < d(b); });
    return out;
}

// The same templates as pointers, in the order of kCarLooks, as the groups' and spawners' fields
// take them.
std::vector<const Template*> carTemplateList() {
    std::vector<const Template*> out;
    for (const Template& t : carTemplates()) out.push_back(&t);
    return out;
}

}  // namespace

// Lays out the street life round `start`: small car loops, wider spawner paths, pedestrians, park
// dogs, then the two story characters with their dog. All of it hangs from one child of `level`
// and so belongs to that level. No placing is random: it follows from the career level, the start
// and the tuning, so a level looks the same each time. A career level below 1 gets none of it.
void buildLevelTraffic(Scene& scene, Object& level, int careerLevel, const glm::vec3& start, float startYaw) {
    if (careerLevel < 1) return;
    const TrafficTuning& t = TrafficTuning::get();
    Object& life = scene.createObject("StreetLife", &level);
    const auto cars = carTemplateList();
    const int c = blockIndex(start.x), r = blockIndex(start.z);
    auto inCity = [](int i) { return std::clamp(i, 0, CityPlan::kBlocks - 1); };

    // Small loops round single blocks next to the start, and wider ones
    // round four blocks for the spawners.
    const std::array<std::array<int, 2>, 4> around{{{c, r}, {inCity(c - 1), inCity(r + 1)}, {inCity(c + 1), r}, {c, inCity(r - 1)}}};
    // Groups take the four blocks in turn, and the fifth starts again at the first. Near the
    // city's edge, entries can coincide: in the last column c + 1 is clamped back to c, so the
    // third is the start's own block again.
    for (int g = 0; g < t.carGroups; ++g) {
        const auto& at = around[static_cast<size_t>(g) % around.size()];
        Object& holder = waypointHolder(scene, life, "CarGroup" + std::to_string(g), laneLoop(at[0], at[1], at[0], at[1]));
        auto& group = holder.addComponent<car_traffic_>();
        // Adding the level shifts the choice from level to level: group 0 drives index 1, the blue
        // car, on level 1 and index 0, the red one, on level 6. The remainder keeps the index in
        // the list.
        group.car = cars[static_cast<size_t>(careerLevel + g) % cars.size()];
        group.how_many_to_spawn = t.carsPerGroup;
    }
    for (int s = 0; s < t.spawnerLoops; ++s) {
        // Clamped to kBlocks - 2, one less than for a single block, because the loop also takes in
        // c0 + 1 and r0 + 1. At c = 0 and s = 0 the column would be -1 and becomes 0. Each further
        // loop lies one block along the diagonal until it meets the edge.
        const int c0 = std::clamp(c - 1 + s, 0, CityPlan::kBlocks - 2), r0 = std::clamp(r - 1 + s, 0, CityPlan::kBlocks - 2);
        Object& path = waypointHolder(scene, life, "TrafficPath" + std::to_string(s), laneLoop(c0, r0, c0 + 1, r0 + 1));
        auto& spawner = path.addComponent<Traffic_cars>();
        // The extra 2 keeps a spawner from showing the same car as the group with its number: on
        // level 1, group 0 has index 1 and spawner 0 has index 3.
        spawner.TrafficCar = cars[static_cast<size_t>(careerLevel + s + 2) % cars.size()];
        for (size_t i = 0; i < path.childCount(); ++i) spawner.moving_points.emplace_back(path.child(i));
        // laneLoop() always gives four points, so front() is there to take; cars appear at the
        // loop's first corner.
        spawner.spawn_point = spawner.moving_points.front();
        spawner.interval = t.spawnerInterval;
    }

    const auto near = blocksByDistance(start);
    const auto& people = civilianTemplates();
    int groups = 0;
    // Takes the nearest blocks first until the tuned number of groups is reached. Parks are passed
    // over without using up a group, and a city with too few other blocks simply gets fewer
    // groups.
    for (const CityBlock* b : near) {
        if (groups >= t.civilianGroups) break;
        if (b->use == CityBlock::Use::Park) continue;
        // A plaza is open ground, so people there cross it; round any other block they keep to the
        // pavement, clear of the buildings.
        const auto points = b->use == CityBlock::Use::Plaza ? openPoints(*b) : pavementRing(*b);
        Object& holder = waypointHolder(scene, life, "Pedestrians" + std::to_string(groups), points);
        auto& group = holder.addComponent<waypoints_and_spawner_civilion>();
        // Each group lists all the looks but starts one further on: group 1 has 1, 2, 3, 0. So
        // neighbouring groups do not begin with the same person.
        for (size_t i = 0; i < people.size(); ++i) group.civilion.push_back(&people[(i + static_cast<size_t>(groups)) % people.size()]);
        group.how_many_to_spawn = t.civiliansPerGroup;
        ++groups;
    }

    // Dogs in the nearest park.
    const auto park = std::find_if(near.begin(), near.end(), [](const CityBlock* b) { return b->use == CityBlock::Use::Park; });
    if (park != near.end() && t.animalsPerPark > 0) {
        Object& holder = waypointHolder(scene, life, "ParkPoints", openPoints(**park));
        std::vector<Ref<Object>> points;
        for (size_t i = 0; i < holder.childCount(); ++i) points.emplace_back(holder.child(i));
        constexpr std::array<glm::vec4, 3> kCoats{{{0.55f, 0.35f, 0.15f, 1}, {0.15f, 0.12f, 0.1f, 1}, {0.9f, 0.85f, 0.75f, 1}}};
        // Starting points and coats each go round in their own cycle, six points and three coats,
        // so any number of dogs works; the seventh starts on the first one's point.
        for (int d = 0; d < t.animalsPerPark; ++d)
            buildDog(scene, life, points[static_cast<size_t>(d) % points.size()]->transform().position(),
                     kCoats[static_cast<size_t>(d) % kCoats.size()], points, t.animalSpeed, d);
    }

    // On the pavement nearest the start, along its edge: the sweeper and
    // the guitar player a few steps either way, facing the road, and a dog
    // trotting up and down between them.
    const CityBlock* home = nullptr;
    // The list is sorted by distance, so the first match is the nearest block with buildings. If
    // there is none, the story characters and their dog are left out.
    for (const CityBlock* b : near)
        if (b->use == CityBlock::Use::Buildings) {
            home = b;
            break;
        }
    if (home && t.storyCharacters) {
        const float y = CityPlan::kPavementHeight, in = 1.5f;
        // Clamping the start into the block gives the block's nearest point: from a start out on
        // the road that is a point on its edge, with a distance of 0 to that side.
        const glm::vec2 p = glm::clamp(glm::vec2(start.x, start.z), home->min, home->max);
        // The order is low x, high x, low z, high z, and the index is used again for the sides and
        // for `facing` below, so all of them must keep it. Among equal distances min_element takes
        // the first, so a corner counts as an x side.
        const float toEdge[4] = {p.x - home->min.x, home->max.x - p.x, p.y - home->min.y, home->max.y - p.y};
        const int edge = static_cast<int>(std::min_element(toEdge, toEdge + 4) - toEdge);
        // Sides 0 and 1 are the ones at constant x, so the pavement there runs along z.
        const bool alongZ = edge < 2;
        glm::vec2 onPavement = p;
        if (edge == 0) onPavement.x = home->min.x + in;
        if (edge == 1) onPavement.x = home->max.x - in;
        if (edge == 2) onPavement.y = home->min.y + in;
        if (edge == 3) onPavement.y = home->max.y - in;
        // Along the edge, the way the player looks at the start.
        const glm::vec2 ahead{std::sin(glm::radians(startYaw)), std::cos(glm::radians(startYaw))};
        glm::vec2 along = alongZ ? glm::vec2(0, 1) : glm::vec2(1, 0);
        // Makes positive distances mean the way the player looks: with a start yaw of 180, `ahead`
        // is (0, -1), the product with (0, 1) is -1 and `along` turns round to (0, -1).
        if (glm::dot(along, ahead) < 0.0f) along = -along;
        // Yaw out towards the road for each side: yaw 0 looks along +z and 90 along +x, so the low
        // x side needs 270 and the high x side 90.
        const float facing[4] = {270.0f, 90.0f, 180.0f, 0.0f};
        auto at = [&](float d) {
            // The clamp keeps everyone at least 2.5 m inside all four sides, so near a corner a
            // figure stops short instead of standing in the road. Distances past the end all come
            // out at that same limit.
            const glm::vec2 q = glm::clamp(onPavement + along * d, home->min + 2.5f, home->max - 2.5f);
            return glm::vec3(q.x, y, q.y);
        };
        // The sweeper stands 12 m on in the player's direction, and the guitar player 12 m back.
        buildStoryCharacter(scene, life, at(12.0f), facing[edge], true);
        buildStoryCharacter(scene, life, at(-12.0f), facing[edge], false);
        // Points every 6 m from 8 to 26 ahead, so the route runs past the sweeper at 12.
        Object& stretch = waypointHolder(scene, life, "DogWalk", {at(8.0f), at(14.0f), at(20.0f), at(26.0f)});
        std::vector<Ref<Object>> walk;
        for (size_t i = 0; i < stretch.childCount(); ++i) walk.emplace_back(stretch.child(i));
        // Park dogs are numbered from 0 to animalsPerPark - 1, so this number is the next free one
        // and the names stay distinct. This dog is 30 percent faster than those in the park.
        buildDog(scene, life, at(10.0f), {0.75f, 0.55f, 0.3f, 1}, walk, t.animalSpeed * 1.3f, t.animalsPerPark);
    }
}

// Puts a hidden flock in the park nearest to `levelStart`, for RoosterEnabler to show. The enabler
// gets its group before the park is looked for, so in a city without a park it still holds a
// group, just an empty one.
void buildRoosters(Scene& scene, const glm::vec3& levelStart) {
    Object& holder = scene.createObject("Roosters");
    auto& enabler = holder.addComponent<RoosterEnabler>();
    Object& group = scene.createObject("RoosterGroup", &holder);
    enabler.roostersParent = Ref<Object>(&group);
    const auto near = blocksByDistance(levelStart);
    const auto park = std::find_if(near.begin(), near.end(), [](const CityBlock* b) { return b->use == CityBlock::Use::Park; });
    if (park == near.end()) return;
    const auto points = openPoints(**park);
    Object& goals = waypointHolder(scene, group, "RoosterPoints", points);
    for (size_t i = 0; i < 5; ++i) {
        Object& rooster = scene.createObject("Rooster" + std::to_string(i), &group);
        // There are six points for five birds, so each starts at its own; the extra 0.8 m per bird
        // along x varies the places further.
        rooster.transform().setPosition(points[i % points.size()] + glm::vec3(0.8f * static_cast<float>(i), 0, 0));
        part(scene, "Body", rooster, PrimitiveShape::Sphere, {0, 0.4f, 0}, {0.45f, 0.45f, 0.6f}, {0.6f, 0.25f, 0.1f, 1});
        part(scene, "Tail", rooster, PrimitiveShape::Box, {0, 0.6f, -0.3f}, {0.1f, 0.4f, 0.25f}, {0.1f, 0.35f, 0.2f, 1}, {-30, 0, 0});
        part(scene, "Head", rooster, PrimitiveShape::Sphere, {0, 0.75f, 0.25f}, glm::vec3(0.22f), {0.7f, 0.3f, 0.1f, 1});
        part(scene, "Comb", rooster, PrimitiveShape::Box, {0, 0.9f, 0.25f}, {0.05f, 0.14f, 0.18f}, kRed);
        part(scene, "Beak", rooster, PrimitiveShape::Box, {0, 0.72f, 0.38f}, {0.07f, 0.05f, 0.1f}, kOrange);
        // No capsule is passed, so a rooster walks by its agent but has nothing for a hit to find.
        walkerBody(rooster, 0.25f, 0.9f, 1.2f);
        auto& walk = rooster.addComponent<Movement_Navmesh>();
        // Each bird heads for the point two further on, so its goal is never its start: with six
        // points, bird 4 starts at 4 and goes to 6 % 6 = 0.
        walk.points = {Ref<Object>(goals.child((i + 2) % goals.childCount()))};
    }
    // Switched off only after the whole flock is built, which hides the birds and their goals in
    // one step.
    group.setActive(false);
}

// Unlike the walkers, a hen has no agent: a body that answers to physics carries it, and HenRun
// gets that body along with the model and the sound. It is built once, and the reference stays
// valid for the whole program.
const Template& henTemplate() {
    static const Template hen{"Hen", [](Object& root) {
                                  Scene& scene = root.scene();
                                  Object& gfx = pivot(scene, "Model", root);
                                  part(scene, "Body", gfx, PrimitiveShape::Sphere, {0, 0.35f, 0}, {0.5f, 0.45f, 0.6f}, kWhite);
                                  part(scene, "Head", gfx, PrimitiveShape::Sphere, {0, 0.7f, 0.25f}, glm::vec3(0.25f), kWhite);
                                  part(scene, "Comb", gfx, PrimitiveShape::Box, {0, 0.86f, 0.25f}, {0.05f, 0.1f, 0.15f}, kRed);
                                  part(scene, "Beak", gfx, PrimitiveShape::Box, {0, 0.68f, 0.4f}, {0.08f, 0.06f, 0.12f}, kOrange);
                                  // Only the burst of white particles shows at first; the model
                                  // waits until it is switched on.
                                  gfx.setActive(false);
                                  // 150 a second over 0.2 s makes about 30 particles, within the
                                  // cap of 40.
                                  content::addEffect(root, {.startColor = {1, 1, 1, 1}, .endColor = {1, 1, 1, 0},
                                                            .startSpeed = 3.0f, .startSize = 0.2f, .startLifetime = 0.8f,
                                                            .spread = 180.0f, .duration = 0.2f, .emissionRate = 150.0f,
                                                            .maxParticles = 40});
                                  auto& ball = root.addComponent<SphereCollider>();
                                  // Radius and centre height are both 0.3, so the ball just
                                  // touches the ground at the hen's feet.
                                  ball.radius = 0.3f;
                                  ball.center = {0.0f, 0.3f, 0.0f};
                                  auto& rb = root.addComponent<Rigidbody>();
                                  // Drag slows the hen again after a push, so it does not glide on
                                  // for ever.
                                  rb.drag = 2.0f;
                                  // With a ball for a collider the hen would roll as it moves;
                                  // locking all three axes keeps it upright.
                                  rb.constraints = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
                                  auto& cluck = root.addComponent<AudioSource>();
                                  cluck.clip = "step";
                                  cluck.loop = true;
                                  cluck.volume = 0.4f;
                                  cluck.playOnAwake = true;
                                  // Off at first, so the looping sound is not heard while the hen
                                  // is still hidden.
                                  cluck.setEnabled(false);
                                  auto& run = root.addComponent<HenRun>();
                                  run.rb = Ref<Rigidbody>(&rb);
                                  run.speed = 12.0f;
                                  run.gfx = Ref<Object>(&gfx);
                                  run.source = Ref<AudioSource>(&cluck);
                              }};
    return hen;
}
