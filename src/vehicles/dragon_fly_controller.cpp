/*
 * Switches a dragon between two states, flying and walking, by changing the animator, the body's
 * damping and constraints, the flight components and the HUD together. While flying is true the
 * physics step here does nothing and leaves movement to the flight components; once it is false
 * the step drives the body from the stick. Attacks raise an animator layer and show the fire
 * volume, and a delayed call ends both. Sounds and footprints are separate calls that change
 * neither state.
 */
#include "vehicles/dragon_fly_controller.h"

#include <algorithm>
#include <cmath>

#include "kits/flight/hover_control_panel.h"
#include "kits/flight/hover_flight_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "vehicles/flight_math.h"

using namespace platform;

namespace {

// Animator layer indices, which have to match the order of the layers in the dragon's animator.
constexpr int kFlightLayer = 1;
constexpr int kGroundAttackLayer = 2;
constexpr float kAttackSeconds = 1.5f;
constexpr float kFlyDrag = 1.0f, kFlyAngularDrag = 4.0f;
constexpr float kWalkDrag = 0.0f, kWalkAngularDrag = 0.05f;
constexpr float kStickDeadZone = 0.1f;

// An empty reference is skipped, so a dragon set up without one of the flight components still
// switches state.
template <class C>
void enable(const Ref<C>& c, bool on) {
    if (C* comp = c.get()) comp->setEnabled(on);
}

// Plays nothing when the source is empty or no clip is named, so each sound is optional.
void play(const Ref<AudioSource>& source, const std::string& clip) {
    if (AudioSource* s = source.get(); s && !clip.empty()) s->playOneShot(clip, 1.0f);
}

}  // namespace

// Enabling puts the dragon in flight whatever flying held before, so one disabled while walking
// comes back flying.
void DragonFlyController::onEnable() { FlyingDragon(); }

// The fly button goes the opposite way to the flight controls: it shows on the ground, where
// taking off makes sense.
void DragonFlyController::showHud(bool flight) {
    setActive(flyButton, !flight);
    for (const Ref<Object>& o : flycontrol) setActive(o, flight);
    setActive(Flyfire, flight);
    for (const Ref<Object>& o : walkcontrol) setActive(o, !flight);
}

// Does the full switch even when already flying, so calling it twice is harmless. WalkDragon has
// to undo what is set here; a setting added to one belongs in the other too.
void DragonFlyController::FlyingDragon() {
    flying = true;
    if (Animator* anim = dragonanim.get()) {
        anim->setLayerWeight(kFlightLayer, 1.0f);
        anim->setBool("Fly", true);
        anim->setBool("Walk", false);
    }
    if (Rigidbody* body = dragonrigidbody.get()) {
        body->drag = kFlyDrag;
        body->angularDrag = kFlyAngularDrag;
        // Yaw stays free so the dragon can turn in the air, while pitch and roll are held against
        // knocks.
        body->constraints = FreezeRotationX | FreezeRotationZ;
    }
    enable(helicontroller, true);
    enable(helicontrolpanel, true);
    showHud(true);
}

void DragonFlyController::WalkDragon() {
    flying = false;
    if (Animator* anim = dragonanim.get()) {
        anim->setBool("Fly", false);
        anim->setLayerWeight(kFlightLayer, 0.0f);
    }
    if (Rigidbody* body = dragonrigidbody.get()) {
        body->drag = kWalkDrag;
        body->angularDrag = kWalkAngularDrag;
        // Yaw is frozen as well on the ground, because the physics step turns the dragon through
        // its transform.
        body->constraints = FreezeRotation;
        // Spin left over from flight is cleared here so that none is carried into walking.
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    enable(helicontroller, false);
    enable(helicontrolpanel, false);
    showHud(false);
}

// Raises the ground attack layer, fires its trigger and shows the fire volume, leaving
// UnWeightLayer to end it after 1.5 seconds.
void DragonFlyController::GroundAttack() {
    if (Animator* anim = dragonanim.get()) {
        anim->setLayerWeight(kGroundAttackLayer, 1.0f);
        anim->setTrigger("fire");
    }
    setActive(fireVolume, true);
    // The pending end is dropped before a new one is set, so a repeated attack extends the fire.
    // Attacks at 0 and 1 second end together at 2.5; without this the first call would cut the
    // second attack short.
    cancelInvoke("UnWeightLayer");
    invoke("UnWeightLayer", kAttackSeconds);
}

// The attack in the air plays on the flight layer. It shares the fire volume and the timer with
// GroundAttack, so starting either one restarts the same countdown.
void DragonFlyController::GroundAttack_2() {
    if (Animator* anim = dragonanim.get()) {
        anim->setLayerWeight(kFlightLayer, 1.0f);
        anim->setTrigger("flyfire");
    }
    setActive(fireVolume, true);
    cancelInvoke("UnWeightLayer");
    invoke("UnWeightLayer", kAttackSeconds);
}

// Ends both attacks. The flight layer keeps its weight, since FlyingDragon and WalkDragon decide
// that one. The attacks name this method in a string, so renaming it means changing those strings
// too.
void DragonFlyController::UnWeightLayer() {
    if (Animator* anim = dragonanim.get()) anim->setLayerWeight(kGroundAttackLayer, 0.0f);
    setActive(fireVolume, false);
}

void DragonFlyController::pointdownfire() { play(dragonsource, dragonroar); }

void DragonFlyController::pointup() {}

void DragonFlyController::DragonWalk() { play(walksource, walksound); }

void DragonFlyController::DragonFly() { play(dragonflysource, dragonfly); }

// Spawns a print at the foot's marker with its position and rotation. A missing template, a short
// marker list or an empty marker leaves no print, and footStepsMade counts just the prints that
// were spawned.
void DragonFlyController::footStep(size_t foot) {
    if (!footStepTemplate || foot >= FootStep.size()) return;
    Object* marker = FootStep[foot].get();
    if (!marker) return;
    Object& print = scene().spawn(*footStepTemplate, marker->transform().position(), marker->transform().rotation());
    ++footStepsMade;
    // Each print clears itself away, so a long walk leaves no growing trail.
    scene().destroy(print, std::max(footStepSeconds, 0.1f));
}

// The index picks the marker in FootStep, so the order of that list decides where these four leave
// their prints.
void DragonFlyController::FrontLeftLeg() { footStep(0); }
void DragonFlyController::FrontRightLeg() { footStep(1); }
void DragonFlyController::BackLeftLeg() { footStep(2); }
void DragonFlyController::BackRightLeg() { footStep(3); }

// On the ground the stick walks the dragon: forward and back along its
// heading, turning on the sideways axis; the animator walks while it moves.
void DragonFlyController::onPhysicsStep(const Frame& step) {
    // In flight the velocity belongs to the flight components; writing it here as well would fight
    // them.
    if (flying) return;
    Rigidbody* body = dragonrigidbody.get();
    if (!body || body->isKinematic) return;
    const float dt = flight::safeStep(step.dt);
    const Input& in = scene().engine().input();
    const float ahead = flight::axis(in.getAxis("Vertical"));
    const float turn = flight::axis(in.getAxis("Horizontal"));
    Transform& t = transform();
    if (std::fabs(turn) > kStickDeadZone) {
        const glm::vec3 e = t.eulerAngles();
        // Turning writes the whole rotation, with pitch and roll at 0, which also stands the
        // dragon upright. At full stick and 90 degrees a second, a 0.02 second step turns it 1.8
        // degrees.
        t.setEulerAngles({0.0f, e.y + turn * walkTurnSpeed * dt, 0.0f});
    }
    // Read after the turn so the walk follows the new heading. Flattening and normalizing keeps a
    // tilted dragon at full speed and off the vertical.
    glm::vec3 forward = t.forward();
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
    const glm::vec3 v = body->velocity;
    const glm::vec3 walk = forward * (ahead * walkSpeed);
    // The vertical speed is kept so that falling carries on; sideways speed is replaced, so
    // releasing the stick stops the dragon at once.
    body->setVelocity({walk.x, v.y, walk.z});
    if (Animator* anim = dragonanim.get())
        anim->setBool("Walk", std::fabs(ahead) > kStickDeadZone || std::fabs(turn) > kStickDeadZone);
}

void LookAtDragon::onLateFrame(const Frame&) {
    if (Object* t = target.get()) {
        const glm::vec3 to = t->transform().position();
        // Looking at a point almost on top of the object has no usable direction, so the old
        // rotation stays.
        if (glm::length(to - transform().position()) > 1e-3f) transform().lookAt(to);
    }
}

// The strings are the names these members are registered under, so they have to change together
// with whatever refers to them.
MECHDRIVE_CLASS(DragonFlyController) {
    cls.field("dragonanim", &DragonFlyController::dragonanim)
        .field("dragonrigidbody", &DragonFlyController::dragonrigidbody)
        .field("helicontroller", &DragonFlyController::helicontroller)
        .field("helicontrolpanel", &DragonFlyController::helicontrolpanel)
        .field("flyButton", &DragonFlyController::flyButton)
        .field("flycontrol", &DragonFlyController::flycontrol)
        .field("Flyfire", &DragonFlyController::Flyfire)
        .field("walksource", &DragonFlyController::walksource)
        .field("walksound", &DragonFlyController::walksound)
        .field("dragonsource", &DragonFlyController::dragonsource)
        .field("dragonroar", &DragonFlyController::dragonroar)
        .field("dragonflysource", &DragonFlyController::dragonflysource)
        .field("dragonfly", &DragonFlyController::dragonfly)
        .field("footStepTemplate", &DragonFlyController::footStepTemplate)
        .field("FootStep", &DragonFlyController::FootStep)
        .field("walkcontrol", &DragonFlyController::walkcontrol)
        .field("fireVolume", &DragonFlyController::fireVolume)
        .field("footStepSeconds", &DragonFlyController::footStepSeconds)
        .field("walkSpeed", &DragonFlyController::walkSpeed)
        .field("walkTurnSpeed", &DragonFlyController::walkTurnSpeed)
        .field("flying", &DragonFlyController::flying)
        .field("footStepsMade", &DragonFlyController::footStepsMade)
        .op("FlyingDragon", &DragonFlyController::FlyingDragon)
        .op("WalkDragon", &DragonFlyController::WalkDragon)
        .op("GroundAttack", &DragonFlyController::GroundAttack)
        .op("GroundAttack_2", &DragonFlyController::GroundAttack_2)
        .op("UnWeightLayer", &DragonFlyController::UnWeightLayer)
        .op("pointdownfire", &DragonFlyController::pointdownfire)
        .op("pointup", &DragonFlyController::pointup)
        .op("DragonWalk", &DragonFlyController::DragonWalk)
        .op("DragonFly", &DragonFlyController::DragonFly)
        .op("FrontLeftLeg", &DragonFlyController::FrontLeftLeg)
        .op("FrontRightLeg", &DragonFlyController::FrontRightLeg)
        .op("BackLeftLeg", &DragonFlyController::BackLeftLeg)
        .op("BackRightLeg", &DragonFlyController::BackRightLeg);
}

MECHDRIVE_CLASS(LookAtDragon) { cls.field("target", &LookAtDragon::target); }
