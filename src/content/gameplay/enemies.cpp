// Enemy looks: every enemy wears its side's dark steel with one loud colour
// of its own (violet robots, green crocodiles, olive tanks, grey helicopters
// with a red band, black cars with orange flames) and glowing orange eyes or
// lamps, so it reads against the city's pale blocks and the player's red.
#include "content/gameplay/enemies.h"

#include <algorithm>
#include <memory>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "combat/director/ai_controll.h"
#include "combat/enemies/ai_custom.h"
#include "combat/damage/damage.h"
#include "combat/damage/damage_manager.h"
#include "combat/enemies/dino_ragdoll.h"
#include "combat/enemies/enemy_controller_wrap.h"
#include "combat/enemies/enemy_dead.h"
#include "combat/enemies/enemy_fire_grounded.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "combat/enemies/flight_on_dead.h"
#include "combat/director/make_ai.h"
#include "combat/zombies/zombie_handler.h"
#include "combat/spawners/destroy_and_respawn.h"
#include "content/effects.h"
#include "content/gameplay/chase_active_player.h"
#include "content/gameplay/city_plan.h"
#include "content/gameplay/drop_in.h"
#include "content/gameplay/expire.h"
#include "content/gameplay/health_bar_3d.h"
#include "content/gameplay/spinner.h"
#include "content/gameplay/traffic.h"
#include "content/stage.h"
#include "kits/ai_shooter/ai_shooter.h"
#include "kits/minimap/minimap.h"
#include "kits/waypoint/waypoint_mover.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/widgets.h"

using namespace platform;
using content::lit;
using content::part;
using content::pivot;

namespace {

// Enemies and their rounds get separate layers so that buildEnemies can switch off collisions
// between the two. A round then passes through the enemy that fired it and through its neighbours.
constexpr int kEnemyLayer = fight_layers::kEnemy;
constexpr int kEnemyRoundLayer = fight_layers::kEnemyRound;
// Past the director's widest placement (250 m round its camera).
constexpr float kFarCleanUp = 300.0f;

// Part colours as RGBA with full alpha. They are named by use rather than by enemy, so a change to
// kSteel or kGlow shows on several kinds at once.
constexpr glm::vec4 kSteel{0.16f, 0.16f, 0.19f, 1.0f};
constexpr glm::vec4 kRobotViolet{0.45f, 0.2f, 0.75f, 1.0f};
constexpr glm::vec4 kTitanBronze{0.7f, 0.45f, 0.15f, 1.0f};
constexpr glm::vec4 kCrocGreen{0.18f, 0.45f, 0.15f, 1.0f};
constexpr glm::vec4 kCrocBelly{0.65f, 0.7f, 0.35f, 1.0f};
constexpr glm::vec4 kTankOlive{0.35f, 0.4f, 0.18f, 1.0f};
constexpr glm::vec4 kHeliGrey{0.32f, 0.34f, 0.36f, 1.0f};
constexpr glm::vec4 kBandRed{0.85f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kCarBlack{0.07f, 0.07f, 0.08f, 1.0f};
constexpr glm::vec4 kFlame{1.0f, 0.45f, 0.05f, 1.0f};
// Serves twice: as the surface colour of lamps and visors, and as the second colour handed to
// lit() for glowing parts whose surface is another colour, such as the dead eyes and the rounds.
constexpr glm::vec4 kGlow{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kMarker{1.0f, 0.2f, 0.2f, 1.0f};

// Enemies move by their agents and movers, not by forces: a kinematic body
// carries their colliders along, so hits land where the enemy is.
void kinematicBody(Object& root) {
    // The layer goes on the root because the callers put their body colliders on that same object.
    // The collision rule set in buildEnemies depends on it.
    root.setLayer(kEnemyLayer);
    auto& body = root.addComponent<Rigidbody>();
    body.isKinematic = true;
    // Falling is DropIn's work, with a gravity value of its own, so the physics world must not
    // pull on the body as well.
    body.useGravity = false;
}

// Enemies left far behind and out of sight make way for nearer ones. The
// distance lies past the director's widest placement, so nothing it has
// just placed off screen goes at once.
void farCleanUp(Object& root) {
    // Robots, crocodiles, tanks, helicopters and cars call this. Zombies and spiders do not carry
    // it, and the route helicopter switches it off again after the build.
    auto& clean = root.addComponent<DestroyAndReSpawn>();
    clean.clearDistance = kFarCleanUp;
    clean.myRoot = Ref<Object>(&root);
}

// Puts the enemy on the minimap in the shared red. The size tells the kinds apart: 18 for the
// undead, 22 for robots, 24 for crocodiles and cars, 28 for tanks and helicopters.
void marker(Object& root, float size) {
    auto& blip = root.addComponent<kits::MinimapMarker>();
    blip.color = kMarker;
    blip.size = size;
}

// Adds a new source on each call and leaves playOnAwake alone. The effects set it themselves
// because they must sound the moment they appear, while enemies leave the source to the components
// that fire, roar or drive. The reference is returned so that a caller can still change volume or
// pitch.
AudioSource& voice(Object& root, const char* clip) {
    auto& a = root.addComponent<AudioSource>();
    a.clip = clip;
    a.volume = 0.6f;
    return a;
}

// A bar over the enemy's head: a dark back and a red fill that shrinks
// towards the left as the health the bar's slider or image holds runs down.
Object& healthBar(Object& root, float height) {
    // Builds the two boxes and the component that shows the reading, but not the reading itself:
    // the caller must add a Slider or an Image to the returned object. The fill stands 0.01 in
    // front of the back so the two faces do not flicker, and leaves a dark rim of 0.05 at the
    // sides, (1.7 - 1.6) / 2, and 0.04 above and below.
    Scene& scene = root.scene();
    Object& bar = pivot(scene, "HealthBar", root, {0, height, 0});
    part(scene, "Back", bar, PrimitiveShape::Box, {0, 0, 0}, {1.7f, 0.22f, 0.02f}, {0.05f, 0.05f, 0.06f, 1.0f});
    Object& fill = part(scene, "Fill", bar, PrimitiveShape::Box, {0, 0, -0.01f}, {1.6f, 0.14f, 0.02f}, kBandRed);
    lit(fill, {0.6f, 0.05f, 0.05f, 1.0f});
    auto& shows = bar.addComponent<HealthBar3D>();
    shows.fill = Ref<Object>(&fill);
    return bar;
}

// A health bar whose reading is a Slider, for the crocodile and the tank. Robots and the undead
// put an Image on the bar instead, because their components take that type.
Slider& sliderBar(Object& root, float height) {
    Object& bar = healthBar(root, height);
    auto& slider = bar.addComponent<Slider>();
    // Starts full at 100 of 100. It is a display, so interactable is off and the player's pointer
    // cannot drag an enemy's health.
    slider.maxValue = 100.0f;
    slider.value = 100.0f;
    slider.interactable = false;
    return slider;
}

// ---- effects ---------------------------------------------------------------

// A short burst: a fraction of a second of heavy emission as it appears.
void burst(Object& root, glm::vec4 from, glm::vec4 to, int count, float speed, float size, float life) {
    // Emission stops after 0.15 s, so the last particle dies at 0.15 s plus `life`. An effect that
    // expires must stay longer than that sum or its tail is cut off. A spread of 180 degrees
    // throws particles to all sides, and the end colours passed in have zero alpha, so they fade
    // out instead of popping.
    content::addEffect(root, content::Effect{.startColor = from, .endColor = to, .startSpeed = speed, .startSize = size,
                                             .startLifetime = life, .spread = 180.0f, .gravity = 2.0f, .duration = 0.15f}
                                 .burst(count));
}

// Shared by missile rounds, robots, armour, helicopters and cars. The particles are gone after
// 0.15 + 1.2 = 1.35 s; the root stays for 2.5 s so that the sound, which sits on it, is not cut
// short.
const Template kExplosion{"EnemyExplosion", [](Object& root) {
                              Scene& scene = root.scene();
                              burst(root, {1.0f, 0.85f, 0.3f, 1.0f}, {0.3f, 0.1f, 0.05f, 0.0f}, 90, 9.0f, 1.2f, 1.2f);
                              lit(part(scene, "Fireball", root, PrimitiveShape::Sphere, {0, 1.2f, 0}, glm::vec3(2.2f), kFlame), kGlow);
                              // The fireball is just the flash and goes long before the root does.
                              // It is looked up by name and the result is used unchecked, so this
                              // name and the one given to the part above must stay the same.
                              root.findChild("Fireball")->addComponent<Expire>().seconds = 0.35f;
                              auto& a = voice(root, "explosion");
                              a.playOnAwake = true;
                              a.volume = 0.9f;
                              root.addComponent<Expire>().seconds = 2.5f;
                          }};

const Template kHitSpark{"EnemyHitSpark", [](Object& root) {
                             burst(root, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.4f, 0.0f, 0.0f}, 14, 5.0f, 0.25f, 0.35f);
                             auto& a = voice(root, "hit");
                             a.playOnAwake = true;
                             root.addComponent<Expire>().seconds = 0.8f;
                         }};

// The fire a wreck keeps burning with.
void burning(Object& wreck) {
    // Unlike a burst this emits steadily: 25 particles a second living 1.4 s keep about 35 in the
    // air. Negative gravity makes them climb, and the grey, transparent end colour turns the flame
    // to smoke as it does.
    Scene& scene = wreck.scene();
    Object& fire = pivot(scene, "Fire", wreck, {0, 1.2f, 0});
    content::addEffect(fire, {.startColor = {1.0f, 0.6f, 0.1f, 1.0f}, .endColor = {0.2f, 0.2f, 0.2f, 0.0f}, .startSpeed = 2.5f,
                              .startSize = 0.8f, .startLifetime = 1.4f, .spread = 20.0f, .gravity = -1.0f, .emissionRate = 25.0f});
}

// What tanks, cars and helicopters leave behind: one charred hull, tilted on three axes so it
// looks thrown down rather than parked. The same box serves the three kinds, so it has none of
// their outlines.
const Template kWreck{"EnemyWreck", [](Object& root) {
                          Scene& scene = root.scene();
                          part(scene, "Hull", root, PrimitiveShape::Box, {0, 0.5f, 0}, {2.6f, 1.0f, 3.6f}, {0.08f, 0.07f, 0.07f, 1.0f},
                               {8.0f, 25.0f, -6.0f});
                          burning(root);
                          root.addComponent<EnemyDead>();
                          root.addComponent<Expire>().seconds = 8.0f;
                      }};

// The violet cloud of a helicopter's death. Its particles last 0.15 + 0.9 = 1.05 s, so the root's
// 1.5 s covers them.
const Template kNova{"EnemyNova", [](Object& root) {
                         burst(root, {0.7f, 0.5f, 1.0f, 1.0f}, {0.2f, 0.1f, 0.6f, 0.0f}, 60, 7.0f, 0.7f, 0.9f);
                         root.addComponent<Expire>().seconds = 1.5f;
                     }};

// A crocodile leaves a body instead of a burning hull: the same capsule idea as the living one,
// darker and rolled by 170 degrees so it lies almost belly up.
const Template kCrocWreck{"CrocodileWreck", [](Object& root) {
                              Scene& scene = root.scene();
                              part(scene, "Body", root, PrimitiveShape::Capsule, {0, 0.3f, 0}, {0.9f, 1.6f, 0.6f}, {0.1f, 0.2f, 0.08f, 1.0f},
                                   {90.0f, 0.0f, 170.0f});
                              Object& nova = pivot(scene, "Nova", root, {0, 0.5f, 0});
                              burst(nova, {0.6f, 1.0f, 0.4f, 1.0f}, {0.1f, 0.3f, 0.1f, 0.0f}, 40, 5.0f, 0.5f, 0.8f);
                              // The burst is built in full and then switched off, so it does not
                              // go off as the wreck appears. Dino_Ragdoll gets the reference to it
                              // as NovaEffect.
                              nova.setActive(false);
                              root.addComponent<Dino_Ragdoll>().NovaEffect = Ref<Object>(&nova);
                          }};

// ---- rounds ----------------------------------------------------------------

void round(Object& root, float speed, int damage, bool missile, float size, const glm::vec4& colour) {
    // Common build for what enemies fire. The `missile` flag decides shape, damage kind, hit
    // effect and clean-up time together, so a new round needs no more than a line of numbers.
    Scene& scene = root.scene();
    root.setTag("EnemyBullet");
    root.setLayer(kEnemyRoundLayer);
    // A capsule stands along y, so a missile is turned 90 degrees about x to lie along z, the way
    // it flies. It is also stretched by half along that axis; a bullet stays a plain sphere, where
    // rotation would not show.
    lit(part(scene, "Round", root, missile ? PrimitiveShape::Capsule : PrimitiveShape::Sphere, {0, 0, 0},
             missile ? glm::vec3(size, size * 1.5f, size) : glm::vec3(size), colour, missile ? glm::vec3(90, 0, 0) : glm::vec3(0.0f)),
        kGlow);
    auto& body = root.addComponent<Rigidbody>();
    // Without gravity a round keeps a straight line, so a muzzle has to point at its target and
    // needs no allowance for drop.
    body.useGravity = false;
    body.mass = 0.1f;
    auto& c = root.addComponent<SphereCollider>();
    c.radius = size;
    // A trigger reports the touch without pushing, so a hit does not shove the player's body
    // about. `size` is both the mesh scale and this radius.
    c.isTrigger = true;
    auto& d = root.addComponent<Damage>();
    d.is_enemy_bullet = true;
    d.is_bullet = !missile;
    d.is_missile = missile;
    d.Speed = speed;
    // Speed times this lifetime gives the reach: 70 x 3 = 210 m for a bullet, 45 x 3 = 135 m for a
    // shell, 40 x 3 = 120 m for spit. That is well past the ranges the guns fire from, so a round
    // does not fade before it arrives.
    d.Lifetime = 3.0f;
    // The qualification is needed: inside the class Damage the bare name means the class itself
    // and hides the Projectile field of the same name.
    d.kits::Projectile::Damage = damage;
    d.Effect = missile ? &kExplosion : &kHitSpark;
    // Matches the Expire on the chosen effect, 2.5 s for kExplosion and 0.8 s for kHitSpark.
    // Change one and the other should follow.
    d.DestryAfterDuration = missile ? 2.5f : 0.8f;
}

// Bullets come from robots, helicopters and cars. They are the fastest round and do 10 damage.
const Template kEnemyBullet{"EnemyBullet", [](Object& root) { round(root, 70.0f, 10, false, 0.22f, kGlow); }};
// Shells come from tanks and titan spiders. At 45 m/s they are slower and easier to dodge, but
// they do 25 damage and burst as kExplosion because the missile flag is set.
const Template kEnemyShell{"EnemyShell", [](Object& root) { round(root, 45.0f, 25, true, 0.35f, kFlame); }};
const Template kCrocSpit{"CrocodileSpit", [](Object& root) { round(root, 40.0f, 10, false, 0.4f, {0.6f, 1.0f, 0.2f, 1.0f}); }};

// ---- shooter characters -----------------------------------------------------

struct RobotLook {
    // Goes on the torso and shoulders; the other limbs stay steel, so robots of different colours
    // still read as one family.
    glm::vec4 colour;
    // Multiplies the model and, by hand, each measure that sits on the root.
    float scale;
    // Copied into three components that each keep a health value, so they start out equal.
    float health;
    float fireInterval;
    bool legs;  // a titan walks on six legs instead of two
};

// Builds a whole robot on `root`: the look under Model, then the hit capsule, the agent that
// walks, the AIShooter that fires, and the three parts that share the account of its health.
void shooterRobot(Object& root, const RobotLook& look) {
    Scene& scene = root.scene();
    root.setTag("Enemy");
    const float s = look.scale;
    Object& body = pivot(scene, "Model", root);
    // The scale is put on Model alone. Muzzle, capsule, agent radius and health bar hang from the
    // unscaled root and need their own factor s. For the heavy robot at 1.3 the capsule becomes
    // 2.99 high and the bar sits at 3.38.
    body.transform().setLocalScale(glm::vec3(s));
    part(scene, "Torso", body, PrimitiveShape::Box, {0, 1.35f, 0}, {0.95f, 0.9f, 0.55f}, look.colour);
    part(scene, "Hips", body, PrimitiveShape::Box, {0, 0.85f, 0}, {0.7f, 0.25f, 0.45f}, kSteel);
    part(scene, "Head", body, PrimitiveShape::Box, {0, 2.05f, 0}, {0.5f, 0.42f, 0.45f}, kSteel);
    lit(part(scene, "Visor", body, PrimitiveShape::Box, {0, 2.08f, 0.23f}, {0.38f, 0.1f, 0.04f}, kGlow), kGlow);
    part(scene, "ShoulderL", body, PrimitiveShape::Sphere, {-0.62f, 1.7f, 0}, glm::vec3(0.38f), look.colour);
    part(scene, "ShoulderR", body, PrimitiveShape::Sphere, {0.62f, 1.7f, 0}, glm::vec3(0.38f), look.colour);
    part(scene, "ArmL", body, PrimitiveShape::Box, {-0.65f, 1.25f, 0.1f}, {0.22f, 0.75f, 0.22f}, kSteel);
    part(scene, "Gun", body, PrimitiveShape::Box, {0.65f, 1.3f, 0.35f}, {0.2f, 0.2f, 0.9f}, kSteel);
    if (look.legs) {
        for (int i = 0; i < 6; ++i) {
            // Even indices go left and odd ones right, and i / 2 picks the pair from back to
            // front. For i = 3 that gives the right side and z = -0.4 + 0.4 x 1 = 0, the middle
            // pair.
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float z = -0.4f + 0.4f * static_cast<float>(i / 2);
            part(scene, "Leg", body, PrimitiveShape::Box, {side * 0.75f, 0.45f, z}, {0.9f, 0.14f, 0.14f}, kSteel, {0, 0, side * 35.0f});
        }
    } else {
        part(scene, "LegL", body, PrimitiveShape::Box, {-0.22f, 0.4f, 0}, {0.25f, 0.8f, 0.3f}, kSteel);
        part(scene, "LegR", body, PrimitiveShape::Box, {0.22f, 0.4f, 0}, {0.25f, 0.8f, 0.3f}, kSteel);
    }
    Object& muzzle = pivot(scene, "Muzzle", root, glm::vec3(0.65f, 1.3f, 0.85f) * s);

    auto& hitBox = root.addComponent<CapsuleCollider>();
    hitBox.radius = 0.55f * s;
    hitBox.height = 2.3f * s;
    // Half the height, so the capsule's foot is at the root's origin on the street. Height and
    // centre must be changed together.
    hitBox.center = {0.0f, 1.15f * s, 0.0f};
    kinematicBody(root);
    auto& agent = root.addComponent<NavMeshAgent>();
    agent.speed = 6.0f;
    // A little wider than the 0.55 hit capsule, which leaves a small gap to what the agent walks
    // around.
    agent.radius = 0.6f * s;
    // Far inside the shooting range of 20, so a robot that has come into range can go on closing
    // in.
    agent.stoppingDistance = 2.0f;

    auto& ai = root.addComponent<kits::AIShooter>();
    // The component keeps a pointer to the template. The templates are constants of this file with
    // static lifetime, so the pointer holds for as long as the game runs.
    ai.projectile = &kEnemyBullet;
    ai.muzzle = Ref<Object>(&muzzle);
    ai.fireInterval = look.fireInterval;
    ai.shootRange = 20.0f;
    // Placed anywhere within 200 of the player, they come looking for it.
    ai.sightRange = 400.0f;
    ai.fireSound = "shot";
    // Keeps a robot from being a perfect shot: a round 4 degrees off its line passes about 1.4 m
    // wide at the full 20 m, and proportionally less up close.
    ai.spreadDegrees = 4.0f;
    auto& health = root.addComponent<kits::AIShooterHealth>();
    // Health and its maximum start equal. The wrapper and the DamageManager below receive the same
    // number, so a new look must not set one of them apart.
    health.maxHealth = health.health = look.health;
    voice(root, "shot");
    auto& wrap = root.addComponent<EnemyControllerWrap>();
    wrap.maxHealth = look.health;
    wrap.c_Health = look.health;
    wrap.death_sound = "explosion";
    wrap.NovaEffect = &kExplosion;
    wrap.hen = &henTemplate();
    wrap.henPos = Ref<Object>(&root);
    Object& bar = healthBar(root, 2.6f * s);
    wrap.h_canvas = Ref<Object>(&bar);
    // The Image goes on the bar object itself, next to the HealthBar3D that draws the reading. The
    // wrapper holds the reference, and h_canvas above refers to the same object as a whole.
    wrap.Health_Bar = Ref<Image>(&bar.addComponent<Image>());
    // The robot's own gun hits through a damage receiver; it hands the kill
    // to the wrapper, which keeps the one account of the death.
    auto& dm = root.addComponent<DamageManager>();
    dm.HP = look.health;
    dm.car_explo = &kExplosion;
    dm.HitSound = {"hit"};
    // Taken from the wrapper's constant rather than written out, so the points are the same
    // whichever of the two reports the kill.
    dm.points_to_give = EnemyControllerWrap::kPointsForKill;
    marker(root, 22.0f);
    farCleanUp(root);
}

// The common robot: true to scale, 100 health, a shot each 1.8 s. The heavy one below has the same
// health but stands 1.3 times as tall and fires each 1.4 s, which over 12.6 s makes nine shots
// against seven.
const Template kEnemyRobot{"EnemyRobot", [](Object& root) { shooterRobot(root, {kRobotViolet, 1.0f, 100.0f, 1.8f, false}); }};
const Template kEnemyRobotHeavy{"EnemyRobotHeavy",
                                [](Object& root) { shooterRobot(root, {{0.3f, 0.1f, 0.55f, 1.0f}, 1.3f, 100.0f, 1.4f, false}); }};

// ---- zombies and spiders ------------------------------------------------------

constexpr glm::vec4 kZombieSkin{0.42f, 0.58f, 0.3f, 1.0f};
constexpr glm::vec4 kZombieRot{0.3f, 0.42f, 0.2f, 1.0f};
constexpr glm::vec4 kRags{0.3f, 0.26f, 0.22f, 1.0f};
constexpr glm::vec4 kRagsDark{0.17f, 0.15f, 0.14f, 1.0f};
constexpr glm::vec4 kOldBlood{0.45f, 0.05f, 0.04f, 1.0f};
// These two eye colours are the surface alone. The eyes are passed through lit() with kGlow, so
// they share the orange shine of the other enemies' lamps.
constexpr glm::vec4 kDeadEyes{0.95f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 kSpiderEyes{1.0f, 0.15f, 0.1f, 1.0f};

// A shamble, a two-handed swipe whose events open and close the punch, and a fall.
std::shared_ptr<const AnimatorController> zombieMoves() {
    // Track paths start at the object that holds the Animator, the zombie's root, and name its
    // children. Renaming Model, Torso, Head, an arm or a leg in kZombie would leave its track
    // without a target. A new controller is made for each zombie built.
    AnimatorController c;
    // spiderMoves declares the same three parameters. Both kinds carry a ZombieHandler, so the
    // names have to stay alike in the two controllers.
    c.addBool("Run").addBool("Shoot").addTrigger("Dead");
    AnimLayer& base = c.addLayer("Base");
    // The first and last keys are equal in each looping state, so the clip wraps round without a
    // jerk. Here the torso just sways 4 degrees to either side.
    base.addState("Idle", 2.0f, true)
        .track({"Model/Torso", AnimProperty::Rotation, {{0.0f, glm::vec3(18, 0, -4)}, {1.0f, glm::vec3(20, 0, 4)}, {2.0f, glm::vec3(18, 0, -4)}}});
    // The legs run half a cycle apart: at 0 s the left is at -28 and the right at 22, and at 0.55
    // s they have changed places. Torso and head roll against each other, which makes the walk a
    // stagger.
    base.addState("Run", 1.1f, true)
        .track({"Model/LegL", AnimProperty::Rotation, {{0.0f, glm::vec3(-28, 0, 0)}, {0.55f, glm::vec3(22, 0, 0)}, {1.1f, glm::vec3(-28, 0, 0)}}})
        .track({"Model/LegR", AnimProperty::Rotation, {{0.0f, glm::vec3(22, 0, 0)}, {0.55f, glm::vec3(-28, 0, 0)}, {1.1f, glm::vec3(22, 0, 0)}}})
        .track({"Model/Torso", AnimProperty::Rotation, {{0.0f, glm::vec3(22, 0, -8)}, {0.55f, glm::vec3(22, 0, 8)}, {1.1f, glm::vec3(22, 0, -8)}}})
        .track({"Model/Head", AnimProperty::Rotation, {{0.0f, glm::vec3(10, 0, 14)}, {0.55f, glm::vec3(10, 0, -10)}, {1.1f, glm::vec3(10, 0, 14)}}});
    // The arms start raised at -150 and are down at -40 by 0.4 s, then take 0.6 s to rise again.
    // The events at 0.3 and 0.6 s bracket that low point, so the punch counts while the arms come
    // down in front. The state loops, which makes one swipe a second.
    base.addState("Shoot", 1.0f, true)
        .track({"Model/ArmL", AnimProperty::Rotation, {{0.0f, glm::vec3(-150, 0, 0)}, {0.4f, glm::vec3(-40, 0, 0)}, {1.0f, glm::vec3(-150, 0, 0)}}})
        .track({"Model/ArmR", AnimProperty::Rotation, {{0.0f, glm::vec3(-150, 0, 0)}, {0.4f, glm::vec3(-40, 0, 0)}, {1.0f, glm::vec3(-150, 0, 0)}}})
        .track({"Model/Torso", AnimProperty::Rotation, {{0.0f, glm::vec3(5, 0, 0)}, {0.4f, glm::vec3(35, 0, 0)}, {1.0f, glm::vec3(5, 0, 0)}}})
        .event(0.3f, "AttackNow")
        .event(0.6f, "OffAttack");
    // Plays once. The model tips 88 degrees about its feet onto its back, and is lifted 0.3 so
    // that it lies on the street instead of half in it. The last keys are at 0.8 s, so the body is
    // still for the remaining 0.4 s.
    base.addState("Dead", 1.2f)
        .track({"Model", AnimProperty::Rotation, {{0.0f, glm::vec3(0)}, {0.8f, glm::vec3(-88, 0, 10)}}})
        .track({"Model", AnimProperty::Position, {{0.0f, glm::vec3(0)}, {0.8f, glm::vec3(0, 0.3f, -0.6f)}}});
    base.addTransition("Idle", "Run").when("Run");
    base.addTransition("Run", "Idle").whenNot("Run");
    base.addTransition("Idle", "Shoot").when("Shoot");
    base.addTransition("Run", "Shoot").when("Shoot");
    // There is no direct way from Shoot back to Run: a zombie that stops attacking while Run is
    // set passes through Idle first and leaves it by the first transition.
    base.addTransition("Shoot", "Idle").whenNot("Shoot");
    // Death can interrupt whichever state is playing. No transition leads out of Dead, so the body
    // stays down.
    base.addAnyStateTransition("Dead").when("Dead");
    return std::make_shared<const AnimatorController>(std::move(c));
}

// Eight legs stepping in two sets of four, the body bobbing; the cannon
// kicks back while it fires; the legs fold when it dies.
std::shared_ptr<const AnimatorController> spiderMoves() {
    AnimatorController c;
    c.addBool("Run").addBool("Shoot").addTrigger("Dead");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Idle", 2.0f, true)
        .track({"Model/Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 1.1f, 0)}, {1.0f, glm::vec3(0, 1.02f, 0)}, {2.0f, glm::vec3(0, 1.1f, 0)}}});
    auto& run = base.addState("Run", 0.7f, true);
    run.track({"Model/Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 1.1f, 0)}, {0.35f, glm::vec3(0, 1.2f, 0)}, {0.7f, glm::vec3(0, 1.1f, 0)}}});
    // Legs 0 to 3 are on the left and 4 to 7 on the right; the sign of the sweep alternates, so
    // neighbours swing in opposite directions. For leg 5 the yaw is 60 - 40 x 1 = 20 and the sweep
    // -18, so it swings from 2 degrees to 38 and back in 0.7 s.
    for (int i = 0; i < 8; ++i) {
        const float side = i < 4 ? -1.0f : 1.0f;
        const float sweep = (i % 2 == 0) ? 18.0f : -18.0f;
        const std::string leg = "Model/Leg" + std::to_string(i);
        // The same formula as in kTitanSpider, where it sets the resting pose. If one changes
        // alone, the legs jump as the spider starts to walk.
        const float yaw = side * (60.0f - 40.0f * static_cast<float>(i % 4));
        run.track({leg, AnimProperty::Rotation,
                   {{0.0f, glm::vec3(0, yaw + sweep, side * 30.0f)}, {0.35f, glm::vec3(0, yaw - sweep, side * 18.0f)},
                    {0.7f, glm::vec3(0, yaw + sweep, side * 30.0f)}}});
    }
    // The cannon jumps back 0.25 in the first 0.1 s and takes 0.7 s to slide forward again.
    // AttackNow falls on the moment of full recoil. The first and last keys repeat the cannon's
    // place in the model, so it returns to where it was built.
    base.addState("Shoot", 0.8f, true)
        .track({"Model/Body/Cannon", AnimProperty::Position, {{0.0f, glm::vec3(0, 0.55f, 0.3f)}, {0.1f, glm::vec3(0, 0.55f, 0.05f)}, {0.8f, glm::vec3(0, 0.55f, 0.3f)}}})
        .event(0.1f, "AttackNow")
        .event(0.5f, "OffAttack");
    // The body sinks by 0.8, from its standing height of 1.1 to 0.3. The legs hang from Model and
    // not from Body, so they are not drawn down with it.
    base.addState("Dead", 0.6f)
        .track({"Model/Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 1.1f, 0)}, {0.6f, glm::vec3(0, 0.3f, 0)}}});
    base.addTransition("Idle", "Run").when("Run");
    base.addTransition("Run", "Idle").whenNot("Run");
    base.addTransition("Idle", "Shoot").when("Shoot");
    base.addTransition("Run", "Shoot").when("Shoot");
    base.addTransition("Shoot", "Idle").whenNot("Shoot");
    base.addAnyStateTransition("Dead").when("Dead");
    return std::make_shared<const AnimatorController>(std::move(c));
}

// What every zombie and spider shares: the tag the area hits know it by, a
// capsule on a kinematic body, an agent, the punch volume, a bar, blood,
// its death, its groans.
ZombieHandler& undead(Object& root, float radius, float height, float speed, float barHeight) {
    // Adds what does not depend on the kind and returns the handler, on which the caller sets
    // range, sounds, effects and weapon. The Animator is left without a controller, so the caller
    // must set that too.
    Scene& scene = root.scene();
    root.setTag("Zombie");
    auto& capsule = root.addComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    // Half the height, so the capsule stands on the root's origin: 0.95 for the zombie's 1.9.
    capsule.center = {0.0f, height * 0.5f, 0.0f};
    kinematicBody(root);
    auto& agent = root.addComponent<NavMeshAgent>();
    agent.speed = speed;
    agent.radius = radius;
    agent.acceleration = 10.0f;
    agent.stoppingDistance = 1.0f;
    auto& z = root.addComponent<ZombieHandler>();
    z.agent = Ref<NavMeshAgent>(&agent);
    // Two sources on two objects: this one at the root for the handler's audioSource, and one at
    // head height for groans. Each has its own volume and pitch, so lowering the groans leaves the
    // attack sounds as they are.
    auto& own = root.addComponent<AudioSource>();
    own.volume = 0.7f;
    z.audioSource = Ref<AudioSource>(&own);
    // This local hides the helper function voice() for the rest of the function, so both sources
    // are added by hand here.
    Object& voice = pivot(scene, "Voice", root, {0, height, 0});
    auto& groans = voice.addComponent<AudioSource>();
    groans.pitch = 0.9f;
    z.VoSource = Ref<AudioSource>(&groans);
    // The volume lies ahead of the capsule and grows with it. For a zombie its centre is at z =
    // 0.4 + 0.7 = 1.1, and with a depth of 1.6 it covers 0.3 to 1.9 m in front, at about chest
    // height.
    Object& punch = pivot(scene, "PunchCollider", root, {0, height * 0.55f, radius + 0.7f});
    auto& box = punch.addComponent<BoxCollider>();
    box.size = {1.3f, 1.2f, 1.6f};
    box.isTrigger = true;
    // Off from the start, otherwise merely brushing past an idle zombie would count as a punch.
    // The handler gets the reference and with it the means to open and close it.
    box.setEnabled(false);
    z.PunchCollider = Ref<BoxCollider>(&box);
    Object& bar = healthBar(root, barHeight);
    z.mainCanvas = Ref<Object>(&bar);
    z.healthSlider = Ref<Image>(&bar.addComponent<Image>());
    // The Animator belongs on the root, because the track paths of both controllers begin with
    // "Model", a child of the root.
    root.addComponent<Animator>();
    z.anime = Ref<Animator>(root.getComponent<Animator>());
    marker(root, 18.0f);
    return z;
}

const Template kZombie{"Zombie", [](Object& root) {
    Scene& scene = root.scene();
    // The names of the pivots below are the ones zombieMoves animates. Details such as the shirt
    // or the jaw hang from those pivots, so they move along without tracks of their own.
    Object& body = pivot(scene, "Model", root);
    part(scene, "LegL", body, PrimitiveShape::Box, {-0.17f, 0.45f, 0}, {0.24f, 0.9f, 0.26f}, kRagsDark);
    part(scene, "LegR", body, PrimitiveShape::Box, {0.17f, 0.45f, 0}, {0.24f, 0.9f, 0.26f}, kRagsDark);
    part(scene, "ShinTear", body, PrimitiveShape::Box, {0.17f, 0.25f, 0.135f}, {0.16f, 0.22f, 0.02f}, kZombieSkin);
    // The pivot is at the waist, not in the middle of the chest, so that turning it bends the
    // zombie forward from the hips. The 18 degrees are also the first key of Idle.
    Object& torso = pivot(scene, "Torso", body, {0, 0.95f, 0});
    torso.transform().setLocalEulerAngles({18.0f, 0.0f, 0.0f});
    part(scene, "Shirt", torso, PrimitiveShape::Box, {0, 0.38f, 0}, {0.62f, 0.75f, 0.36f}, kRags);
    part(scene, "Rip", torso, PrimitiveShape::Box, {0.12f, 0.3f, 0.185f}, {0.22f, 0.3f, 0.02f}, kZombieRot, {0, 0, 25});
    part(scene, "Stain", torso, PrimitiveShape::Box, {-0.15f, 0.55f, 0.185f}, {0.18f, 0.14f, 0.02f}, kOldBlood, {0, 0, -15});
    part(scene, "Belly", torso, PrimitiveShape::Box, {0.0f, 0.06f, 0.17f}, {0.4f, 0.12f, 0.03f}, kZombieSkin);
    part(scene, "Collar", torso, PrimitiveShape::Box, {0, 0.74f, 0}, {0.3f, 0.08f, 0.28f}, kZombieSkin);
    // The head hangs from Model, not from Torso, so the lean does not carry it and its place has
    // to allow for that. The collar's top, 0.78 along a torso tilted 18 degrees, ends up near y =
    // 1.69 and z = 0.24, just under this point.
    Object& head = pivot(scene, "Head", body, {0, 1.78f, 0.22f});
    part(scene, "Skull", head, PrimitiveShape::Box, {0, 0, 0}, {0.36f, 0.4f, 0.36f}, kZombieSkin, {0, 0, 8});
    part(scene, "Jaw", head, PrimitiveShape::Box, {0, -0.2f, 0.04f}, {0.3f, 0.1f, 0.3f}, kZombieRot, {12, 0, 8});
    part(scene, "Hair", head, PrimitiveShape::Box, {-0.05f, 0.21f, -0.02f}, {0.3f, 0.06f, 0.3f}, kRagsDark, {0, 0, 14});
    lit(part(scene, "EyeL", head, PrimitiveShape::Sphere, {-0.09f, 0.04f, 0.18f}, glm::vec3(0.07f), kDeadEyes), kGlow);
    lit(part(scene, "EyeR", head, PrimitiveShape::Sphere, {0.09f, 0.02f, 0.18f}, glm::vec3(0.06f), kDeadEyes), kGlow);
    // Arms held out in front, reaching.
    Object& armL = pivot(scene, "ArmL", body, {-0.4f, 1.55f, 0.15f});
    // The arm's parts hang down from the shoulder, and -80 degrees about x swings them forward to
    // almost level. The right arm gets -75 and droops a little, which breaks the symmetry.
    armL.transform().setLocalEulerAngles({-80.0f, 0.0f, 0.0f});
    part(scene, "Sleeve", armL, PrimitiveShape::Box, {0, -0.18f, 0}, {0.18f, 0.36f, 0.18f}, kRags);
    part(scene, "Forearm", armL, PrimitiveShape::Box, {0, -0.52f, 0}, {0.14f, 0.36f, 0.14f}, kZombieSkin);
    Object& armR = pivot(scene, "ArmR", body, {0.4f, 1.55f, 0.15f});
    armR.transform().setLocalEulerAngles({-75.0f, 0.0f, 0.0f});
    part(scene, "Sleeve", armR, PrimitiveShape::Box, {0, -0.18f, 0}, {0.18f, 0.36f, 0.18f}, kRagsDark);
    part(scene, "Forearm", armR, PrimitiveShape::Box, {0, -0.52f, 0}, {0.14f, 0.36f, 0.14f}, kZombieRot);
    part(scene, "Bone", armR, PrimitiveShape::Box, {0.03f, -0.72f, 0.02f}, {0.05f, 0.12f, 0.05f}, {0.9f, 0.88f, 0.8f, 1.0f});

    // This call has to come before the lines below: they set fields on the handler it returns and
    // fetch the Animator it adds.
    ZombieHandler& z = undead(root, 0.4f, 1.9f, 3.6f, 2.3f);
    // A squared distance, here 2.3 m, so the value stored is 5.29. Other maxRange values in these
    // builders are written the same way; a plain number of metres would shrink the range badly.
    z.maxRange = 2.3f * 2.3f;
    z.AttackSound = "hit";
    z.VoClips = {"groan", "groan2"};
    root.getComponent<Animator>()->setController(zombieMoves());
    Object& blood = pivot(scene, "Blood", root, {0, 1.4f, 0});
    burst(blood, {0.7f, 0.02f, 0.02f, 1.0f}, {0.3f, 0.0f, 0.0f, 0.0f}, 30, 3.5f, 0.22f, 0.6f);
    // Built and then switched off, like DieEffect below, so that a fresh zombie does not spurt as
    // it appears. Each effect is an object of its own, because the two are needed at different
    // moments.
    blood.setActive(false);
    z.bloodEffect = Ref<Object>(&blood);
    Object& rot = pivot(scene, "DieEffect", root, {0, 0.6f, 0});
    burst(rot, {0.35f, 0.5f, 0.2f, 0.9f}, {0.1f, 0.12f, 0.08f, 0.0f}, 45, 2.5f, 0.7f, 1.4f);
    rot.setActive(false);
    z.DieEffect = Ref<Object>(&rot);
}};

const Template kTitanSpider{"TitanSpider", [](Object& root) {
    Scene& scene = root.scene();
    Object& model = pivot(scene, "Model", root);
    // The body stands at 1.1, the height spiderMoves takes as its rest. Cannon, eyes and abdomen
    // hang from it and bob along, while the legs hang from Model and stay on the street.
    Object& body = pivot(scene, "Body", model, {0, 1.1f, 0});
    part(scene, "Thorax", body, PrimitiveShape::Sphere, {0, 0, 0.5f}, {1.5f, 0.9f, 1.5f}, kTitanBronze);
    part(scene, "Abdomen", body, PrimitiveShape::Sphere, {0, 0.2f, -1.1f}, {2.0f, 1.4f, 2.4f}, {0.55f, 0.34f, 0.12f, 1.0f});
    part(scene, "Stripe", body, PrimitiveShape::Box, {0, 0.85f, -1.1f}, {0.3f, 0.1f, 1.8f}, kSteel);
    part(scene, "Head", body, PrimitiveShape::Sphere, {0, 0.05f, 1.35f}, {0.9f, 0.7f, 0.8f}, kSteel);
    for (float x : {-0.22f, 0.22f}) {
        lit(part(scene, "Eye", body, PrimitiveShape::Sphere, {x, 0.18f, 1.7f}, glm::vec3(0.18f), kSpiderEyes), kGlow);
        // The second pair is smaller and set wider, at 1.6 x 0.22 = 0.35 from the middle, so the
        // loop gives four eyes in an arc.
        lit(part(scene, "Eye", body, PrimitiveShape::Sphere, {x * 1.6f, 0.28f, 1.55f}, glm::vec3(0.11f), kSpiderEyes), kGlow);
    }
    Object& cannon = pivot(scene, "Cannon", body, {0, 0.55f, 0.3f});
    part(scene, "Mount", cannon, PrimitiveShape::Box, {0, 0, 0}, {0.5f, 0.3f, 0.5f}, kSteel);
    part(scene, "Barrel", cannon, PrimitiveShape::Cylinder, {0, 0.05f, 0.6f}, {0.2f, 0.5f, 0.2f}, kSteel, {90, 0, 0});
    Object& muzzle = pivot(scene, "Muzzle", cannon, {0, 0.05f, 1.15f});
    // The aiming component is on the muzzle, not on the cannon, so the direction of a shot is not
    // bound to the way the barrel is seen to point.
    muzzle.addComponent<AimAtActivePlayer>();
    // Eight bronze legs, four a side, each a thigh up and a shin down to the street.
    for (int i = 0; i < 8; ++i) {
        // The first four legs go left and the rest right, spaced from z = 1.0 at the front to 1.0
        // - 0.65 x 3 = -0.95 at the back. Leg 6, for example, is on the right at z = -0.3 with a
        // yaw of 60 - 80 = -20.
        const float side = i < 4 ? -1.0f : 1.0f;
        const float z = 1.0f - 0.65f * static_cast<float>(i % 4);
        Object& leg = pivot(scene, "Leg" + std::to_string(i), model, {side * 0.55f, 1.15f, z});
        leg.transform().setLocalEulerAngles({0.0f, side * (60.0f - 40.0f * static_cast<float>(i % 4)), side * 30.0f});
        part(scene, "Thigh", leg, PrimitiveShape::Box, {side * 0.75f, 0.0f, 0.0f}, {1.5f, 0.16f, 0.16f}, kTitanBronze);
        part(scene, "Knee", leg, PrimitiveShape::Sphere, {side * 1.5f, 0.0f, 0.0f}, glm::vec3(0.24f), kSteel);
        part(scene, "Shin", leg, PrimitiveShape::Box, {side * 1.75f, -0.6f, 0.0f}, {0.14f, 1.4f, 0.14f}, kTitanBronze, {0, 0, side * -20.0f});
    }
    ZombieHandler& z = undead(root, 1.3f, 2.4f, 4.5f, 3.3f);
    z.IsThisSpider = true;
    // Squared again: 32 m. Unlike the zombie the spider fights from a distance, so BulletObj and
    // BulletSpawnPoint below are set for it and not for the zombie.
    z.maxRange = 32.0f * 32.0f;
    z.fireRateSound = 1.5f;
    // The tank's shell, so a spider's hit also does 25 damage and bursts as an explosion.
    z.BulletObj = &kEnemyShell;
    z.BulletSpawnPoint = Ref<Object>(&muzzle);
    z.AttackSound = "laser";
    z.VoClips = {"screech"};
    root.getComponent<Animator>()->setController(spiderMoves());
    Object& wreck = pivot(scene, "DieEffect", root, {0, 1.0f, 0});
    burst(wreck, {1.0f, 0.75f, 0.3f, 1.0f}, {0.35f, 0.15f, 0.05f, 0.0f}, 90, 8.0f, 1.1f, 1.1f);
    auto& boom = voice(wreck, "explosion");
    // The sound belongs to the death effect and starts with it. Since the object is switched off
    // at the end of the build, burst and bang wait together until DieEffect is switched on.
    boom.playOnAwake = true;
    wreck.setActive(false);
    z.DieEffect = Ref<Object>(&wreck);
}};

// ---- crocodiles and tanks ---------------------------------------------------

void armouredReceiver(Object& root, bool croc) {
    // The damage side of the crocodile and the tank, which are told apart by one flag: exactly one
    // of is_Croc and Is_Tank is set. The flag also picks the remains, a body for the crocodile and
    // a burning hull for the tank.
    auto& dm = root.addComponent<DamageManager>();
    dm.is_Croc = croc;
    dm.Is_Tank = !croc;
    dm.car_explo = &kExplosion;
    dm.Effect = croc ? &kCrocWreck : &kWreck;
    dm.HitSound = {"hit"};
    dm.points_to_give = 200;
}

const Template kCrocodile{"Crocodile", [](Object& root) {
                              Scene& scene = root.scene();
                              // Tags differ by kind: "raptor" here, "tank" for the tank, "Zombie"
                              // for zombies and spiders, "Enemy" for robots, helicopters and cars.
                              // A search for "Enemy" alone does not find them all.
                              root.setTag("raptor");
                              Object& body = pivot(scene, "Model", root);
                              part(scene, "Body", body, PrimitiveShape::Capsule, {0, 0.55f, 0}, {1.0f, 1.4f, 0.7f}, kCrocGreen, {90, 0, 0});
                              part(scene, "Belly", body, PrimitiveShape::Box, {0, 0.3f, 0}, {0.8f, 0.15f, 2.2f}, kCrocBelly);
                              part(scene, "Snout", body, PrimitiveShape::Box, {0, 0.5f, 1.9f}, {0.6f, 0.35f, 1.3f}, kCrocGreen);
                              part(scene, "Jaw", body, PrimitiveShape::Box, {0, 0.3f, 1.8f}, {0.55f, 0.12f, 1.2f}, kCrocBelly);
                              lit(part(scene, "EyeL", body, PrimitiveShape::Sphere, {-0.25f, 0.85f, 1.35f}, glm::vec3(0.18f), kGlow), kGlow);
                              lit(part(scene, "EyeR", body, PrimitiveShape::Sphere, {0.25f, 0.85f, 1.35f}, glm::vec3(0.18f), kGlow), kGlow);
                              part(scene, "Tail", body, PrimitiveShape::Box, {0, 0.45f, -2.2f}, {0.45f, 0.3f, 2.0f}, kCrocGreen, {-4, 0, 0});
                              for (float x : {-0.55f, 0.55f})
                                  for (float z : {-0.7f, 0.8f})
                                      part(scene, "Leg", body, PrimitiveShape::Box, {x, 0.18f, z}, {0.3f, 0.36f, 0.35f}, kCrocGreen);
                              for (int i = 0; i < 5; ++i)
                                  part(scene, "Ridge", body, PrimitiveShape::Box, {0, 1.0f, 1.0f - 0.5f * static_cast<float>(i)},
                                       {0.12f, 0.18f, 0.25f}, {0.1f, 0.28f, 0.08f, 1.0f});
                              // Just ahead of the snout, which ends at 1.9 + 0.65 = 2.55, so the
                              // spit does not appear inside it.
                              Object& mouth = pivot(scene, "Mouth", root, {0, 0.5f, 2.6f});

                              auto& box = root.addComponent<BoxCollider>();
                              box.size = {1.2f, 1.1f, 4.6f};
                              // Moved forward to cover the snout: the box runs from -2.0 to 2.6
                              // along z. The end of the tail, which reaches back to about -3.2,
                              // lies outside and takes no hits.
                              box.center = {0.0f, 0.55f, 0.3f};
                              kinematicBody(root);
                              auto& agent = root.addComponent<NavMeshAgent>();
                              agent.speed = 5.0f;
                              agent.radius = 1.0f;
                              // Crocodile, tank and car can be placed above the street, so they
                              // carry this next to their agent; it lets them land before the agent
                              // takes over.
                              root.addComponent<DropIn>();
                              auto& gun = root.addComponent<EnemyFireGrounded_croco>();
                              gun.is_crocodile = true;
                              gun.bullet = &kCrocSpit;
                              gun.bulletSpawnLocation = {Ref<Object>(&mouth)};
                              gun.fireRate = 1.6f;
                              // Equal to fireRate, so that sound and shot keep the same beat. The
                              // tank and the helicopter pair the two values likewise.
                              gun.fireRateSound = 1.6f;
                              gun.gunSound = "laser";
                              gun.DeathSound = "explosion";
                              gun.maxRange = 30.0f * 30.0f;
                              Slider& bar = sliderBar(root, 1.9f);
                              gun.healthSlider = Ref<Slider>(&bar);
                              // Slider and canvas are the same object, so hiding mainCanvas hides
                              // the whole bar, back and fill included.
                              gun.mainCanvas = Ref<Object>(&bar.object());
                              auto& roar = voice(root, "engine");
                              // At half pitch the engine clip turns into a deep growl, so the
                              // crocodile needs no clip of its own.
                              roar.pitch = 0.5f;
                              gun.DinoSound = Ref<AudioSource>(&roar);
                              auto& patrol = root.addComponent<AI_custom>();
                              patrol.is_crocodile = true;
                              patrol.spawnnerObj = true;
                              // Well inside its firing range of 30 m, so it can spit while it is
                              // still walking up. The tank keeps 12 m away with a range of 45 m.
                              patrol.stop_distance = 6.0f;
                              armouredReceiver(root, true);
                              marker(root, 24.0f);
                              farCleanUp(root);
                          }};

const Template kTank{"Tank", [](Object& root) {
                         Scene& scene = root.scene();
                         root.setTag("tank");
                         Object& body = pivot(scene, "Model", root);
                         part(scene, "Hull", body, PrimitiveShape::Box, {0, 0.9f, 0}, {2.6f, 0.9f, 4.2f}, kTankOlive);
                         part(scene, "TrackL", body, PrimitiveShape::Box, {-1.45f, 0.5f, 0}, {0.6f, 0.9f, 4.5f}, kSteel);
                         part(scene, "TrackR", body, PrimitiveShape::Box, {1.45f, 0.5f, 0}, {0.6f, 0.9f, 4.5f}, kSteel);
                         lit(part(scene, "Lamp", body, PrimitiveShape::Box, {0, 1.0f, 2.12f}, {0.8f, 0.15f, 0.05f}, kGlow), kGlow);
                         // On the root and not under Model, so the turret can turn as upper_part
                         // while the hull keeps its heading. Barrel and muzzle hang from it, so
                         // shells leave the way the gun points.
                         Object& turret = pivot(scene, "Turret", root, {0, 1.6f, -0.2f});
                         part(scene, "Dome", turret, PrimitiveShape::Box, {0, 0.3f, 0}, {1.7f, 0.65f, 2.0f}, kTankOlive);
                         part(scene, "Barrel", turret, PrimitiveShape::Cylinder, {0, 0.35f, 1.9f}, {0.22f, 1.1f, 0.22f}, kSteel, {90, 0, 0});
                         part(scene, "Band", turret, PrimitiveShape::Box, {0, 0.66f, 0}, {1.72f, 0.08f, 2.02f}, kBandRed);
                         Object& muzzle = pivot(scene, "Muzzle", turret, {0, 0.35f, 3.1f});
                         std::vector<Ref<Object>> wheels;
                         for (float x : {-1.45f, 1.45f})
                             for (float z : {-1.6f, 0.0f, 1.6f}) {
                                 // A cylinder stands upright, so it is rolled 90 degrees about z
                                 // to put its axle across the hull. The six wheels are gathered
                                 // left side first, each side from back to front.
                                 Object& w = part(scene, "Wheel", body, PrimitiveShape::Cylinder, {x * 1.05f, 0.45f, z}, {0.7f, 0.1f, 0.7f},
                                                  {0.05f, 0.05f, 0.05f, 1.0f}, {0, 0, 90});
                                 wheels.emplace_back(&w);
                             }
                         auto& box = root.addComponent<BoxCollider>();
                         box.size = {3.4f, 2.4f, 4.6f};
                         box.center = {0.0f, 1.2f, 0.0f};
                         kinematicBody(root);
                         auto& agent = root.addComponent<NavMeshAgent>();
                         agent.speed = 3.5f;
                         agent.radius = 1.8f;
                         // Makes the tank ponderous: at 60 degrees a second a half turn takes 3 s,
                         // time enough to get round behind it.
                         agent.angularSpeed = 60.0f;
                         root.addComponent<DropIn>();
                         // The same gun component as the crocodile's, switched to its tank
                         // behaviour by the two flags below. It needs wheels and upper_part, which
                         // the crocodile leaves unset.
                         auto& gun = root.addComponent<EnemyFireGrounded_croco>();
                         gun.is_crocodile = false;
                         gun.NewTank = true;
                         gun.wheels = wheels;
                         gun.upper_part = Ref<Object>(&turret);
                         gun.bullet = &kEnemyShell;
                         gun.bulletSpawnLocation = {Ref<Object>(&muzzle)};
                         gun.fireRate = 3.0f;
                         gun.fireRateSound = 3.0f;
                         gun.gunSound = "missile";
                         gun.DeathSound = "explosion";
                         // Squared: 45 m. At 45 m/s a shell needs a full second to cover it, so a
                         // moving player has a chance to step aside.
                         gun.maxRange = 45.0f * 45.0f;
                         Slider& bar = sliderBar(root, 3.4f);
                         gun.healthSlider = Ref<Slider>(&bar);
                         gun.mainCanvas = Ref<Object>(&bar.object());
                         voice(root, "missile");
                         auto& patrol = root.addComponent<AI_custom>();
                         patrol.is_crocodile = false;
                         patrol.spawnnerObj = true;
                         patrol.stop_distance = 12.0f;
                         armouredReceiver(root, false);
                         marker(root, 28.0f);
                         farCleanUp(root);
                     }};

// ---- helicopters and cars ---------------------------------------------------

constexpr float kHeliHeight = 11.0f;

const Template kHelicopter{"EnemyHelicopter", [](Object& root) {
                               Scene& scene = root.scene();
                               root.setTag("Enemy");
                               // The root stays on the path that the mover follows and the machine
                               // hangs 11 m above it. Muzzle and rotor are children of this pivot;
                               // the collider is on the root and adds kHeliHeight itself, so the
                               // constant lifts everything together.
                               Object& body = pivot(scene, "Model", root, {0, kHeliHeight, 0});
                               part(scene, "Cabin", body, PrimitiveShape::Sphere, {0, 0, 0.3f}, {2.2f, 1.8f, 3.4f}, kHeliGrey);
                               part(scene, "Band", body, PrimitiveShape::Box, {0, 0.1f, 0.3f}, {2.25f, 0.3f, 2.0f}, kBandRed);
                               lit(part(scene, "Canopy", body, PrimitiveShape::Sphere, {0, 0.25f, 1.6f}, {1.3f, 0.9f, 1.0f}, kGlow), kGlow);
                               part(scene, "Boom", body, PrimitiveShape::Box, {0, 0.3f, -2.8f}, {0.35f, 0.35f, 3.6f}, kHeliGrey);
                               part(scene, "Fin", body, PrimitiveShape::Box, {0, 0.9f, -4.4f}, {0.1f, 1.2f, 0.7f}, kBandRed);
                               part(scene, "Skids", body, PrimitiveShape::Box, {0, -1.05f, 0.3f}, {1.8f, 0.1f, 2.8f}, kSteel);
                               part(scene, "GunPodL", body, PrimitiveShape::Cylinder, {-1.2f, -0.4f, 0.8f}, {0.25f, 0.7f, 0.25f}, kSteel, {90, 0, 0});
                               part(scene, "GunPodR", body, PrimitiveShape::Cylinder, {1.2f, -0.4f, 0.8f}, {0.25f, 0.7f, 0.25f}, kSteel, {90, 0, 0});
                               Object& rotor = pivot(scene, "Rotor", body, {0, 1.1f, 0.3f});
                               part(scene, "BladeA", rotor, PrimitiveShape::Box, {0, 0, 0}, {9.0f, 0.06f, 0.4f}, kSteel);
                               part(scene, "BladeB", rotor, PrimitiveShape::Box, {0, 0, 0}, {0.4f, 0.06f, 9.0f}, kSteel);
                               // 900 degrees a second is two and a half turns, fast enough for the
                               // two crossed blades to read as a disc.
                               rotor.addComponent<Spinner>().degreesPerSecond = 900.0f;
                               Object& muzzle = pivot(scene, "Muzzle", body, {0, -0.4f, 1.8f});
                               muzzle.addComponent<AimAtActivePlayer>();
                               auto& box = root.addComponent<BoxCollider>();
                               box.size = {3.0f, 2.4f, 6.0f};
                               box.center = {0.0f, kHeliHeight, -0.6f};
                               kinematicBody(root);
                               // The helicopter's gun takes one muzzle, not a list as the ground
                               // gun does, and carries the health itself: 150, without a bar over
                               // the cabin.
                               auto& gun = root.addComponent<EnemyFireGrounded>();
                               gun.bullet = &kEnemyBullet;
                               gun.bulletSpawnLocation = Ref<Object>(&muzzle);
                               gun.fireRate = 2.0f;
                               gun.fireRateSound = 2.0f;
                               gun.gunSound = "shot";
                               gun.maxRange = 60.0f * 60.0f;
                               gun.useBlastOnDeath = true;
                               gun.blast = &kExplosion;
                               gun.enemyHealth = 150.0f;
                               auto& a = voice(root, "missile");
                               gun.audioSource = Ref<AudioSource>(&a);
                               auto& dm = root.addComponent<DamageManager>();
                               dm.isHeli = true;
                               dm.car_explo = &kExplosion;
                               dm.novaeffect = &kNova;
                               dm.Effect = &kWreck;
                               dm.HitSound = {"hit"};
                               // The highest reward among these builders; crocodiles, tanks and
                               // cars give 200.
                               dm.points_to_give = 250;
                               root.addComponent<FlightOnDead>();
                               auto& mover = root.addComponent<kits::WaypointMover>();
                               mover.speed = 14.0f;
                               mover.turnSpeed = 90.0f;
                               // A point counts as reached 22 m away. At 14 m/s and 90 degrees a
                               // second the tightest circle has a radius of about 8.9 m, so with a
                               // much smaller distance the helicopter could go round a point
                               // without ever reaching it.
                               mover.reachDistance = 22.0f;
                               root.addComponent<ChaseActivePlayer>();
                               marker(root, 28.0f);
                               farCleanUp(root);
                           }};

// A helicopter that flies a waypoint route of its level instead of
// closing in on the player: the flying enemies that come after take-off.
const Template kRouteHelicopter{"RouteHelicopter", [](Object& root) {
                                    // Builds the complete helicopter first and then turns off what
                                    // does not suit a route. The two components are used without a
                                    // check, so kHelicopter must go on adding both. The
                                    // WaypointMover stays on, as it is what flies the route.
                                    kHelicopter.build(root);
                                    root.getComponent<ChaseActivePlayer>()->setEnabled(false);
                                    // It keeps to its route for as long as its holder stands; no
                                    // director waits for its place.
                                    root.getComponent<DestroyAndReSpawn>()->setEnabled(false);
                                }};

const Template kEnemyCar{"EnemyCar", [](Object& root) {
                             Scene& scene = root.scene();
                             root.setTag("Enemy");
                             // A car is a box body with flames, driven by the robot's AIShooter.
                             // It has no AIShooterHealth and no wrapper, so its damage is kept by
                             // the DamageManager alone.
                             Object& body = pivot(scene, "Model", root);
                             part(scene, "Body", body, PrimitiveShape::Box, {0, 0.65f, 0}, {1.9f, 0.7f, 4.2f}, kCarBlack);
                             part(scene, "Cabin", body, PrimitiveShape::Box, {0, 1.2f, -0.3f}, {1.6f, 0.55f, 2.0f}, kCarBlack);
                             part(scene, "FlameL", body, PrimitiveShape::Box, {-0.96f, 0.7f, 0.6f}, {0.02f, 0.3f, 2.0f}, kFlame);
                             part(scene, "FlameR", body, PrimitiveShape::Box, {0.96f, 0.7f, 0.6f}, {0.02f, 0.3f, 2.0f}, kFlame);
                             lit(part(scene, "Lamps", body, PrimitiveShape::Box, {0, 0.75f, 2.11f}, {1.6f, 0.12f, 0.03f}, kGlow), kGlow);
                             part(scene, "Gun", body, PrimitiveShape::Cylinder, {0, 1.6f, 0.3f}, {0.18f, 0.7f, 0.18f}, kSteel, {90, 0, 0});
                             for (float x : {-0.95f, 0.95f})
                                 for (float z : {-1.35f, 1.35f})
                                     part(scene, "Wheel", body, PrimitiveShape::Cylinder, {x, 0.35f, z}, {0.7f, 0.15f, 0.7f},
                                          {0.03f, 0.03f, 0.03f, 1.0f}, {0, 0, 90});
                             // This point lies on the upper face of the car's own box, which is
                             // 1.6 high. Its bullets get away because enemy rounds and enemies do
                             // not collide.
                             Object& muzzle = pivot(scene, "Muzzle", root, {0, 1.6f, 1.1f});
                             auto& box = root.addComponent<BoxCollider>();
                             box.size = {2.0f, 1.6f, 4.3f};
                             box.center = {0.0f, 0.8f, 0.0f};
                             kinematicBody(root);
                             auto& agent = root.addComponent<NavMeshAgent>();
                             // Nearly twice a robot's 6 m/s, so cars are the first of the ground
                             // enemies to catch up with the player.
                             agent.speed = 11.0f;
                             agent.acceleration = 12.0f;
                             agent.radius = 1.4f;
                             root.addComponent<DropIn>();
                             auto& ai = root.addComponent<kits::AIShooter>();
                             ai.projectile = &kEnemyBullet;
                             ai.muzzle = Ref<Object>(&muzzle);
                             ai.shootRange = 22.0f;
                             ai.sightRange = 400.0f;
                             // The quickest gun here: ten damage each 0.7 s is about 14 a second
                             // if each round hits, against 5.6 for the common robot.
                             ai.fireInterval = 0.7f;
                             ai.fireSound = "shot";
                             ai.spreadDegrees = 3.0f;
                             voice(root, "engine");
                             auto& dm = root.addComponent<DamageManager>();
                             dm.car_explo = &kExplosion;
                             dm.Effect = &kWreck;
                             dm.HitSound = {"hit"};
                             dm.points_to_give = 200;
                             marker(root, 24.0f);
                             farCleanUp(root);
                         }};

// ---- the director -----------------------------------------------------------

// A loop of road crossings around the nearest one to `near`: one block for
// the crocodiles, a wider one for the tanks, and the same wide loop high up
// for the flyers.
std::vector<glm::vec3> crossingLoop(const glm::vec3& near, int span) {
    // Turns a coordinate into the number of the nearest road line. Lines start at -208 and are 52
    // apart, so 30 gives (30 + 208) / 52 = 4.58, rounded to 5, the road at 52. Points outside the
    // grid are held to its outermost road.
    auto index = [](float v) {
        const float f = (v - content::CityPlan::roadCentre(0)) / content::CityPlan::kPitch;
        return std::clamp(static_cast<int>(std::lround(f)), 0, content::CityPlan::kRoads - 1);
    };
    const int i = std::clamp(index(near.x), 0, content::CityPlan::kRoads - 1 - span);
    const int j = std::clamp(index(near.z), 0, content::CityPlan::kRoads - 1 - span);
    // The corners go round the square, so two in a row, and the last and first, share a road. In
    // another order the walkers would cut across blocks. The sides are span x 52 m long.
    return {content::CityPlan::intersection(i, j), content::CityPlan::intersection(i + span, j),
            content::CityPlan::intersection(i + span, j + span), content::CityPlan::intersection(i, j + span)};
}

void pointLevelPaths(Scene& scene, LevelStats& stats) {
    Object& level = stats.object();
    // The loops are laid round the level's first spawn point. A level that has none, or whose
    // first one is empty, gets them round the middle of the city.
    const glm::vec3 start = stats.spawnPoints.empty() || !stats.spawnPoints[0] ? glm::vec3(0.0f)
                                                                               : stats.spawnPoints[0]->transform().position();
    auto loop = [&](const char* name, int span, float height) {
        // The holder is a child of the level, so its points belong to that level and go with it.
        Object& holder = scene.createObject(name, &level);
        int n = 0;
        for (glm::vec3 p : crossingLoop(start, span)) {
            Object& w = scene.createObject("Point" + std::to_string(n++), &holder);
            // Set as a world position after parenting, so the point lands on the crossing wherever
            // the level object itself stands.
            w.transform().setPosition(p + glm::vec3(0.0f, height, 0.0f));
        }
        return &holder;
    };
    stats.croco_points = Ref<Object>(loop("CrocoPoints", 1, 0.0f));
    stats.tank_points = Ref<Object>(loop("TankPoints", 2, 0.0f));
    Object* path = loop("FlyingPath", 2, 30.0f);
    // Crocodiles and tanks get the holder, but the flyers' path is a list of its points. It is
    // emptied first so that no earlier entry is left in front of the new loop.
    stats.flying_path.clear();
    for (size_t i = 0; i < path->childCount(); ++i) stats.flying_path.emplace_back(path->child(i));
}

void director(Object& camera) {
    // Called once for each player camera with the same values, so a change of form does not change
    // what kind of enemies come.
    auto& d = camera.addComponent<MakeAI>();
    // The editor's values, which the level tables leave as they are where
    // they write nothing: robots everywhere, a few enemy cars where the
    // tables allow them.
    d.robo = true;
    d.car = true;
    d.maxCars = 3;
}

}  // namespace

// Run this after the player's cameras have been built and Levels_Point has been filled: both are
// read once, here, and one added later gets no director or no paths.
void buildEnemies(Scene& scene, GameManager& gm) {
    // Applies to the whole physics world of the scene, so it also covers enemies that are spawned
    // later.
    PhysicsWorld::of(scene).setLayerCollision(kEnemyLayer, kEnemyRoundLayer, false);
    Object& counts = scene.createObject("AIControll");
    // One object holds the shared cap of eight and the templates to build from. It stores their
    // addresses, which stay valid because the templates are constants of this file.
    auto& c = counts.addComponent<AIControll>();
    c.maxEnimes = 8;
    c.enemyTemplates = {&kEnemyRobot, &kEnemyRobotHeavy};
    c.EnemyZombie = {&kZombie};
    c.EnemySpiders = {&kTitanSpider};
    c.enemyCroc = &kCrocodile;
    c.tank = &kTank;
    c.heli = &kHelicopter;
    c.enemyCar = &kEnemyCar;
    // Every form's camera carries a director; the one whose camera is on runs.
    std::vector<Object*> cameras;
    // The cameras are gathered first and given their directors afterwards, so the scene is not
    // changed while it is being walked. An object needs both one of the names and a Camera on it
    // or below it.
    scene.visit([&](Object& o) {
        for (std::string_view name : {"RobotCamera", "CarCamera", "HeliOrbitCamera", "DragonOrbitCamera"})
            if (o.name() == name && o.getComponentInChildren<Camera>(true)) cameras.push_back(&o);
    });
    for (Object* camera : cameras) director(*camera);
    // Logged as an error but not fatal: the level paths below are still laid and the rest of the
    // game starts.
    if (cameras.empty()) Log::error("GamePlay: no player camera to carry the enemy director; no enemies come");
    for (const auto& level : gm.Levels_Point)
        if (level)
            if (auto* stats = level->getComponent<LevelStats>()) pointLevelPaths(scene, *stats);
}

// These three hand out file-local templates by reference, so other code can spawn the same
// enemies, and keep their address, without seeing how they are built.
const Template& zombieTemplate() { return kZombie; }
const Template& titanSpiderTemplate() { return kTitanSpider; }
const Template& routeHelicopter() { return kRouteHelicopter; }

// Marks a kill goal on the minimap. At 34 it is larger than the biggest enemy blip of 28, and
// keepInView, which marker() does not set, makes it stand out further from them.
void buildKillObjective(Object& goal) {
    auto& blip = goal.addComponent<kits::MinimapMarker>();
    blip.color = kMarker;
    blip.icon = "Rounded";
    blip.size = 34.0f;
    blip.keepInView = true;
    // The goal is handed back switched off, so its blip does not show until whoever starts the
    // objective switches it on.
    goal.setActive(false);
}
