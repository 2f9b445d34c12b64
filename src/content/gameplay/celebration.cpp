/*
 * Builds a studio with a dancing robot for the end of a level, and animates a progress image. The
 * stage root carries a camera, scenery and a dancer made of named pivots, and an animator moves
 * those pivots by path, so the names in the hierarchy and in the dance tracks must agree. The
 * stage is returned switched off, together with the animator whose triggers choose the dance. Both
 * the dance and the progress image run on unscaled time.
 */
#include "content/gameplay/celebration.h"

#include <algorithm>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "content/gameplay/spinner.h"
#include "content/stage.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;
using content::lit;
using content::part;
using content::pivot;

void FillOnShow::onEnable() {
    // Resetting both the clock and the image here makes each showing start empty, rather than
    // flash the previous full bar until the first frame.
    m_elapsed = 0.0f;
    if (auto* image = object().getComponent<Image>()) image->fillAmount = 0.0f;
}

void FillOnShow::onFrame(const Frame& frame) {
    // Real time keeps the bar moving when game time is slowed or stopped.
    m_elapsed += frame.realDt;
    // With seconds = 2 the image is a quarter full after 0.5 s and stays at 1 from 2 s on. A
    // duration of zero or less fills it on the first frame and avoids the division.
    if (auto* image = object().getComponent<Image>())
        image->fillAmount = seconds > 0.0f ? std::min(1.0f, m_elapsed / seconds) : 1.0f;
}

MECHDRIVE_CLASS(FillOnShow) { cls.field("seconds", &FillOnShow::seconds); }

namespace content {

namespace {

// High above the city and beyond every gameplay camera's far plane, so the
// stage and the level never share a view.
constexpr glm::vec3 kStageAt{0.0f, 1500.0f, 0.0f};
constexpr glm::vec4 kHull{0.75f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kArmour{0.8f, 0.8f, 0.85f, 1.0f};
constexpr glm::vec4 kVisor{0.2f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kFloor{0.12f, 0.08f, 0.2f, 1.0f};
constexpr glm::vec4 kWall{0.2f, 0.1f, 0.32f, 1.0f};
constexpr glm::vec4 kDisc{0.8f, 0.6f, 0.2f, 1.0f};
constexpr glm::vec4 kDiscRim{0.9f, 0.3f, 0.6f, 1.0f};
constexpr glm::vec4 kBeamPink{1.0f, 0.35f, 0.7f, 1.0f};
constexpr glm::vec4 kBeamTeal{0.2f, 0.9f, 0.85f, 1.0f};
constexpr glm::vec4 kCoin{1.0f, 0.84f, 0.2f, 1.0f};

// The dancer's joints are empty pivots with the looks hanging off them, so a
// turn of an arm swings it from the shoulder and a leg from the hip.
Object& buildDancer(Scene& scene, Object& stage) {
    // Pivot names are the addresses the dance tracks use, relative to this object: an arm is
    // "Hips/ArmL", while a leg is plain "LegL".
    Object& dancer = pivot(scene, "Dancer", stage, {0.0f, 0.0f, 0.0f});
    dancer.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});  // faces the camera
    // The torso's box is centred 0.45 above this pivot and is 0.9 high, so the pivot is at its
    // base and a hip rotation turns the whole upper body from there.
    Object& hips = pivot(scene, "Hips", dancer, {0.0f, 0.9f, 0.0f});
    part(scene, "Torso", hips, PrimitiveShape::Box, {0.0f, 0.45f, 0.0f}, {0.9f, 0.9f, 0.55f}, kHull);
    part(scene, "ShoulderL", hips, PrimitiveShape::Box, {-0.55f, 0.85f, 0.0f}, {0.35f, 0.15f, 0.45f}, kArmour);
    part(scene, "ShoulderR", hips, PrimitiveShape::Box, {0.55f, 0.85f, 0.0f}, {0.35f, 0.15f, 0.45f}, kArmour);
    Object& head = pivot(scene, "Head", hips, {0.0f, 0.92f, 0.0f});
    part(scene, "Skull", head, PrimitiveShape::Box, {0.0f, 0.2f, 0.0f}, {0.5f, 0.4f, 0.45f}, kArmour);
    // The skull's front face is at z = 0.225 and the visor reaches 0.23 + 0.025 = 0.255, so it
    // stands proud of the face instead of being buried in it.
    lit(part(scene, "Visor", head, PrimitiveShape::Box, {0.0f, 0.23f, 0.23f}, {0.4f, 0.12f, 0.05f}, kVisor), kVisor);
    for (const auto& [name, x] : {std::pair{"ArmL", -0.65f}, std::pair{"ArmR", 0.65f}}) {
        // Hung from the hips, so the arms follow the body's sway and turn, and their own tracks
        // add to it. The limb and fist are placed below the pivot, which is the shoulder.
        Object& arm = pivot(scene, name, hips, {x, 0.75f, 0.0f});
        part(scene, "Limb", arm, PrimitiveShape::Capsule, {0.0f, -0.38f, 0.0f}, {0.25f, 0.4f, 0.25f}, kArmour);
        part(scene, "Fist", arm, PrimitiveShape::Sphere, {0.0f, -0.8f, 0.0f}, glm::vec3(0.26f), kHull);
    }
    for (const auto& [name, x] : {std::pair{"LegL", -0.25f}, std::pair{"LegR", 0.25f}}) {
        // Hung from the dancer, not the hips, so the feet stay put while the hips sway. A dance
        // that lifts the body must therefore move the legs with tracks of their own, as SimpleVic
        // does.
        Object& leg = pivot(scene, name, dancer, {x, 0.85f, 0.0f});
        part(scene, "Limb", leg, PrimitiveShape::Capsule, {0.0f, -0.42f, 0.0f}, {0.3f, 0.42f, 0.3f}, kArmour);
    }
    return dancer;
}

// Makes a track of Euler angles in degrees, keyed by time in seconds. The keys replace the joint's
// local rotation, so they are poses, not offsets from it.
AnimTrack rot(const char* target, std::initializer_list<std::pair<float, glm::vec3>> keys) {
    AnimTrack t{target, AnimProperty::Rotation, {}};
    for (const auto& [time, v] : keys) t.keys.emplace_back(time, v);
    return t;
}

// Makes a track of local positions. Its keys have to include the joint's resting place: the hips
// rest at y = 0.9, so a bob of 0.05 is written as 0.95.
AnimTrack pos(const char* target, std::initializer_list<std::pair<float, glm::vec3>> keys) {
    AnimTrack t{target, AnimProperty::Position, {}};
    for (const auto& [time, v] : keys) t.keys.emplace_back(time, v);
    return t;
}

// Three dances on loop, each entered from anywhere by its trigger.
std::shared_ptr<const AnimatorController> danceController() {
    using glm::vec3;
    // Every state loops, and each track's last key repeats its first at the state's full length,
    // so the loop closes without a jump. Keep the two equal when editing a dance. In SimpleVic the
    // hips go from 0.85 to 1.35 and the legs from 0.8 to 1.3, both by 0.5 at 0.35 s, so that the
    // body doesn't part from its legs in the air.
    AnimatorController c;
    // The trigger names are what callers set on the animator, and the transitions below must spell
    // them the same way.
    c.addTrigger("golf").addTrigger("salsa").addTrigger("simpleVic");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Idle", 2.0f, true)
        .track(pos("Hips", {{0.0f, vec3(0, 0.9f, 0)}, {1.0f, vec3(0, 0.95f, 0)}, {2.0f, vec3(0, 0.9f, 0)}}));
    // A golf swing: the club goes back over the shoulder, comes through and
    // finishes high on the other side, the body winding with it.
    base.addState("Golf", 1.6f, true)
        .track(rot("Hips", {{0.0f, vec3(0, -20, 0)}, {0.5f, vec3(0, -70, 0)}, {0.8f, vec3(0, 10, 0)},
                            {1.1f, vec3(0, 75, 0)}, {1.6f, vec3(0, -20, 0)}}))
        .track(rot("Hips/ArmL", {{0.0f, vec3(-30, 0, 25)}, {0.5f, vec3(-150, 0, 40)}, {0.8f, vec3(-20, 0, 25)},
                                 {1.1f, vec3(-160, 0, -20)}, {1.6f, vec3(-30, 0, 25)}}))
        .track(rot("Hips/ArmR", {{0.0f, vec3(-30, 0, -25)}, {0.5f, vec3(-150, 0, 20)}, {0.8f, vec3(-20, 0, -25)},
                                 {1.1f, vec3(-160, 0, -40)}, {1.6f, vec3(-30, 0, -25)}}))
        .track(rot("Hips/Head", {{0.0f, vec3(15, 0, 0)}, {0.8f, vec3(20, 0, 0)}, {1.1f, vec3(-15, 40, 0)},
                                 {1.6f, vec3(15, 0, 0)}}));
    // Salsa: the hips sway and turn, the arms swap high and low, the feet step.
    base.addState("Salsa", 1.0f, true)
        .track(pos("Hips", {{0.0f, vec3(-0.15f, 0.9f, 0)}, {0.25f, vec3(0, 0.82f, 0)}, {0.5f, vec3(0.15f, 0.9f, 0)},
                            {0.75f, vec3(0, 0.82f, 0)}, {1.0f, vec3(-0.15f, 0.9f, 0)}}))
        .track(rot("Hips", {{0.0f, vec3(0, -25, 8)}, {0.5f, vec3(0, 25, -8)}, {1.0f, vec3(0, -25, 8)}}))
        .track(rot("Hips/ArmL", {{0.0f, vec3(0, 0, -120)}, {0.5f, vec3(-40, 0, -30)}, {1.0f, vec3(0, 0, -120)}}))
        .track(rot("Hips/ArmR", {{0.0f, vec3(-40, 0, 30)}, {0.5f, vec3(0, 0, 120)}, {1.0f, vec3(-40, 0, 30)}}))
        .track(rot("LegL", {{0.0f, vec3(-25, 0, 0)}, {0.5f, vec3(10, 0, 0)}, {1.0f, vec3(-25, 0, 0)}}))
        .track(rot("LegR", {{0.0f, vec3(10, 0, 0)}, {0.5f, vec3(-25, 0, 0)}, {1.0f, vec3(10, 0, 0)}}))
        .track(rot("Hips/Head", {{0.0f, vec3(0, 20, 0)}, {0.5f, vec3(0, -20, 0)}, {1.0f, vec3(0, 20, 0)}}));
    // The plain victory: jumps with both fists pumping over the head.
    base.addState("SimpleVic", 0.8f, true)
        .track(pos("Hips", {{0.0f, vec3(0, 0.85f, 0)}, {0.35f, vec3(0, 1.35f, 0)}, {0.8f, vec3(0, 0.85f, 0)}}))
        .track(pos("LegL", {{0.0f, vec3(-0.25f, 0.8f, 0)}, {0.35f, vec3(-0.25f, 1.3f, 0)}, {0.8f, vec3(-0.25f, 0.8f, 0)}}))
        .track(pos("LegR", {{0.0f, vec3(0.25f, 0.8f, 0)}, {0.35f, vec3(0.25f, 1.3f, 0)}, {0.8f, vec3(0.25f, 0.8f, 0)}}))
        .track(rot("LegL", {{0.0f, vec3(0, 0, 0)}, {0.35f, vec3(-30, 0, -15)}, {0.8f, vec3(0, 0, 0)}}))
        .track(rot("LegR", {{0.0f, vec3(0, 0, 0)}, {0.35f, vec3(-30, 0, 15)}, {0.8f, vec3(0, 0, 0)}}))
        .track(rot("Hips/ArmL", {{0.0f, vec3(0, 0, -130)}, {0.35f, vec3(0, 0, -170)}, {0.8f, vec3(0, 0, -130)}}))
        .track(rot("Hips/ArmR", {{0.0f, vec3(0, 0, 130)}, {0.35f, vec3(0, 0, 170)}, {0.8f, vec3(0, 0, 130)}}))
        .track(rot("Hips/Head", {{0.0f, vec3(-10, 0, 0)}, {0.35f, vec3(-25, 0, 0)}, {0.8f, vec3(-10, 0, 0)}}));
    // Leaving from any state lets one dance cut into another without passing through Idle. No
    // transition leads back to Idle, so a chosen dance goes on looping until another trigger is
    // set.
    base.addAnyStateTransition("Golf").when("golf");
    base.addAnyStateTransition("Salsa").when("salsa");
    base.addAnyStateTransition("SimpleVic").when("simpleVic");
    return std::make_shared<const AnimatorController>(std::move(c));
}

void buildStudio(Scene& scene, Object& stage) {
    // Centred half its thickness below zero, so its top is at y = 0 of the stage, the level the
    // dancer and the beams stand on.
    part(scene, "Floor", stage, PrimitiveShape::Box, {0.0f, -0.05f, 4.0f}, {40.0f, 0.1f, 30.0f}, kFloor);
    part(scene, "Wall", stage, PrimitiveShape::Box, {0.0f, 6.0f, 7.0f}, {40.0f, 14.0f, 0.4f}, kWall);
    lit(part(scene, "Disc", stage, PrimitiveShape::Cylinder, {0.0f, 0.02f, 0.0f}, {3.0f, 0.05f, 3.0f}, kDisc), kDisc,
         0.1f);
    lit(part(scene, "DiscRim", stage, PrimitiveShape::Cylinder, {0.0f, 0.0f, 0.0f}, {3.3f, 0.04f, 3.3f}, kDiscRim),
         kDiscRim, 0.6f);
    // Light beams fanned against the back wall, turning slowly.
    for (int i = 0; i < 4; ++i) {
        // The four beams stand at x = -4.5, -1.5, 1.5 and 4.5, even about the centre.
        const float x = -4.5f + 3.0f * static_cast<float>(i);
        const glm::vec4& c = i % 2 == 0 ? kBeamPink : kBeamTeal;
        // The pivot is at the beam's foot and the 8-high ray is centred 4 above it, so the beam
        // turns about the floor. At z = 6.6 it clears the wall, whose front face is at 7 - 0.2 =
        // 6.8.
        Object& beam = pivot(scene, ("Beam" + std::to_string(i)).c_str(), stage, {x, 0.0f, 6.6f});
        lit(part(scene, "Ray", beam, PrimitiveShape::Box, {0.0f, 4.0f, 0.0f}, {0.35f, 8.0f, 0.1f}, c), c, 0.9f);
        beam.transform().setLocalEulerAngles({0.0f, 0.0f, i % 2 == 0 ? 18.0f : -18.0f});
        auto& sweep = beam.addComponent<Spinner>();
        sweep.axis = {0.0f, 0.0f, 1.0f};
        // Neighbours lean and turn in opposite directions, so the beams cross instead of sweeping
        // in step.
        sweep.degreesPerSecond = i % 2 == 0 ? 25.0f : -25.0f;
    }
    // Coins turning either side of the dancer.
    for (int i = 0; i < 4; ++i) {
        // The first two coins go left and the last two right, with the odd one of each pair
        // further out and higher. Coin 0 is at (-2.2, 1.4), coin 1 at (-3.1, 2.5), and coins 2 and
        // 3 mirror them.
        const float x = (i < 2 ? -1.0f : 1.0f) * (2.2f + 0.9f * static_cast<float>(i % 2));
        const float y = 1.4f + 1.1f * static_cast<float>(i % 2);
        Object& coin = pivot(scene, ("Coin" + std::to_string(i)).c_str(), stage, {x, y, 0.8f});
        // The quarter turn about x stands the flat cylinder on edge, so its round face looks
        // toward the camera before the spin begins.
        lit(part(scene, "Face", coin, PrimitiveShape::Cylinder, glm::vec3(0.0f), {0.7f, 0.06f, 0.7f}, kCoin,
                  {90.0f, 0.0f, 0.0f}),
             kCoin, 0.5f);
        auto& turn = coin.addComponent<Spinner>();
        // Speeds of 160, 200, 240 and 280 degrees a second keep the coins from turning in unison.
        turn.degreesPerSecond = 160.0f + 40.0f * static_cast<float>(i);
    }
    Object& confetti = pivot(scene, "Confetti", stage, {0.0f, 5.5f, -0.5f});
    // Turned upside down so that the paper is thrown down onto the dancer from above.
    confetti.transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto& paper = confetti.addComponent<ParticleSystem>();
    paper.spread = 70.0f;
    paper.gravity = 1.5f;
    paper.emissionRate = 90.0f;
    paper.startSpeed = 2.5f;
    paper.startLifetime = 3.0f;
    paper.startSize = 0.16f;
    paper.startColor = {1.0f, 0.35f, 0.6f, 1.0f};
    paper.endColor = {0.3f, 0.85f, 1.0f, 0.2f};
}

}  // namespace

Celebration buildCelebrationStage(Scene& scene) {
    Object& stage = scene.createObject("CelebrationStage");
    // Everything else is placed relative to this root, so moving the constant moves camera, studio
    // and dancer together.
    stage.transform().setLocalPosition(kStageAt);
    Object& cam = pivot(scene, "StageCamera", stage, {0.0f, 2.1f, -7.6f});
    cam.transform().setLocalEulerAngles({4.0f, 0.0f, 0.0f});
    auto& camera = cam.addComponent<Camera>();
    camera.depth = 5.0f;  // over the level's cameras while the stage is on show
    camera.fieldOfView = 45.0f;
    // The back wall is under 15 units from the camera, so 60 takes in the set while the city,
    // about 1500 below, stays out of view.
    camera.farClipPlane = 60.0f;
    // The wall's own colour, so any part of the view beyond the set's edges blends with it.
    camera.backgroundColor = kWall;
    buildStudio(scene, stage);
    Object& dancer = buildDancer(scene, stage);
    auto& animator = dancer.addComponent<Animator>();
    animator.setController(danceController());
    // The end of a level runs on real time; the dance keeps to it.
    animator.updateMode = AnimUpdateMode::UnscaledTime;
    // Hidden until the caller shows it, so its camera, drawn above the level's, doesn't cover the
    // game from the start.
    stage.setActive(false);
    return {&stage, &animator};
}

}  // namespace content
