/*
 * Flies the car as a rigid body, with the work split between two callbacks. The physics step aims
 * the missile mount, probes for ground, reads the stick into h and v, and calls TakeInputs to turn
 * and push the object. The frame callback decides from the body's speed whether the stick may act,
 * switches gravity, fires missiles and feeds the kit's controller. They meet in shared fields:
 * isGrounded goes from step to frame, the two take...Input gates from frame to step. Enabling
 * swaps the body's drag and disabling puts it back.
 */
#include "vehicles/plane_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "kits/aircraft/aircraft_controller.h"
#include "kits/weapons/projectile.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render/components.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "vehicles/flight_math.h"

using namespace platform;

namespace {

constexpr float kFarClip = 4000.0f;
constexpr float kPitchSpeed = 3.0f;      // speed before the stick pitches
constexpr float kTurnSpeed = 0.3f;       // speed before the stick turns
constexpr float kGlideThrottle = 0.05f;  // under it the plane falls in the air
// Stick travel that counts as a full push. Between zero and this, TakeInputs neither turns nor
// levels, so the plane holds its attitude.
constexpr float kStickDeadZone = 0.8f;
constexpr float kBankLimit = 30.0f;
constexpr float kPitchLimit = 50.0f;
// Reach of the ground probe along the plane's own down axis, so a pitched plane probes at a slant.
constexpr float kProbeLength = 5.0f;

}  // namespace

// The bank and pitch limits are compared on both sides of zero, so euler angles pass through here
// before those tests.
float PlaneController::ClampAngle(float angle) { return flight::clampAngle(angle); }

void PlaneController::PlaneForward(float inputValue) {
    // The HUD's slider runs 0..1; anything else from a caller is held to it.
    forwardInput = std::isfinite(inputValue) ? std::clamp(inputValue, 0.0f, 1.0f) : 0.0f;
}

// The physics step tests both the flag and the handle, so with either one missing the mount points
// straight ahead.
void PlaneController::SetEnemy(Ref<Object> target) {
    enemyTarget = target;
    lookAtTarget = true;
}

void PlaneController::UnSetEnemy() {
    enemyTarget = {};
    lookAtTarget = false;
}

void PlaneController::onEnable() {
    rb = Ref<Rigidbody>(object().getComponent<Rigidbody>());
    if (Object* cam = mainCam.get()) {
        if (auto* camera = cam->getComponent<Camera>()) camera->farClipPlane = kFarClip;
    }
    // The old drag must be read before airDrag overwrites it. m_dragSaved records that this
    // happened: the physics step can find a body that was absent here, and onDisable must not give
    // that one a drag that was never read.
    if (Rigidbody* body = rb.get()) {
        m_roadDrag = body->drag;
        m_dragSaved = true;
        body->drag = airDrag;
    }
}

void PlaneController::onDisable() {
    if (Rigidbody* body = rb.get(); body && m_dragSaved) body->drag = m_roadDrag;
    m_dragSaved = false;
    h = v = 0.0f;
    UnSetEnemy();
    // The bank lives on planeBody alone, so it is levelled here; TakeInputs will not be easing it
    // back after this.
    if (Object* looks = planeBody.get()) looks->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

// One call adds one push and one tilt of rotationSpeedV. The tilt stops once pitch reaches 50, and
// roll is cleared with it. While the stick is centred, TakeInputs eases the same pitch back
// towards level, so the two pull against each other.
void PlaneController::FallingDown() {
    Rigidbody* body = rb.get();
    if (!body) return;
    body->useGravity = true;
    // Up by one unit of acceleration per unit of mass: it falls a little slower than a stone.
    body->addForce({0.0f, body->mass, 0.0f});
    Transform& t = transform();
    const glm::vec3 e = t.eulerAngles();
    if (ClampAngle(e.x) < kPitchLimit) t.setEulerAngles({e.x + rotationSpeedV, e.y, 0.0f});
}

// Spawns a missile at the mount, or at the plane itself when there is no mount, facing the way
// that transform faces. Without a template nothing is spawned and missilesFired stays put.
void PlaneController::fire() {
    if (!missile) return;
    Object* mount = missleSpawnLocation.get();
    const Transform& from = mount ? mount->transform() : transform();
    Object& shot = scene().spawn(*missile, from.position(), from.rotation());
    spawnedMissile = Ref<Object>(&shot);
    ++missilesFired;
    // Whoever fired is spared by the missile's hit rule.
    if (auto* p = shot.getComponent<kits::Projectile>(); p && !p->Owner) p->Owner = Ref<Object>(&object());
    const float speed = rb ? glm::length(rb->velocity) : 0.0f;
    // Uses the plane's speed in whatever direction it moves, but the push goes along the missile's
    // nose. Being an impulse, it is divided by mass: at speed 40, adjustment 1 and missile mass 2,
    // the missile gains 20. A speed that is not finite gives no push.
    const float impulse = flight::finite(glm::vec3(speed)) ? speed * missileSpeedAdjustment : 0.0f;
    if (auto* body = shot.getComponent<Rigidbody>()) {
        body->addForce(shot.transform().forward() * impulse, ForceMode::Impulse);
        // A missile that sets its own speed as it starts keeps the plane's
        // push on top of it, rather than losing it at its first frame.
        if (auto* p = shot.getComponent<kits::Projectile>(); p && p->Speed > 0.0f && body->mass > 0.0f)
            p->Speed += impulse / body->mass;
    }
}

void PlaneController::feedKitReadback() {
    // The kit's controller flies nothing here, but its sounds follow these.
    if (auto* kit = object().getComponent<kits::AircraftController>()) {
        kit->throttle = forwardInput;
        kit->throttleInput = forwardInput;
        // Signed speed along the nose: a sideways slide reads 0 and backward motion reads
        // negative.
        kit->airspeed = rb ? glm::dot(rb->velocity, transform().forward()) : 0.0f;
        // World height, not height above the ground.
        kit->altitude = transform().position().y;
    }
}

void PlaneController::onFrame(const Frame& frame) {
    Rigidbody* body = rb.get();
    if (!body) return;
    if (!std::isfinite(forwardInput)) forwardInput = 0.0f;
    // Length of the whole velocity, so falling or sliding opens the gates too. At speed 1 the
    // stick can turn the plane but not pitch it; a NaN speed fails both comparisons and shuts
    // both.
    const float speed = glm::length(body->velocity);
    takeVerticalInput = speed > kPitchSpeed;
    takeHorizontalInput = speed > kTurnSpeed;
    // Gravity is on just while airborne with the throttle under 0.05; at exactly 0.05, or on the
    // ground, it is switched off. isGrounded comes from the latest physics step.
    if (forwardInput < kGlideThrottle && !isGrounded) FallingDown();
    else body->useGravity = false;

    const Input& in = scene().engine().input();
    const float now = static_cast<float>(frame.time);
    // The interval enters twice, once in the stored time and once in this test. With missileRate
    // 2, a shot at 10 s stores 12, and the next press counts after 14 s.
    if (in.getButtonDown("FireMissile") && now > nextFireTime + missileRate) {
        nextFireTime = now;
        fire();
        nextFireTime += missileRate;
    }
    feedKitReadback();
}

// Yaw comes first, then pitch, then thrust, so the push follows the nose as this call has just
// turned it. It is also a registered op and takes no arguments: it works from the h, v, isGrounded
// and m_stepDt last stored.
void PlaneController::TakeInputs() {
    Transform& t = transform();
    // Scales thrust and the easing back to level: at 0.02 s and full throttle, 500 * 1 * 0.02
    // gives 10 units of acceleration. The yaw, pitch and bank steps are fixed amounts per call.
    const float dt = m_stepDt;
    Object* looks = planeBody.get();
    const bool airborne = !isGrounded;
    // a. Yaw, and the body banks into it.
    if (h == 0.0f || !takeHorizontalInput) {
        if (looks) {
            const glm::vec3 e = looks->transform().localEulerAngles();
            looks->transform().setLocalEulerAngles({0.0f, 0.0f, flight::lerpAngle(e.z, 0.0f, dt * tiltBackSpeedMesh)});
        }
    } else if (h > kStickDeadZone || h < -kStickDeadZone) {
        const float sign = h > 0.0f ? 1.0f : -1.0f;
        const glm::vec3 e = t.eulerAngles();
        // Roll is written as zero, so the object itself stays upright and just planeBody shows the
        // bank.
        t.setEulerAngles({e.x, e.y + sign * rotationSpeedH, 0.0f});
        if (looks && airborne) {
            // The limit is tested before the step is added, so the bank can pass it by less than
            // one step: at -28 with a step of 5 it goes to -33 and then stops.
            const float bank = ClampAngle(looks->transform().localEulerAngles().z);
            if (sign > 0.0f ? bank > -kBankLimit : bank < kBankLimit)
                looks->transform().rotate({0.0f, 0.0f, 1.0f}, -sign * tiltSpeedMesh);
        }
    }
    // b. Pitch.
    if (v == 0.0f || !takeVerticalInput) {
        const glm::vec3 e = t.eulerAngles();
        const float k = dt * tiltBackSpeed;
        // Levels pitch and roll together and leaves the heading alone. It also runs when the plane
        // is too slow to pitch, whatever the stick says.
        t.setEulerAngles({flight::lerpAngle(e.x, 0.0f, k), e.y, flight::lerpAngle(e.z, 0.0f, k)});
    } else {
        const glm::vec3 e = t.eulerAngles();
        const float pitch = ClampAngle(e.x);
        if (v > kStickDeadZone && pitch < kPitchLimit) t.setEulerAngles({e.x + rotationSpeedV, e.y, 0.0f});
        else if (v < -kStickDeadZone && pitch > -kPitchLimit) t.setEulerAngles({e.x - rotationSpeedV, e.y, 0.0f});
    }
    // c. Thrust.
    if (forwardInput > 0.0f && rb)
        rb->addForce(t.forward() * (moveSpeed * forwardInput * dt), ForceMode::Acceleration);
}

void PlaneController::onPhysicsStep(const Frame& step) {
    // Looked up again on each step, so a body added or replaced after onEnable is picked up. With
    // no body, or a kinematic one, the step ends here and the stick, ground and aim values keep
    // their last state.
    Rigidbody* body = object().getComponent<Rigidbody>();
    if (!body || body->isKinematic) return;
    rb = Ref<Rigidbody>(body);
    m_stepDt = flight::safeStep(step.dt);
    // 1. The mount aims at a locked enemy, or straight ahead.
    if (Object* mount = missleSpawnLocation.get()) {
        // fire() copies the mount's rotation, so a missile leaves along the aim set here in the
        // latest step.
        if (lookAtTarget && enemyTarget) mount->transform().lookAt(enemyTarget->transform().position());
        else mount->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // 2. The ground probe, blind to the car itself.
    const std::optional<RaycastHit> ground = flight::probe(scene(), object(), transform().position(), -transform().up(),
                                                           kProbeLength, static_cast<uint32_t>(layerMask));
    // Must be settled before TakeInputs, which banks the body only when airborne. On a miss, hit
    // is reset so that no old contact lingers.
    isGrounded = ground.has_value();
    hit = ground.value_or(RaycastHit{});
    // 3.
    const Input& in = scene().engine().input();
    h = flight::axis(in.getAxis("Horizontal"));
    v = flight::axis(in.getAxis("Vertical"));
    TakeInputs();
    // A NaN or infinity left here would spread to the speed gates and the kit's airspeed. Linear
    // and angular velocity are checked apart, so one bad value does not stop the other motion.
    if (!flight::finite(body->velocity)) body->setVelocity(glm::vec3(0.0f));
    if (!flight::finite(body->angularVelocity)) body->setAngularVelocity(glm::vec3(0.0f));
}

// ClampAngle is static, so a lambda takes the instance and ignores it. The saved drag, its flag
// and the step length are private working state and are not listed.
MECHDRIVE_CLASS(PlaneController) {
    cls.field("planeBody", &PlaneController::planeBody)
        .field("mainCam", &PlaneController::mainCam)
        .field("missleSpawnLocation", &PlaneController::missleSpawnLocation)
        .field("missileRate", &PlaneController::missileRate)
        .field("rotationSpeedH", &PlaneController::rotationSpeedH)
        .field("rotationSpeedV", &PlaneController::rotationSpeedV)
        .field("moveSpeed", &PlaneController::moveSpeed)
        .field("tiltBackSpeed", &PlaneController::tiltBackSpeed)
        .field("tiltSpeedMesh", &PlaneController::tiltSpeedMesh)
        .field("tiltBackSpeedMesh", &PlaneController::tiltBackSpeedMesh)
        .field("missile", &PlaneController::missile)
        .field("missileSpeedAdjustment", &PlaneController::missileSpeedAdjustment)
        .field("lookAtTarget", &PlaneController::lookAtTarget)
        .field("rb", &PlaneController::rb)
        .field("hit", &PlaneController::hit)
        .field("layerMask", &PlaneController::layerMask)
        .field("h", &PlaneController::h)
        .field("v", &PlaneController::v)
        .field("forwardInput", &PlaneController::forwardInput)
        .field("spawnedMissile", &PlaneController::spawnedMissile)
        .field("nextFireTime", &PlaneController::nextFireTime)
        .field("takeVerticalInput", &PlaneController::takeVerticalInput)
        .field("takeHorizontalInput", &PlaneController::takeHorizontalInput)
        .field("isGrounded", &PlaneController::isGrounded)
        .field("enemyTarget", &PlaneController::enemyTarget)
        .field("airDrag", &PlaneController::airDrag)
        .field("missilesFired", &PlaneController::missilesFired)
        .op("PlaneForward", &PlaneController::PlaneForward)
        .op("SetEnemy", &PlaneController::SetEnemy)
        .op("UnSetEnemy", &PlaneController::UnSetEnemy)
        .op("FallingDown", &PlaneController::FallingDown)
        .op("TakeInputs", &PlaneController::TakeInputs)
        .op("ClampAngle", [](PlaneController&, float angle) { return PlaneController::ClampAngle(angle); });
}
