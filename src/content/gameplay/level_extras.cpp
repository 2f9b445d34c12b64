/*
 * Adds hazards, scenery and enemies to the levels, and siren bars to the player's cars. For each
 * level with stats, the first spawn point gives a start and a heading; the start picks the nearest
 * plaza. The prop, lift and signs stand at fixed offsets from that plaza, while the flyers' loops
 * lie ahead of the start. The helpers only create objects and set component fields, so what
 * happens in play is left to the components they attach. Whatever is made for a level is parented
 * under that level's object.
 */
#include "content/gameplay/level_extras.h"

#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "combat/kill_zones/destroy_player.h"
#include "combat/spawners/spawn_flying.h"
#include "content/gameplay/city_plan.h"
#include "content/gameplay/enemies.h"
#include "content/gameplay/lift_call.h"
#include "content/stage.h"
#include "progress/keys.h"
#include "kits/waypoint/waypoint_route.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "progress/game_modes.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "vehicles/light_manager.h"
#include "vehicles/tween_effects.h"

using namespace platform;
using content::CityBlock;
using content::CityPlan;
using content::lit;
using content::part;

namespace {

constexpr glm::vec4 kConcrete{0.62f, 0.62f, 0.6f, 1.0f};
constexpr glm::vec4 kSteelGrey{0.3f, 0.32f, 0.35f, 1.0f};
constexpr glm::vec4 kHazardYellow{0.95f, 0.78f, 0.1f, 1.0f};
constexpr glm::vec4 kHazardBlack{0.08f, 0.08f, 0.08f, 1.0f};
constexpr glm::vec4 kCoilBlue{0.35f, 0.7f, 1.0f, 1.0f};
constexpr glm::vec4 kSignRed{0.85f, 0.15f, 0.12f, 1.0f};
constexpr glm::vec4 kSignWhite{0.95f, 0.95f, 0.92f, 1.0f};
constexpr glm::vec4 kSirenRed{0.45f, 0.04f, 0.04f, 1.0f};
constexpr glm::vec4 kSirenBlue{0.04f, 0.08f, 0.45f, 1.0f};

// The kill zone under the city: from 5 m to 100 m below the floor, and far
// past the outskirts on every side, so whatever falls off the world meets it.
constexpr float kZoneTop = -5.0f;
constexpr float kZoneBottom = -100.0f;
// Added once at each edge of the square, so it counts twice in the zone's side.
constexpr float kZoneMargin = 250.0f;

constexpr float kDeckHeight = 8.0f;
constexpr float kLiftSeconds = 4.0f;
constexpr float kFlyerHeight = 8.0f;  // the route; the helicopter flies 11 m above it
constexpr float kFlyerLoop = 50.0f;
// The longer loop reaches 50 m either way from this point, so its near end is still 40 m in front
// of the start.
constexpr float kFlyersAhead = 90.0f;  // the flyers' loops lie this far ahead of the start

// An empty object that only holds a place, for components that take an Object as a position.
Object& marker(Scene& scene, Object& parent, const char* name, glm::vec3 at) {
    Object& o = scene.createObject(name, &parent);
    o.transform().setPosition(at);
    return o;
}

// The plaza nearest the level's start: room between its ramps for the lift,
// its deck, the deadly prop and the signs.
glm::vec3 nearestPlaza(const glm::vec3& from) {
    // With no plaza in the plan the start itself comes back, and the extras are then set out
    // around it.
    glm::vec3 best = from;
    float bestDistance = std::numeric_limits<float>::max();
    for (const CityBlock& b : content::cityPlan().blocks()) {
        if (b.use != CityBlock::Use::Plaza) continue;
        const glm::vec2 c = (b.min + b.max) * 0.5f;
        const glm::vec3 centre{c.x, CityPlan::kPavementHeight, c.y};
        const float d = glm::distance(centre, from);
        // The strict comparison keeps the first of two plazas at equal distance, so the choice
        // follows the order of the blocks.
        if (d < bestDistance) {
            bestDistance = d;
            best = centre;
        }
    }
    return best;
}

void killZoneUnderCity(Scene& scene, Object& level) {
    Object& zone = scene.createObject("KillZoneUnderCity", &level);
    // The box is placed by its centre: halfway between -5 and -100 is -52.5, and a height of 95
    // then spans exactly that range.
    zone.transform().setPosition({0.0f, (kZoneTop + kZoneBottom) * 0.5f, 0.0f});
    const float side = CityPlan::extent() + 2.0f * (CityPlan::kOutskirts + kZoneMargin);
    auto& volume = zone.addComponent<BoxCollider>();
    volume.size = {side, kZoneTop - kZoneBottom, side};
    // A trigger, so a falling player passes into the volume instead of landing on it.
    volume.isTrigger = true;
    zone.addComponent<DestroyPlayer>();
}

// A transformer that throws sparks: touching it is the end of the run.
void deadlyProp(Scene& scene, Object& level, const glm::vec3& at) {
    Object& prop = scene.createObject("HighVoltage", &level);
    prop.transform().setPosition(at);
    part(scene, "Housing", prop, PrimitiveShape::Box, {0.0f, 1.1f, 0.0f}, {2.4f, 2.2f, 2.4f}, kSteelGrey);
    // Yellow, black, yellow from the bottom, at heights 0.35, 0.7 and 1.05. The stripes are 2.45
    // wide against the housing's 2.4, so they stand out 0.025 on each side and their faces don't
    // coincide with it.
    for (int i = 0; i < 3; ++i)
        part(scene, "Stripe", prop, PrimitiveShape::Box, {0.0f, 0.35f + 0.35f * static_cast<float>(i), 0.0f},
              {2.45f, 0.16f, 2.45f}, i % 2 ? kHazardBlack : kHazardYellow);
    for (float x : {-0.6f, 0.6f}) {
        Object& coil = part(scene, "Coil", prop, PrimitiveShape::Cylinder, {x, 2.6f, 0.0f}, {0.35f, 0.4f, 0.35f}, kCoilBlue);
        lit(coil, kCoilBlue);
    }
    // One box stands in for all the parts, which get no colliders here. At 2.8 high and centred at
    // 1.4 it starts at the prop's base. Unlike the kill zone it isn't marked as a trigger.
    auto& solid = prop.addComponent<BoxCollider>();
    solid.size = {2.4f, 2.8f, 2.4f};
    solid.center = {0.0f, 1.4f, 0.0f};
    prop.addComponent<DestroyPlayer>();
}

// A deck to look out from and the lift that goes up to it.
void liftAndDeck(Scene& scene, Object& level, const glm::vec3& plaza) {
    // Centred at half its height, so the deck stands on the plaza and its top is 8 m up. Its near
    // face is at z -10.5, and the lift's far edge at -8.9 - 1.5 = -10.4, which leaves a gap of 0.1
    // to step over.
    Object& deck = part(scene, "LookoutDeck", level, PrimitiveShape::Box, plaza + glm::vec3(0.0f, kDeckHeight * 0.5f, -13.0f),
                         {6.0f, kDeckHeight, 5.0f}, kConcrete);
    deck.addComponent<BoxCollider>();
    // The platform is 0.3 thick and placed by its centre, so 0.15 rests its underside on the
    // plaza.
    const glm::vec3 bottom = plaza + glm::vec3(0.0f, 0.15f, -8.9f);
    // Raising the centre by 7.7 puts it at 7.85 and the platform's upper face at 8.0, level with
    // the deck. A change to the platform's thickness must be carried into both this line and the
    // one above.
    const glm::vec3 top = bottom + glm::vec3(0.0f, kDeckHeight - 0.3f, 0.0f);
    // The rails' inner faces are at 1.6 and the platform ends at 1.5, so the lift clears them on
    // its way up.
    for (float x : {-1.7f, 1.7f})
        part(scene, "LiftRail", level, PrimitiveShape::Box, bottom + glm::vec3(x, kDeckHeight * 0.5f, 0.0f),
              {0.2f, kDeckHeight + 0.6f, 0.2f}, kHazardYellow);
    // The end markers belong to the level and not to the lift; as children of the lift they would
    // move along with it and the ends would shift.
    Object& low = marker(scene, level, "LiftBottom", bottom);
    Object& high = marker(scene, level, "LiftTop", top);

    Object& lift = scene.createObject("Lift", &level);
    lift.transform().setPosition(bottom);
    part(scene, "Platform", lift, PrimitiveShape::Box, glm::vec3(0.0f), {3.0f, 0.3f, 3.0f}, kSteelGrey);
    part(scene, "Edge", lift, PrimitiveShape::Box, {0.0f, 0.16f, 1.45f}, {3.0f, 0.04f, 0.1f}, kHazardYellow);
    auto& floor = lift.addComponent<BoxCollider>();
    floor.size = {3.0f, 0.3f, 3.0f};
    // Kinematic and without gravity, so the body goes where the shuttle moves it and neither falls
    // nor gets pushed down by what stands on it.
    auto& body = lift.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& shuttle = lift.addComponent<TweenShuttleController>();
    shuttle.time_ = kLiftSeconds;
    shuttle.oldPos = Ref<Object>(&low);
    shuttle.newpos = Ref<Object>(&high);
    // Resting at the bottom until the player steps on.
    shuttle.setEnabled(false);
    lift.addComponent<LiftCall>();
}

// A road sign on a pole whose board turns round and round.
void turningSign(Scene& scene, Object& level, const char* name, const glm::vec3& at, bool pulse) {
    Object& sign = scene.createObject(name, &level);
    sign.transform().setPosition(at);
    part(scene, "Pole", sign, PrimitiveShape::Cylinder, {0.0f, 1.6f, 0.0f}, {0.12f, 1.6f, 0.12f}, kSteelGrey);
    // The board is its own object so that the effect can turn and scale it while the pole stays
    // still.
    Object& board = scene.createObject("Board", &sign);
    board.transform().setLocalPosition({0.0f, 3.6f, 0.0f});
    part(scene, "Face", board, PrimitiveShape::Box, glm::vec3(0.0f), {1.6f, 1.0f, 0.08f}, kSignRed);
    // The band shares the face's centre but is 0.1 thick against 0.08, so it shows on both sides
    // of the board.
    part(scene, "Band", board, PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {1.3f, 0.25f, 0.1f}, kSignWhite);
    auto& effect = sign.addComponent<TweenEffectGenerator>();
    effect.target = Ref<Object>(&board);
    effect.effectType1 = TweenEffectGenerator::kRotate;
    effect.angle = "y";
    // A full turn ends where it began, so the loop restarts without a jump, and the linear easing
    // keeps the speed even across the join.
    effect.angleRotaion = 360.0f;
    effect.time_ = 4.0f;
    effect.looptype = kits::LoopType::Loop;
    effect.easeType = kits::EaseType::Linear;
    effect.isLocal = true;
    if (pulse) {
        effect.effectType2 = TweenEffectGenerator::kScale;
        effect.scaleVector = glm::vec3(1.2f);
    }
}

// Two waypoint holders, each a long loop up ahead of the start, over the
// street the level begins on, and the spawner that wakes them once the
// player is in the air.
void flyingEnemies(Scene& scene, Object& level, const glm::vec3& ahead, const glm::vec3& forward) {
    Object& root = scene.createObject("FlyingEnemies", &level);
    auto& spawner = root.addComponent<SpawnFlying>();
    // The heading is flattened, so a tilted spawn point doesn't tilt the route. It needs some
    // horizontal part: a heading straight up or down leaves a zero vector that can't be
    // normalised.
    const glm::vec3 along = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
    // A quarter turn from along in the ground plane: a heading of +Z gives +X.
    const glm::vec3 across{along.z, 0.0f, -along.x};
    // Corners of a unit loop: x scales the width across the street and y the length along it.
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int h = 0; h < 2; ++h) {
        Object& holder = scene.createObject("FlyingEnemyHolder" + std::to_string(h), &root);
        Object& path = scene.createObject("Route", &holder);
        auto& route = path.addComponent<kits::WaypointRoute>();
        // Half sizes, since the corners run from -1 to 1. The first loop is 100 m by 28 m; the
        // second, at 0.6 of the length, is 60 m by 12 m and lies inside it.
        const float length = kFlyerLoop * (h == 0 ? 1.0f : 0.6f);
        const float width = h == 0 ? 14.0f : 6.0f;
        auto at = [&](glm::vec2 c, float stretch) {
            glm::vec3 p = ahead + along * (c.y * length * stretch) + across * (c.x * width);
            // Replaces the height taken from the start, so the route is level whatever the spawn
            // point's height.
            p.y = kFlyerHeight;
            return p;
        };
        for (int i = 0; i < 4; ++i)
            marker(scene, path, ("Point" + std::to_string(i)).c_str(), at(corners[(i + h * 2) % 4], 1.0f));
        // The same corner as the holder's Point0, but 1.5 times as far out along the street. The
        // offset of h * 2 starts the second holder at the opposite corner, so the two flyers don't
        // appear together.
        Object& spawnAt = marker(scene, holder, "SpawnPoint", at(corners[(h * 2) % 4], 1.5f));
        auto& s = holder.addComponent<SpawnFlyingEnemies>();
        s.wpHolder = Ref<kits::WaypointRoute>(&route);
        s.spawnPoint = Ref<Object>(&spawnAt);
        s.template_ = &routeHelicopter();
        // Holders are left inactive and handed to the spawner, which decides when they wake.
        holder.setActive(false);
        spawner.waypointHolders.emplace_back(&holder);
    }
}

}  // namespace

void buildLevelExtras(Scene& scene, GameManager& gm) {
    // The first career level is the plain introduction: no light bars there.
    const bool firstCareerLevel = progress::storedMode() == progress::kCareer &&
                                  PlayerPrefsManager::GetCurrentLevel() == 0;
    // Both conditions must hold to leave the bars out: level 0 of another mode still gets them.
    if (!firstCareerLevel)
        for (const auto& car : gm.vehiclePlayer)
            if (Object* frame = car ? car->findChild("Frame") : nullptr) buildLightBar(scene, *frame);
    // Starts at 1, so the entry at index 0 gets no extras. Entries that are null or have no
    // LevelStats are skipped too.
    for (size_t i = 1; i < gm.Levels.size(); ++i) {
        Object* level = gm.Levels[i].get();
        auto* stats = level ? level->getComponent<LevelStats>() : nullptr;
        if (!stats) continue;
        // A level without a usable first spawn point is set out from the origin, facing +Z.
        const Object* spawn = !stats->spawnPoints.empty() ? stats->spawnPoints[0].get() : nullptr;
        const glm::vec3 start = spawn ? spawn->transform().position() : glm::vec3(0.0f);
        const glm::vec3 forward = spawn ? spawn->transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 plaza = nearestPlaza(start);
        killZoneUnderCity(scene, *level);
        // The offsets share out the plaza: prop at z +14, lift and deck at the -z side, signs on
        // two opposite corners.
        deadlyProp(scene, *level, plaza + glm::vec3(0.0f, 0.0f, 14.0f));
        liftAndDeck(scene, *level, plaza);
        turningSign(scene, *level, "TurningSign0", plaza + glm::vec3(-16.0f, 0.0f, -16.0f), false);
        turningSign(scene, *level, "TurningSign1", plaza + glm::vec3(16.0f, 0.0f, 16.0f), true);
        flyingEnemies(scene, *level, start + forward * kFlyersAhead, forward);
    }
}

void buildLightBar(Scene& scene, Object& carFrame) {
    Object& bar = scene.createObject("LightBar", &carFrame);
    // On the cabin roof, behind the roof gun.
    bar.transform().setLocalPosition({0.0f, 1.03f, -0.5f});
    part(scene, "Bar", bar, PrimitiveShape::Box, glm::vec3(0.0f), {1.3f, 0.1f, 0.28f}, kHazardBlack);
    // The domes are the unlit colours and sit on the bar itself, so they remain when the lamps are
    // hidden.
    part(scene, "RedDome", bar, PrimitiveShape::Sphere, {-0.42f, 0.08f, 0.0f}, {0.3f, 0.2f, 0.26f}, kSirenRed);
    part(scene, "BlueDome", bar, PrimitiveShape::Sphere, {0.42f, 0.08f, 0.0f}, {0.3f, 0.2f, 0.26f}, kSirenBlue);
    // Holds all the glowing parts, so that LightManager can be given them as one object. The lamps
    // are slightly larger than the domes and enclose them.
    Object& lamps = scene.createObject("Lamps", &bar);
    constexpr glm::vec4 red{1.0f, 0.1f, 0.08f, 1.0f};
    constexpr glm::vec4 blue{0.15f, 0.35f, 1.0f, 1.0f};
    Object& redLamp = part(scene, "RedLamp", lamps, PrimitiveShape::Sphere, {-0.42f, 0.09f, 0.0f}, {0.32f, 0.22f, 0.28f}, red);
    lit(redLamp, red);
    // The red beacon's beam sweeps round; the blue lamp blinks in the fast mode.
    Object& beam = scene.createObject("Beam", &lamps);
    beam.transform().setLocalPosition({-0.42f, 0.1f, 0.0f});
    // Centred at 0.45 with a length of 0.9, the ray begins at the beam's pivot. Turning the beam
    // therefore swings it round one end like a beacon, not about its middle.
    Object& ray = part(scene, "Ray", beam, PrimitiveShape::Box, {0.0f, 0.0f, 0.45f}, {0.06f, 0.06f, 0.9f}, red);
    lit(ray, red);
    beam.addComponent<CopLight>().rotation = true;
    Object& blueLamp = part(scene, "BlueLamp", lamps, PrimitiveShape::Sphere, {0.42f, 0.09f, 0.0f}, {0.32f, 0.22f, 0.28f}, blue);
    lit(blueLamp, blue);
    blueLamp.addComponent<CopLight>().flickering = true;
    auto& horn = bar.addComponent<AudioSource>();
    horn.clip = "horn";
    horn.loop = true;
    horn.volume = 0.6f;
    auto& manager = bar.addComponent<LightManager>();
    manager.lightParent = Ref<Object>(&lamps);
}
