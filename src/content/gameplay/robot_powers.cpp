// The robot's moves. Each clip poses the robot's looks ("Robot/…") and calls
// SuperPowerScript at the frames where the move lands; the HUD starts a move
// through the level manager, which flags the animator for one frame.
#include "content/gameplay/robot_powers.h"

#include <cmath>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "combat/damage/damage_counter.h"
#include "combat/damage/my_damage.h"
#include "content/effects.h"
#include "content/gameplay/button_shortcut.h"
#include "content/gameplay/enemies.h"
#include "content/gameplay/expire.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "kits/camera_filter/camera_earthquake.h"
#include "level/game_manager.h"
#include "level/super_power_script.h"
#include "level/super_sonic_mode.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;
using content::lit;
using content::part;

namespace {

constexpr glm::vec4 kBlastBlue{0.35f, 0.75f, 1.0f, 0.45f};
constexpr glm::vec4 kSpikeRock{0.42f, 0.36f, 0.3f, 1.0f};
constexpr glm::vec4 kSpikeGlow{1.0f, 0.5f, 0.1f, 1.0f};
constexpr glm::vec4 kBallViolet{0.75f, 0.3f, 1.0f, 1.0f};
constexpr glm::vec4 kMoveButton{0.2f, 0.45f, 0.85f, 1.0f};
// Every move button gets this as its disabledColor, so a move that cannot be used now reads as
// grey.
constexpr glm::vec4 kLocked{0.4f, 0.4f, 0.42f, 0.75f};
constexpr int kMoveText = 26;
constexpr float kMoveW = 178.0f;
constexpr float kMoveH = 66.0f;
// The floor is at 0 and the spikes stand at 5.2: below their origin by that much.
constexpr float kSpikesDrop = SuperPowerScript::kSpikesHeight;

// The shared recipe for one-off puffs: the caller picks colours, count, speed, size and life,
// while the spread of 180 and the duration of 0.2 s stay the same for all of them.
ParticleSystem& shortBurst(Object& o, glm::vec4 from, glm::vec4 to, int count, float speed, float size, float life) {
    return content::addEffect(o, content::Effect{.startColor = from, .endColor = to, .startSpeed = speed, .startSize = size,
                                                 .startLifetime = life, .spread = 180.0f, .duration = 0.2f}
                                     .burst(count));
}

// ---- the effects the moves spawn ---------------------------------------------------

// A shell of blue air thrown out ahead of the robot; the first thing it
// meets takes the hit.
const Template kSuperSonicBlast{"SuperSonicBlast", [](Object& root) {
                                    Scene& scene = root.scene();
                                    // The trigger below has radius 3.5, half of this 7, and the
                                    // same centre 1 m up, so what is hit matches what is seen.
                                    // Change the two together.
                                    lit(part(scene, "Shell", root, PrimitiveShape::Sphere, {0, 1.0f, 0}, glm::vec3(7.0f), kBlastBlue),
                                         kBlastBlue, 0.6f);
                                    lit(part(scene, "Core", root, PrimitiveShape::Sphere, {0, 1.0f, 0}, glm::vec3(2.5f),
                                               {0.85f, 0.95f, 1.0f, 0.8f}),
                                         {0.85f, 0.95f, 1.0f, 1.0f});
                                    shortBurst(root, {0.7f, 0.9f, 1.0f, 1.0f}, {0.2f, 0.4f, 1.0f, 0.0f}, 80, 14.0f, 0.9f, 0.8f);
                                    auto& body = root.addComponent<Rigidbody>();
                                    // Kinematic and free of gravity, so neither forces nor falling
                                    // bend the blast's path.
                                    body.isKinematic = true;
                                    body.useGravity = false;
                                    auto& zone = root.addComponent<SphereCollider>();
                                    zone.radius = 3.5f;
                                    zone.center = {0.0f, 1.0f, 0.0f};
                                    // A trigger reports what it overlaps without pushing it, so
                                    // the blast passes its hit on instead of shoving things like a
                                    // solid ball.
                                    zone.isTrigger = true;
                                    // The same layer as the magic ball and the robot's kick and
                                    // stomp objects, so one set of layer rules decides what all of
                                    // them can touch.
                                    root.setLayer(fight_layers::kRam);
                                    root.addComponent<SuperSonicMode>();
                                    auto& a = root.addComponent<AudioSource>();
                                    a.clip = "explosion";
                                    a.playOnAwake = true;
                                    a.volume = 0.8f;
                                }};

// Rock spikes round where the robot struck the ground. The spawn turns them
// (-90, 0, 0), so their local +z is up and the floor is 5.2 below along -z.
const Template kGroundSpikes{"GroundSpikes", [](Object& root) {
                                 Scene& scene = root.scene();
                                 // Spikes, crack and dust all hang from this one object, so the
                                 // single position track below can raise them together.
                                 Object& field = scene.createObject("Field", &root);
                                 field.transform().setLocalPosition({0.0f, 0.0f, -kSpikesDrop});
                                 // Twelve spikes 0.5236 rad (30 degrees) apart close a full ring.
                                 // The radius runs through 2.0, 3.6 and 5.2 and the height through
                                 // four sizes, to look uneven without random numbers: i = 5 stands
                                 // at 150 degrees, r = 2 + 1.6 * 2 = 5.2, and as 35 % 4 = 3, h =
                                 // 1.4 + 1.5 = 2.9.
                                 for (int i = 0; i < 12; ++i) {
                                     const float a = static_cast<float>(i) * 0.5236f;
                                     const float r = 2.0f + 1.6f * static_cast<float>(i % 3);
                                     const float h = 1.4f + 0.5f * static_cast<float>((i * 7) % 4);
                                     // Local z is up here, so the quarter turn about x lays the
                                     // capsule's long y axis on to z, and lifting the centre by
                                     // half the height puts the spike's foot on the field's plane.
                                     part(scene, "Spike", field, PrimitiveShape::Capsule, {r * std::cos(a), r * std::sin(a), h * 0.5f},
                                           {0.45f, h * 0.5f, 0.45f}, kSpikeRock, {90.0f, 0.0f, 0.0f});
                                 }
                                 // Turned like the spikes, so the disc's flat face looks up; 0.03
                                 // keeps it just above the field's plane instead of in it.
                                 lit(part(scene, "Crack", field, PrimitiveShape::Cylinder, {0, 0, 0.03f}, {8.5f, 0.02f, 8.5f}, kSpikeGlow,
                                            {90.0f, 0.0f, 0.0f}),
                                      kSpikeGlow, 0.8f);
                                 Object& dust = scene.createObject("Dust", &field);
                                 dust.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
                                 shortBurst(dust, {0.6f, 0.5f, 0.4f, 0.9f}, {0.4f, 0.35f, 0.3f, 0.0f}, 60, 6.0f, 1.2f, 1.2f);
                                 // The spikes shoot up out of the ground as they appear.
                                 AnimatorController c;
                                 // The keys replace the field's local position instead of adding
                                 // to it, so both include the drop. With a drop of 5.2 the field
                                 // climbs from z = -8.2 to -5.2, 3 m in a quarter of a second, and
                                 // ends at the rest position set above.
                                 c.addLayer("Base").addState("Erupt", 0.25f).track(
                                     {"Field", AnimProperty::Position,
                                      {{0.0f, glm::vec3(0, 0, -kSpikesDrop - 3.0f)}, {0.25f, glm::vec3(0, 0, -kSpikesDrop)}}});
                                 root.addComponent<Animator>().setController(std::move(c));
                                 auto& a = root.addComponent<AudioSource>();
                                 a.clip = "explosion";
                                 a.pitch = 0.6f;
                                 a.playOnAwake = true;
                             }};

// Sparks over a flat glowing ring, which lies 5 cm above the spawn point. arm() hands it to
// SuperPowerScript as crouchingEffect, together with a point at the robot's feet.
const Template kCrouchBurst{"CrouchBurst", [](Object& root) {
                                Scene& scene = root.scene();
                                shortBurst(root, {1.0f, 0.8f, 0.4f, 1.0f}, {0.8f, 0.3f, 0.1f, 0.0f}, 50, 8.0f, 0.6f, 0.6f);
                                lit(part(scene, "Ring", root, PrimitiveShape::Cylinder, {0, 0.05f, 0}, {3.0f, 0.02f, 3.0f},
                                           {1.0f, 0.7f, 0.3f, 0.7f}),
                                     {1.0f, 0.6f, 0.2f, 1.0f});
                            }};

// The magic ball blows up on the first thing it meets: an area hit round it.
const Template kMagicBall{"MagicBall", [](Object& root) {
                              Scene& scene = root.scene();
                              lit(part(scene, "Orb", root, PrimitiveShape::Sphere, {0, 0, 0}, glm::vec3(0.8f), kBallViolet), kBallViolet);
                              // No burst but a steady stream that leaves a trail: 60 particles a
                              // second living 0.4 s each keep about 24 in the air.
                              content::addEffect(root, {.startColor = {0.85f, 0.5f, 1.0f, 1.0f}, .endColor = {0.4f, 0.1f, 0.8f, 0.0f},
                                                        .startSpeed = 0.8f, .startSize = 0.35f, .startLifetime = 0.4f,
                                                        .spread = 180.0f, .emissionRate = 60.0f});
                              root.setLayer(fight_layers::kRam);
                              // Unlike the blast's body, this one is not made kinematic, so a
                              // velocity or an impulse can carry it; without gravity the throw
                              // does not sag.
                              auto& body = root.addComponent<Rigidbody>();
                              body.useGravity = false;
                              body.mass = 4.0f;
                              auto& c = root.addComponent<SphereCollider>();
                              // A little more than half the orb's 0.8, so the hit comes just as
                              // the visible ball touches something.
                              c.radius = 0.45f;
                              c.isTrigger = true;
                              root.addComponent<MyDamage>();
                          }};

// ---- the robot's clips ----------------------------------------------------------------

// The looks' parts at rest (the looks sit 0.9 below the robot's centre).
constexpr glm::vec3 kLooksRest{0.0f, -0.9f, 0.0f};
// Clips that move a leg write their keys as this point plus an offset and come back to it at the
// end. It has to agree with where the looks hang the leg, or the leg would jump as the clip
// starts.
constexpr glm::vec3 kRightLeg{0.25f, 0.4f, 0.0f};
constexpr glm::vec3 kLeftLeg{-0.25f, 0.4f, 0.0f};

// Builds a rotation track for the child at the path `part`; each key pairs a time in seconds with
// Euler angles in degrees.
AnimTrack rot(const char* part, std::initializer_list<std::pair<float, glm::vec3>> keys) {
    AnimTrack t{part, AnimProperty::Rotation, {}};
    for (const auto& [at, v] : keys) t.keys.emplace_back(at, v);
    return t;
}

// The same for positions. They are local and replace the part's own position, which is why the
// clips write them as rest plus an offset and not as the offset alone.
AnimTrack pos(const char* part, std::initializer_list<std::pair<float, glm::vec3>> keys) {
    AnimTrack t{part, AnimProperty::Position, {}};
    for (const auto& [at, v] : keys) t.keys.emplace_back(at, v);
    return t;
}

// Builds the graph that each robot's animator runs. Idle is the hub: a flag or trigger leads out
// to a move, whose events call SuperPowerScript on the way, and the end of the clip leads back.
// Strings are the only link to the code, so a parameter, state or event renamed here must also be
// renamed where it is set, played or handled.
std::shared_ptr<const AnimatorController> robotMoves() {
    AnimatorController c;
    // A bool stays set until something clears it, so a move flag left true would start the same
    // move again as soon as the robot is back in Idle.
    c.addBool("FlyingKick").addBool("MegaExplosion").addBool("GroundSpikes").addBool("MagicBall").addBool("IsDead");
    c.addTrigger("Stomp");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Idle", 2.0f, true);

    // Wind up, leap and kick: the kick's hit object opens 1.35 s after
    // KickCollider, while the leg is out, and the button comes back a second
    // after StopKick.
    base.addState("FlyingKick", 2.7f)
        .track(pos("Robot", {{0.0f, kLooksRest}, {1.0f, kLooksRest + glm::vec3(0, -0.3f, 0)},
                             {1.35f, kLooksRest + glm::vec3(0, 0.9f, 0.4f)}, {2.2f, kLooksRest + glm::vec3(0, 0.6f, 0.6f)},
                             {2.7f, kLooksRest}}))
        .track(rot("Robot/RightLeg", {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(40, 0, 0)}, {1.4f, glm::vec3(-95, 0, 0)},
                                      {2.3f, glm::vec3(-95, 0, 0)}, {2.7f, glm::vec3(0)}}))
        .track(rot("Robot/LeftLeg", {{0.0f, glm::vec3(0)}, {1.4f, glm::vec3(30, 0, 0)}, {2.7f, glm::vec3(0)}}))
        .event(0.05f, "KickCollider")
        .event(1.7f, "StopKick");

    // Arms thrust forward and the blast leaves the chest.
    base.addState("MegaExplosion", 2.0f)
        .track(rot("Robot/RightArm", {{0.0f, glm::vec3(0)}, {0.6f, glm::vec3(-90, 0, 0)}, {1.6f, glm::vec3(-90, 0, 0)}, {2.0f, glm::vec3(0)}}))
        .track(rot("Robot/LeftArm", {{0.0f, glm::vec3(0)}, {0.6f, glm::vec3(-90, 0, 0)}, {1.6f, glm::vec3(-90, 0, 0)}, {2.0f, glm::vec3(0)}}))
        .event(0.1f, "PlayParticle")
        .event(0.8f, "SuperSonicMode")
        .event(1.9f, "EnableEquipMode");

    // Crouch, gather, and punch the ground: the spikes come up round the robot.
    base.addState("GroundSpikes", 1.8f)
        .track(pos("Robot", {{0.0f, kLooksRest}, {0.5f, kLooksRest + glm::vec3(0, -0.45f, 0)}, {1.3f, kLooksRest + glm::vec3(0, -0.45f, 0)},
                             {1.8f, kLooksRest}}))
        .track(rot("Robot/RightArm", {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(-150, 0, 0)}, {0.75f, glm::vec3(-20, 0, 0)}, {1.8f, glm::vec3(0)}}))
        .event(0.35f, "CrouchingEffect")
        .event(0.75f, "GroundSpikes")
        .event(1.7f, "EnableEquipMode");

    // A throw of the magic ball from the right hand.
    base.addState("MagicBall", 1.3f)
        .track(rot("Robot/RightArm", {{0.0f, glm::vec3(0)}, {0.45f, glm::vec3(-170, 0, 0)}, {0.65f, glm::vec3(-60, 0, 0)}, {1.3f, glm::vec3(0)}}))
        .event(0.5f, "PlayParticleNew")
        .event(0.65f, "SpawnProjectile")
        .event(1.2f, "EnableEquipMode");

    // One foot high, then down hard: lightning, the sweep, the ground's nova.
    base.addState("Stomp", 1.6f)
        .track(rot("Robot/RightLeg", {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(-80, 0, 0)}, {0.8f, glm::vec3(0)}}))
        .track(pos("Robot", {{0.0f, kLooksRest}, {0.5f, kLooksRest + glm::vec3(0, 0.25f, 0)}, {0.8f, kLooksRest + glm::vec3(0, -0.2f, 0)},
                             {1.6f, kLooksRest}}))
        .track(pos("Robot/RightLeg", {{0.0f, kRightLeg}, {0.5f, kRightLeg + glm::vec3(0, 0.35f, 0.2f)}, {0.8f, kRightLeg}}))
        .event(0.2f, "PlayLightning")
        .event(0.4f, "LeftFootStep")
        .event(0.8f, "RightFootStep")
        .event(0.8f, "DamageMethod")
        .event(0.85f, "EnableGroundEffect")
        .event(1.5f, "EnableEquipMode");

    // The throw: wind back and hurl.
    base.addState("THAA", 1.4f)
        .track(rot("Robot/RightArm", {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(-160, 0, 30)}, {0.75f, glm::vec3(-40, 0, 0)}, {1.4f, glm::vec3(0)}}))
        .track(rot("Robot/LeftArm", {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(-30, 0, 0)}, {1.4f, glm::vec3(0)}}))
        .track(pos("Robot/LeftLeg", {{0.0f, kLeftLeg}, {0.5f, kLeftLeg + glm::vec3(0, 0, 0.25f)}, {1.4f, kLeftLeg}}))
        .event(0.75f, "SpawnProjectile")
        .event(0.8f, "DisableDamageObj")
        .event(1.3f, "EnableEquipMode");

    // Laid on its back while the health holds "IsDead".
    base.addState("Dead", 1.0f)
        .track(rot("Robot", {{0.0f, glm::vec3(0)}, {0.6f, glm::vec3(-85, 0, 0)}}))
        .track(pos("Robot", {{0.0f, kLooksRest}, {0.6f, kLooksRest + glm::vec3(0, -0.45f, 0)}}));

    // Parameter and state share a name, so one loop wires all four. A move is entered from Idle
    // alone: a flag raised during another move counts only if it is still set when that one ends.
    // The exit time is a fraction of the clip, so 1.0 lets GroundSpikes run its full 1.8 s, past
    // its last event at 1.7 s.
    for (const char* move : {"FlyingKick", "MegaExplosion", "GroundSpikes", "MagicBall"}) {
        base.addTransition("Idle", move).when(move);
        base.addTransition(move, "Idle").afterExitTime(1.0f);
    }
    base.addTransition("Idle", "Stomp").when("Stomp");
    base.addTransition("Stomp", "Idle").afterExitTime(1.0f);
    // No transition leads into THAA, so it plays only when code starts the state by name; the
    // graph just brings it back to Idle.
    base.addTransition("THAA", "Idle").afterExitTime(1.0f);
    // From any state, so death does not wait for a move to finish and can cut it off before its
    // later events.
    base.addAnyStateTransition("Dead").when("IsDead");
    // No exit time here, unlike the moves: the robot leaves this state as soon as the flag is
    // cleared, wherever the clip stands.
    base.addTransition("Dead", "Idle").whenNot("IsDead");
    return std::make_shared<const AnimatorController>(std::move(c));
}

// ---- the robot's pieces ------------------------------------------------------------------

Object& hitObject(Object& robot, const char* name, glm::vec3 at, float radius) {
    // A child of the robot, with `at` in the robot's own space (+z ahead), so the hit zone travels
    // and turns with it.
    Object& o = robot.scene().createObject(name, &robot);
    o.transform().setLocalPosition(at);
    o.setLayer(fight_layers::kRam);
    auto& c = o.addComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = true;
    o.addComponent<DamageCounter>();
    // Left inactive, so the trigger touches nothing until the object is switched on for a strike.
    o.setActive(false);
    return o;
}

// Gives the effect a child object of its own, so each can sit at its own place and be played by
// itself, and returns the system for SuperPowerScript to hold.
ParticleSystem& effectOn(Object& robot, const char* name, glm::vec3 at, const content::Effect& effect) {
    return content::addEffect(content::pivot(robot.scene(), name, robot, at), effect);
}

// A glowing disc under the robot, hidden until it is switched on. At 0.88 below the centre it lies
// 2 cm above the looks' base at 0.9, so it is not buried in the floor.
Object& groundGlow(Object& robot, const char* name, const glm::vec4& colour) {
    Scene& scene = robot.scene();
    Object& o = part(scene, name, robot, PrimitiveShape::Cylinder, {0.0f, -0.88f, 0.0f}, {2.6f, 0.01f, 2.6f}, colour);
    lit(o, colour, 0.9f);
    o.setActive(false);
    return o;
}

// Fits one robot with all its moves need: the animator, SuperPowerScript, and the child objects
// the script's references point to. Effects are passed as addresses of this file's constants,
// which last as long as the program. Call it once for each robot, since every call adds new
// components and children. An empty `quake` is simply passed on.
void arm(Object& robot, const Ref<kits::CameraEarthquake>& quake) {
    Scene& scene = robot.scene();
    auto& animator = robot.addComponent<Animator>();
    animator.setController(robotMoves());
    auto& powers = robot.addComponent<SuperPowerScript>();
    powers.anim = Ref<Animator>(&animator);
    powers.superSonicEffect = &kSuperSonicBlast;
    Object& blastAt = scene.createObject("SupersonicPosition", &robot);
    // With its radius of 3.5, a blast spawned 4.5 ahead begins 1 m in front of the robot's centre,
    // so it does not start on top of the robot.
    blastAt.transform().setLocalPosition({0.0f, -0.2f, 4.5f});
    powers.supersonicPosition = Ref<Object>(&blastAt);
    // The kick reaches 1.3 + 1.1 = 2.4 m ahead and little to the sides, while the stomp's sphere
    // of radius 3 below surrounds the robot.
    powers.PowerKickObject = Ref<Object>(&hitObject(robot, "PowerKick", {0.0f, 0.0f, 1.3f}, 1.1f));
    powers.stompTrigger = Ref<Object>(&hitObject(robot, "StompHit", {0.0f, -0.6f, 0.0f}, 3.0f));
    powers.crouchingEffect = &kCrouchBurst;
    Object& feet = scene.createObject("CrouchPosition", &robot);
    feet.transform().setLocalPosition({0.0f, -0.85f, 0.6f});
    powers.positionTransform = Ref<Object>(&feet);
    powers.crouchingEffectObject = Ref<Object>(&groundGlow(robot, "CrouchGlow", {1.0f, 0.75f, 0.3f, 0.8f}));
    powers.groundSpikesEffect = &kGroundSpikes;
    powers.groundEffectObject = Ref<Object>(&groundGlow(robot, "SpikesGlow", kSpikeGlow));
    powers.projectile = &kMagicBall;
    Object& hand = scene.createObject("BallPosition", &robot);
    // On the right arm's side and 1.6 ahead, so the ball's trigger of radius 0.45 starts 1.15 in
    // front of the robot's centre.
    hand.transform().setLocalPosition({0.45f, 0.5f, 1.6f});
    powers.projectilePos = Ref<Object>(&hand);
    Object& damage = scene.createObject("DamageObj", &robot);
    damage.setActive(false);
    powers.damageObj = Ref<Object>(&damage);

    // This system and the two after it have playOnAwake off, or they would go off when the scene
    // starts; SuperPowerScript holds them to play at the right frame. At 200 a second over 0.4 s,
    // this one throws about 80 particles.
    powers.novaBlue = Ref<ParticleSystem>(
        &effectOn(robot, "NovaBlue", {0.0f, 0.3f, 0.3f},
                  {.startColor = {0.5f, 0.8f, 1.0f, 1.0f}, .endColor = {0.1f, 0.3f, 1.0f, 0.0f}, .startSpeed = 5.0f, .startSize = 0.5f,
                   .startLifetime = 0.7f, .spread = 180.0f, .duration = 0.4f, .emissionRate = 200.0f, .playOnAwake = false}));
    // The heavier of the two novas, low at the feet: 400 a second over 0.3 s makes about 120
    // particles.
    powers.novaBlue2 = Ref<ParticleSystem>(
        &effectOn(robot, "NovaBlue2", {0.0f, -0.8f, 0.0f},
                  {.startColor = {0.6f, 0.9f, 1.0f, 1.0f}, .endColor = {0.3f, 0.5f, 1.0f, 0.0f}, .startSpeed = 12.0f, .startSize = 0.8f,
                   .startLifetime = 0.8f, .spread = 90.0f, .gravity = 0.5f, .duration = 0.3f, .emissionRate = 400.0f,
                   .playOnAwake = false}));
    powers.lightning = Ref<ParticleSystem>(
        &effectOn(robot, "Lightning", {0.0f, 0.5f, 0.0f},
                  {.startColor = {0.9f, 0.95f, 1.0f, 1.0f}, .endColor = {0.4f, 0.6f, 1.0f, 0.0f}, .startSpeed = 18.0f, .startSize = 0.25f,
                   .startLifetime = 0.3f, .spread = 25.0f, .gravity = -2.0f, .emissionRate = 150.0f, .playOnAwake = false}));

    // The move sounds get a source on a child, so they do not take over an AudioSource that sits
    // on the robot itself.
    Object& voice = scene.createObject("PowerSounds", &robot);
    auto& source = voice.addComponent<AudioSource>();
    powers.source = Ref<AudioSource>(&source);
    powers.clip1 = "explosion";
    powers.clip2 = "jump";
    powers.camShaker = quake;
}

}  // namespace

// Gives other files the very template that arm() hands to the robots, as the constant itself is
// visible only here. The reference stays valid for the whole program.
const Template& superSonicBlastTemplate() { return kSuperSonicBlast; }

// Arms the robots first and builds the buttons after, because the kick button is stored in the
// SuperPowerScript that arm() adds. Robots, camera and HUD canvas must already be set on the game
// manager: one that is missing is skipped and not looked for again.
void buildRobotPowers(Scene& scene, GameManager& gm) {
    Ref<kits::CameraEarthquake> quake;
    if (gm.robotPlayerCamera)
        if (auto* q = gm.robotPlayerCamera->getComponentInChildren<kits::CameraEarthquake>(true)) quake = Ref<kits::CameraEarthquake>(q);
    for (const Ref<Object>& robot : {gm.Player1Obj, gm.Player2Obj})
        if (robot) arm(*robot, quake);
    // Without a HUD the robots keep their moves but get no buttons, keys or pad shortcuts.
    if (!gm.robotPlayerCanvas) return;

    // Three rows of two on the left, between the map and the stick, clear of
    // the camera's track pad and of the mission dialog's card; each with its
    // key (1-6) and a pad button.
    struct Move {
        // Names both the button and its shortcut object.
        const char* name;
        const char* caption;
        // The operation a press calls on the game manager, looked up by name, so it must match the
        // registered one exactly.
        const char* op;
        // Whether the operation is called with `true`; if not, it gets an empty Value.
        bool flag;
        const char* key;
        const char* pad;
    };
    const Move moves[] = {
        {"PowerKickButton", "Kick [1]", "FlyingKick", true, "1", "DPadUp"},
        {"SuperSonicButton", "Blast [2]", "SuperSonicMode", true, "2", "DPadRight"},
        {"GroundSpikesButton", "Spikes [3]", "GroundSpikes", true, "3", "DPadDown"},
        {"MagicBallButton", "Ball [4]", "MagicBall", true, "4", "DPadLeft"},
        {"StompButton", "Stomp [5]", "OnStomp", false, "5", "LeftStick"},
        {"ThrowButton", "Throw [6]", "OnThrow", false, "6", "RightStick"},
    };
    Object& hud = *gm.robotPlayerCanvas;
    // The shortcuts live outside the HUD, so hiding the canvas does not switch them off by itself;
    // each one works through the button it targets.
    Object& keys = scene.createObject("MoveShortcuts");
    int i = 0;
    for (const Move& m : moves) {
        // i % 2 picks the column and i / 2 the row: i = 3 gives x = 22 + 184 = 206 and y = 562 -
        // 76 = 486. Steps of 184 and 76 leave gaps of 6 and 10 between buttons of 178 by 66, so a
        // larger button needs larger steps.
        const float x = 22.0f + 184.0f * static_cast<float>(i % 2);
        const float y = 562.0f - 76.0f * static_cast<float>(i / 2);
        Button& button = content::ui::button(scene, hud, m.name, m.caption, 0.0f, 0.0f, x, y, kMoveW, kMoveH, kMoveButton, &gm,
                                             m.op, m.flag ? Value(true) : Value(), kMoveText);
        button.disabledColor = kLocked;
        Object& b = button.object();
        auto& shortcut = scene.createObject(m.name, &keys).addComponent<ButtonShortcut>();
        shortcut.keys = {m.key};
        shortcut.button = Input::padButton(0, m.pad);
        shortcut.targets = {Ref<Object>(&b)};
        // Only the first entry's button is given to the scripts, as PowerKickBtn, so the kick must
        // stay first in the table. Both robots share that one button.
        if (i == 0)
            for (const Ref<Object>& robot : {gm.Player1Obj, gm.Player2Obj})
                if (robot)
                    if (auto* powers = robot->getComponent<SuperPowerScript>()) powers->PowerKickBtn = Ref<Button>(&button);
        ++i;
    }
}
