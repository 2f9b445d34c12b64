/*
 * Turns the control inputs into motion of the body at each physics step. Inputs are limited first
 * and the engine spools towards its setting; then the velocity is bent towards the nose, thrust,
 * drag and lift go in as one acceleration, and the spin is blended towards the rates asked for.
 * One factor that grows with forward speed scales both the bending and the spin.
 */
#include "kits/aircraft/aircraft_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

namespace {

// std::clamp would let a NaN through, and one such input would spread into the body's velocity.
// Infinities also become 0, not the nearer limit.
float clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

}  // namespace

void AircraftController::setThrottleInput(float value) { throttleInput = clean(value, 0.0f, 1.0f); }

void AircraftController::onPhysicsStep(const Frame& step) {
    Rigidbody* body = object().getComponent<Rigidbody>();
    if (!body || body->isKinematic) return;
    const float dt = step.dt;
    // Limited again here because the input fields are public and can be written without the
    // setter.
    throttleInput = clean(throttleInput, 0.0f, 1.0f);
    pitchInput = clean(pitchInput, -1.0f, 1.0f);
    rollInput = clean(rollInput, -1.0f, 1.0f);
    yawInput = clean(yawInput, -1.0f, 1.0f);
    const float spool = spoolRate * dt;
    // Snapping within one step's reach stops the throttle from swinging around its input. At 0.8 a
    // second, idle to full takes 1.25 s.
    throttle = std::fabs(throttleInput - throttle) <= spool ? throttleInput
                                                           : throttle + (throttleInput > throttle ? spool : -spool);

    const Transform& t = transform();
    const glm::vec3 ahead = t.forward();
    const glm::vec3 up = t.up();
    const glm::vec3 right = t.right();
    glm::vec3 v = body->velocity;
    airspeed = glm::dot(v, ahead);
    altitude = t.position().y;
    // How much the air answers the controls: nothing at rest, all of it from take-off speed.
    const float forward = std::max(airspeed, 0.0f);
    // Sliding backwards counts as no airflow; 9 m/s against a take-off speed of 18 gives 0.5.
    const float control = std::clamp(forward / takeOffSpeed, 0.0f, 1.0f);

    // The flight path bends towards the nose.
    const float speed = glm::length(v);
    if (speed > 0.5f && forward > 0.0f) {
        // The exponential makes the blend independent of the step length; 1.5 over 0.02 s gives
        // about 0.03 at full control.
        const float k = (1.0f - std::exp(-aeroEffect * dt)) * control;
        // Only the direction is blended, then the old speed is put back, so bending neither speeds
        // up nor slows the aircraft. The guard above excludes a near-zero speed and motion against
        // the nose, where normalizing could fail.
        const glm::vec3 bent = glm::normalize(v / speed + (ahead - v / speed) * k) * speed;
        body->setVelocity(bent);
        v = bent;
    }

    glm::vec3 accel = ahead * (throttle * thrust) - v * glm::length(v) * drag;
    if (body->useGravity) {
        const float weight = glm::length(PhysicsWorld::of(scene()).gravity());
        const float ratio = forward / takeOffSpeed;
        // Lift grows with the square of speed: a quarter of the weight at 9 m/s, all of it at 18,
        // and the 1.6 cap from about 22.8. It acts along the aircraft's own up, so a bank pulls it
        // sideways.
        accel += up * (weight * std::min(ratio * ratio, maxLift));
    }
    body->addForce(accel, ForceMode::Acceleration);

    // Turn rates the controls ask for: nose up is a negative turn about the
    // right axis, a roll to the right a negative one about the nose.
    const glm::vec3 asked = right * glm::radians(-pitchInput * pitchRate) + up * glm::radians(yawInput * yawRate) +
                            ahead * glm::radians(-rollInput * rollRate) +
                            glm::vec3(0.0f, 1.0f, 0.0f) * glm::radians(-right.y * bankedTurn);
    // In the last term of the sum above, a right bank makes right.y negative: 30 degrees in level
    // flight gives -0.5, asking for 20 degrees a second about world up.
    const glm::vec3 w = body->angularVelocity;
    const float k = (1.0f - std::exp(-controlResponse * dt)) * control;
    // With no forward speed the spin is left entirely to the physics.
    if (k > 0.0f) body->setAngularVelocity(w + (asked - w) * k);
}

MECHDRIVE_CLASS(AircraftController) {
    cls.field("throttleInput", &AircraftController::throttleInput)
        .field("pitchInput", &AircraftController::pitchInput)
        .field("rollInput", &AircraftController::rollInput)
        .field("yawInput", &AircraftController::yawInput)
        .field("thrust", &AircraftController::thrust)
        .field("spoolRate", &AircraftController::spoolRate)
        .field("takeOffSpeed", &AircraftController::takeOffSpeed)
        .field("maxLift", &AircraftController::maxLift)
        .field("drag", &AircraftController::drag)
        .field("aeroEffect", &AircraftController::aeroEffect)
        .field("pitchRate", &AircraftController::pitchRate)
        .field("rollRate", &AircraftController::rollRate)
        .field("yawRate", &AircraftController::yawRate)
        .field("bankedTurn", &AircraftController::bankedTurn)
        .field("controlResponse", &AircraftController::controlResponse)
        .field("throttle", &AircraftController::throttle)
        .field("airspeed", &AircraftController::airspeed)
        .field("altitude", &AircraftController::altitude)
        .op("SetThrottleInput", &AircraftController::setThrottleInput)
        .op("SetEnabled", [](AircraftController& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
