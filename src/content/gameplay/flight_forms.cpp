/*
 * Fits the flying forms with what they fly and show. Each fit function takes objects that already
 * exist, adds components and child objects, and links them by reference, so the Rigidbody and the
 * named model parts must be in place before the call. Flight numbers are copied from FlightTuning
 * while the form is built. The dragon's animator tracks address the figure's parts by path, so the
 * names of wings, legs, neck and head tie the clips to the objects built here and by the figure's
 * builder. Two small behaviours fade footprints and turn an input axis into slider movement.
 */
#include "content/gameplay/flight_forms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "combat/damage/damage_counter.h"
#include "content/gameplay/enemies.h"
#include "content/stage.h"
#include "kits/flight/flight.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/render/components.h"
#include "platform/scene.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/widgets.h"
#include "vehicles/dragon_fly_controller.h"
#include "vehicles/flight_tuning.h"
#include "vehicles/heli_controller1.h"
#include "vehicles/heli_propeller.h"

using namespace platform;
using content::part;

namespace {

constexpr glm::vec4 kBladeColour{0.12f, 0.12f, 0.13f, 1.0f};
constexpr glm::vec4 kDiscColour{0.35f, 0.37f, 0.4f, 0.28f};
constexpr glm::vec4 kStreakColour{0.15f, 0.15f, 0.17f, 0.45f};
// The same green as the figure's own in forms.cpp, so the legs added here match the torso; change
// both together.
constexpr glm::vec4 kDragonColour{0.2f, 0.55f, 0.25f, 1.0f};
// The alpha is where a footprint's fade begins, since FadeAway reads it from the material.
constexpr glm::vec4 kPrintColour{0.16f, 0.12f, 0.08f, 0.85f};
constexpr float kRotorHeight = 1.75f;  // of the model's rotor over its feet
// Half a blade's length: blades, disc and streaks are all scaled to twice this, 3.2 across.
constexpr float kRotorRadius = 1.6f;
// Reaches just past the skids, so the solid rotor shows while the helicopter stands.
constexpr float kRotorGuard = 2.1f;

}  // namespace

// A footprint fades out over the seconds it lies there.
class FadeAway final : public Behaviour {
public:
    float seconds = 4.0f;
    float age = 0.0f;

protected:
    void onFrame(const Frame& frame) override {
        age += frame.dt;
        // Goes from 1 to 0 over the lifetime: at age 1 of 4 seconds it is 0.75, so a print of
        // alpha 0.85 is drawn at about 0.64. Zero or negative seconds skip the division and leave
        // the mark invisible.
        const float left = seconds > 0.0f ? std::clamp(1.0f - age / seconds, 0.0f, 1.0f) : 0.0f;
        // Scales the alpha kept at the start, not the current one, which would compound the fade
        // from frame to frame. The object itself stays; only its alpha reaches zero.
        if (auto* mesh = object().getComponent<MeshRenderer>()) mesh->material.color.a = m_alpha * left;
    }
    void onStart() override {
        if (auto* mesh = object().getComponent<MeshRenderer>()) m_alpha = mesh->material.color.a;
    }

private:
    float m_alpha = 1.0f;
};

// The starting alpha is left out of the fields because onStart takes it from the material.
MECHDRIVE_CLASS(FadeAway) { cls.field("seconds", &FadeAway::seconds).field("age", &FadeAway::age); }

// Moves the slider on its object while the throttle axis is held.
class ThrottleByAxis final : public Behaviour {
public:
    std::string axis = "Throttle";
    // At 0.6 a fully held axis crosses the whole slider in about 1.7 seconds, whatever its range.
    float rate = 0.6f;  // of the slider's travel a second at a full axis

protected:
    void onFrame(const Frame& frame) override {
        auto* slider = object().getComponent<Slider>();
        if (!slider) return;
        const float a = scene().engine().input().getAxis(axis);
        // A NaN would pass through the clamps into the slider's value and stay there, as every
        // later step adds to it. The small dead zone keeps a resting stick from creeping the
        // throttle.
        if (!std::isfinite(a) || std::fabs(a) < 0.01f) return;
        const float span = slider->maxValue - slider->minValue;
        // Works from the slider's present value, so a drag by thumb is carried on from where it
        // ended. On a 0 to 1 slider, half axis over a 0.02 second frame adds 0.5 * 0.6 * 1 * 0.02
        // = 0.006.
        slider->setValue(std::clamp(slider->value + std::clamp(a, -1.0f, 1.0f) * rate * span * frame.dt,
                                    slider->minValue, slider->maxValue));
    }
};

MECHDRIVE_CLASS(ThrottleByAxis) { cls.field("axis", &ThrottleByAxis::axis).field("rate", &ThrottleByAxis::rate); }

namespace {

const Template kFootStep{"DragonFootStep", [](Object& root) {
    Object& mark = root.scene().createObject("Print", &root);
    mark.transform().setLocalPosition({0.0f, 0.03f, 0.0f});
    mark.transform().setLocalScale({0.55f, 0.02f, 0.7f});
    content::addMesh(mark, PrimitiveShape::Cylinder, kPrintColour);
    // Sits on the print, not the root, because FadeAway looks for the mesh on its own object. The
    // seconds are read as each print is spawned.
    mark.addComponent<FadeAway>().seconds = FlightTuning::get().dragon.footStepSeconds;
}};

// Layer 0 walks (its footfalls are the clip's events), layer 1 flies and
// breathes fire in the air, layer 2 is the attack on the ground.
std::shared_ptr<const AnimatorController> dragonController() {
    AnimatorController c;
    c.addBool("Fly", true).addBool("Walk").addTrigger("fire").addTrigger("flyfire");
    const float step = 0.9f;
    // On the ground the wings fold along the back; the flight layer spreads them.
    const AnimTrack foldL{"Body/WingL", AnimProperty::Rotation, {{0.0f, glm::vec3(0, 0, -70)}}};
    // One key holds a fixed pose. The sign is opposite to the left wing's because the two
    // membranes reach out from their pivots in opposite directions.
    const AnimTrack foldR{"Body/WingR", AnimProperty::Rotation, {{0.0f, glm::vec3(0, 0, 70)}}};
    AnimLayer& base = c.addLayer("Base");
    base.addState("Stand", 1.0f, true).track(foldL).track(foldR);
    // Diagonal legs share a phase: front left and back right swing together, the other pair half a
    // step behind. The first and last keys are equal so the loop has no jump, and the footfalls
    // come at 0.05 and 0.5 seconds.
    base.addState("Walk", step, true)
        .track(foldL)
        .track(foldR)
        .track({"Body/LegFL", AnimProperty::Rotation, {{0.0f, glm::vec3(-25, 0, 0)}, {step / 2, glm::vec3(25, 0, 0)}, {step, glm::vec3(-25, 0, 0)}}})
        .track({"Body/LegBR", AnimProperty::Rotation, {{0.0f, glm::vec3(-25, 0, 0)}, {step / 2, glm::vec3(25, 0, 0)}, {step, glm::vec3(-25, 0, 0)}}})
        .track({"Body/LegFR", AnimProperty::Rotation, {{0.0f, glm::vec3(25, 0, 0)}, {step / 2, glm::vec3(-25, 0, 0)}, {step, glm::vec3(25, 0, 0)}}})
        .track({"Body/LegBL", AnimProperty::Rotation, {{0.0f, glm::vec3(25, 0, 0)}, {step / 2, glm::vec3(-25, 0, 0)}, {step, glm::vec3(25, 0, 0)}}})
        .event(0.0f, "DragonWalk")
        .event(0.05f, "FrontLeftLeg")
        .event(0.05f, "BackRightLeg")
        .event(step / 2 + 0.05f, "FrontRightLeg")
        .event(step / 2 + 0.05f, "BackLeftLeg");
    base.addTransition("Stand", "Walk").when("Walk");
    base.addTransition("Walk", "Stand").whenNot("Walk");

    AnimLayer& air = c.addLayer("Flight", 1.0f);
    // Agrees with the "Fly" parameter, which starts true, so the dragon begins with its wings
    // beating rather than unfolding first.
    air.defaultState = "Fly";
    // Repeats the fold of the walking layer, so this layer also holds the wings shut when the
    // dragon is down.
    air.addState("Folded", 1.0f, true)
        .track(foldL)
        .track(foldR);
    air.addState("Fly", 0.8f, true)
        .track({"Body/WingL", AnimProperty::Rotation,
                {{0.0f, glm::vec3(0, 0, -25)}, {0.4f, glm::vec3(0, 0, 30)}, {0.8f, glm::vec3(0, 0, -25)}}})
        .track({"Body/WingR", AnimProperty::Rotation,
                {{0.0f, glm::vec3(0, 0, 25)}, {0.4f, glm::vec3(0, 0, -30)}, {0.8f, glm::vec3(0, 0, 25)}}})
        .event(0.0f, "DragonFly");
    // The head's first and last keys are its resting place in the figure, so the lunge starts and
    // ends without a snap. Move the head there and these keys must follow, as must those of the
    // ground attack.
    air.addState("flyfire", 1.2f)
        .track({"Body/Head", AnimProperty::Position, {{0.0f, glm::vec3(0, 2.3f, 1.8f)}, {0.3f, glm::vec3(0, 2.0f, 2.3f)}, {1.2f, glm::vec3(0, 2.3f, 1.8f)}}})
        .track({"Body/WingL", AnimProperty::Rotation, {{0.0f, glm::vec3(0, 0, -10)}}})
        .track({"Body/WingR", AnimProperty::Rotation, {{0.0f, glm::vec3(0, 0, 10)}}});
    air.addTransition("Folded", "Fly").when("Fly");
    air.addTransition("Fly", "Folded").whenNot("Fly");
    air.addAnyStateTransition("flyfire").when("flyfire");
    // The two ways out test opposite values of "Fly", so one of them is open when the clip ends,
    // even if the dragon landed or took off during the breath.
    air.addTransition("flyfire", "Fly").afterExitTime().when("Fly");
    air.addTransition("flyfire", "Folded").afterExitTime().whenNot("Fly");

    AnimLayer& attack = c.addLayer("GroundAttack", 0.0f);
    // Has no tracks, so between attacks this layer poses nothing.
    attack.addState("Rest", 1.0f, true);
    attack.addState("fire", 1.2f)
        .track({"Body/Head", AnimProperty::Position, {{0.0f, glm::vec3(0, 2.3f, 1.8f)}, {0.3f, glm::vec3(0, 1.6f, 2.4f)}, {1.2f, glm::vec3(0, 2.3f, 1.8f)}}})
        .track({"Body/Neck", AnimProperty::Rotation, {{0.0f, glm::vec3(40, 0, 0)}, {0.3f, glm::vec3(70, 0, 0)}, {1.2f, glm::vec3(40, 0, 0)}}});
    attack.addAnyStateTransition("fire").when("fire");
    attack.addTransition("fire", "Rest").afterExitTime();
    return std::make_shared<const AnimatorController>(std::move(c));
}

// Gives each sound a child object of its own, so one form can carry several sources that move with
// it.
AudioSource& sourceOn(Scene& scene, Object& parent, const char* name, const char* clip) {
    auto& s = scene.createObject(name, &parent).addComponent<AudioSource>();
    s.clip = clip;
    return s;
}

}  // namespace

// The behaviour looks for a Slider on its own object, so it has to go on the slider's.
void fitThrottleKeys(Slider& throttle) { throttle.object().addComponent<ThrottleByAxis>(); }

// Call it once the form's numbered children exist: HeliPivot is added to the form as a further
// child, and the form changes rely on the earlier indices. The rotor parts go under the looks
// instead.
void fitHelicopter(Scene& scene, Object& heli, Object& looks) {
    const FlightTuning::Heli& f = FlightTuning::get().heli;
    auto* body = heli.getComponent<Rigidbody>();
    if (body) body->drag = f.drag;

    auto& c = heli.addComponent<HeliController1>();
    c.MaxHeight = f.MaxHeight;
    c.MaxSpeed = f.MaxSpeed;
    c.moveSpeed = f.moveSpeed;
    c.MaxAngle = f.MaxAngle;
    c.MaxEngineForce = f.MaxEngineForce;
    c.Acceleration = f.Acceleration;
    c.RotationSpeed = f.RotationSpeed;
    c.TiltSpeed = f.TiltSpeed;
    c.bodyTiltSpeed = f.bodyTiltSpeed;
    c.bodyTiltBackSpeed = f.bodyTiltBackSpeed;
    c.rayDistanceUp = f.rayDistanceUp;
    c.rayDistanceDown = f.rayDistanceDown;
    c.StabilizationForce = f.StabilizationForce;
    c.copterBody = Ref<Object>(&looks);
    c.heliPivot = Ref<Object>(&scene.createObject("HeliPivot", &heli));

    // The main rotor: the model's blade and a second across it spin on a hub
    // over a disc that blurs them once the rotor is clear of everything.
    Object& hub = scene.createObject("RotorHub", &looks);
    hub.transform().setLocalPosition({0.0f, kRotorHeight, 0.0f});
    Object& solid = scene.createObject("SolidRotor", &hub);
    if (Object* blade = looks.findChild("Rotor")) {
        // Under the solid rotor the model's blade is hidden and shown along with the second one.
        // Position and scale are set after the move because they are relative to the new parent.
        blade->setParent(&solid, false);
        blade->transform().setLocalPosition(glm::vec3(0.0f));
        blade->transform().setLocalScale({2.0f * kRotorRadius, 0.04f, 0.2f});
    }
    // Long in z where the first blade is long in x, which makes the cross.
    part(scene, "Blade2", solid, PrimitiveShape::Box, glm::vec3(0.0f), {0.2f, 0.04f, 2.0f * kRotorRadius}, kBladeColour);
    Object& blur = scene.createObject("BlurRotor", &hub);
    part(scene, "Disc", blur, PrimitiveShape::Cylinder, glm::vec3(0.0f), {2.0f * kRotorRadius, 0.01f, 2.0f * kRotorRadius},
          kDiscColour);
    // Each streak spans the full diameter, so three of them at 0, 60 and 120 degrees draw six even
    // spokes.
    for (int i = 0; i < 3; ++i) {
        part(scene, ("Streak" + std::to_string(i)).c_str(), blur, PrimitiveShape::Box, {0.0f, 0.02f, 0.0f},
              {0.12f, 0.015f, 2.0f * kRotorRadius}, kStreakColour, {0.0f, 60.0f * static_cast<float>(i), 0.0f});
    }
    auto& spin = hub.addComponent<HeliPropeller>();
    spin.RotorType = 0;
    // The hub is parent to both rotors, so whichever is on show is already turning when they swap.
    spin.HeliBlades = Ref<Object>(&hub);
    spin.bladeRoationSpeed = f.bladeRoationSpeed;

    Object& guard = scene.createObject("RotorGuard", &looks);
    guard.transform().setLocalPosition({0.0f, kRotorHeight, 0.0f});
    // buildCar turns off collisions between this layer and enemy rounds, so a passing round does
    // not count as something near the rotor.
    guard.setLayer(fight_layers::kRam);
    auto& ring = guard.addComponent<SphereCollider>();
    ring.isTrigger = true;
    // From 1.75 above the model's feet a radius of 2.1 reaches 0.35 below them, which is why
    // standing ground falls inside it.
    ring.radius = kRotorGuard;
    auto& rotor = guard.addComponent<MainRotor>();
    rotor.MainRotorObj = Ref<Object>(&solid);
    rotor.blurRotor = Ref<Object>(&blur);
    // Starts as in clear air, with the disc on show and the blades hidden.
    solid.setActive(false);

    if (Object* tail = looks.findChild("TailRotor")) {
        auto& tailSpin = tail->addComponent<HeliPropeller>();
        tailSpin.RotorType = 1;
        tailSpin.HeliBlades = Ref<Object>(tail);
        tailSpin.bladeRoationSpeed = f.bladeRoationSpeed;
    }
}

// Expects the "Body" child and the Rigidbody to be there already, as each is looked up once.
// Without a body figure no legs or foot markers are made.
void fitDragon(Scene& scene, Object& dragon, Object& camera) {
    const FlightTuning::Dragon& f = FlightTuning::get().dragon;
    Object* figure = dragon.findChild("Body");
    auto* body = dragon.getComponent<Rigidbody>();

    auto& flight = dragon.addComponent<kits::HoverFlightController>();
    flight.body = Ref<Object>(figure);
    // The stick's sideways axis turns the dragon rather than sliding it.
    flight.yawAxis = "Horizontal";
    flight.strafeAxis = "";
    flight.forwardSpeed = f.forwardSpeed;
    flight.climbSpeed = f.climbSpeed;
    flight.yawSpeed = f.yawSpeed;
    flight.ceiling = f.ceiling;
    auto& panel = dragon.addComponent<kits::HoverControlPanel>();
    panel.controller = Ref<kits::HoverFlightController>(&flight);

    // Legs to walk on, each with the marker its footprint is left at.
    auto& c = dragon.addComponent<DragonFlyController>();
    // Hips sit 0.7 up and the shin hangs 0.7 from them, so the feet meet the form's origin at
    // ground level. The leg names must match the walk clip's paths, and the foot markers are
    // stored in this order.
    const struct {
        const char* leg;
        const char* foot;
        glm::vec3 at;
    } legs[] = {{"LegFL", "FootFL", {-0.45f, 0.7f, 0.9f}},
                {"LegFR", "FootFR", {0.45f, 0.7f, 0.9f}},
                {"LegBL", "FootBL", {-0.45f, 0.7f, -0.8f}},
                {"LegBR", "FootBR", {0.45f, 0.7f, -0.8f}}};
    for (const auto& l : legs) {
        if (!figure) break;
        Object& leg = scene.createObject(l.leg, figure);
        leg.transform().setLocalPosition(l.at);
        part(scene, "Shin", leg, PrimitiveShape::Box, {0.0f, -0.35f, 0.0f}, {0.25f, 0.7f, 0.25f}, kDragonColour);
        // A child of the leg, so the marker swings with the stride and is where the foot is when a
        // print is left.
        Object& foot = scene.createObject(l.foot, &leg);
        foot.transform().setLocalPosition({0.0f, -0.72f, 0.1f});
        c.FootStep.emplace_back(&foot);
    }
    auto* anim = dragon.getComponent<Animator>();
    if (!anim) anim = &dragon.addComponent<Animator>();
    anim->setController(dragonController());
    c.dragonanim = Ref<Animator>(anim);
    c.dragonrigidbody = Ref<Rigidbody>(body);
    c.helicontroller = Ref<kits::HoverFlightController>(&flight);
    c.helicontrolpanel = Ref<kits::HoverControlPanel>(&panel);
    c.walksound = "click";
    c.walksource = Ref<AudioSource>(&sourceOn(scene, dragon, "WalkSound", "click"));
    c.dragonroar = "missile";
    c.dragonsource = Ref<AudioSource>(&sourceOn(scene, dragon, "RoarSound", "missile"));
    c.dragonfly = "powerup";
    c.dragonflysource = Ref<AudioSource>(&sourceOn(scene, dragon, "WingSound", "powerup"));
    // A plain pointer, valid throughout because the template is a constant at file level.
    c.footStepTemplate = &kFootStep;
    c.footStepSeconds = f.footStepSeconds;
    c.walkSpeed = f.walkSpeed;
    c.walkTurnSpeed = f.walkTurnSpeed;

    // The breath: a cone of fire from the jaws, and a volume in front of
    // them that hurts the first thing it meets each time the dragon breathes.
    Object& breath = scene.createObject("FireBreath", &dragon);
    // With the box 6 long, the volume runs from 2 to 8 ahead of the dragon and from 0.4 to 3.4 in
    // height.
    breath.transform().setLocalPosition({0.0f, 1.9f, 5.0f});
    breath.setLayer(fight_layers::kRam);
    auto& volume = breath.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {3.0f, 3.0f, 6.0f};
    breath.addComponent<DamageCounter>();
    Object& flame = scene.createObject("Flame", &breath);
    // Puts the flame at height 2.3 and 2.4 ahead, just past the front of the resting head. At
    // speed 14 for 0.45 seconds the fire travels about 6.3, close to the far end of the volume.
    flame.transform().setLocalPosition({0.0f, 0.4f, -2.6f});
    flame.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& fire = flame.addComponent<ParticleSystem>();
    fire.emissionRate = 120.0f;
    fire.spread = 14.0f;
    fire.startSpeed = 14.0f;
    fire.startLifetime = 0.45f;
    fire.startSize = 0.7f;
    fire.startColor = {1.0f, 0.75f, 0.2f, 1.0f};
    fire.endColor = {0.9f, 0.15f, 0.0f, 0.0f};
    // Switches off volume and flame together, since the flame is a child; the dragon starts out
    // not breathing.
    breath.setActive(false);
    c.fireVolume = Ref<Object>(&breath);

    // The dragon's camera keeps the head in the middle of the picture.
    Object& look = scene.createObject("LookPoint", &dragon);
    look.transform().setLocalPosition({0.0f, 1.6f, 1.0f});
    // Goes on the rig that follows the dragon; the lens is on the rig's orbiting child and turns
    // with it.
    camera.addComponent<LookAtDragon>().target = Ref<Object>(&look);
}
