/*
 * Turns player or script input into controls for the Vehicle on the same object. readPlayer() or
 * setInputs() fills the wanted steering, pedal and handbrake, and onPhysicsStep() splits the pedal
 * into throttle and brake, applies engine, handbrake and boost, and sends the result on. The
 * public input fields record what was sent. repair() works on the transform and Rigidbody instead,
 * leaving the controls as they are.
 */
#include "kits/car/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/vehicle.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

namespace {

// The stronger of two controls pushing the same way or against each other.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Lands exactly on `to` once it is within one step, so the value cannot overshoot and swing back
// and forth.
float moveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

// Looked up on each call and null when the object has no Vehicle, so callers must check.
Vehicle* CarController::vehicle() const { return object().getComponent<Vehicle>(); }

// The values hold until the next call. With useInput on, the next physics step replaces them with
// the player's.
void CarController::setInputs(float steer, float throttle, bool handbrakeOn) {
    m_steerWanted = std::clamp(steer, -1.0f, 1.0f);
    m_pedal = std::clamp(throttle, -1.0f, 1.0f);
    m_handbrakeWanted = handbrakeOn;
}

void CarController::readPlayer(const Input& input, float dt) {
    const float axisSteer = input.getAxis(steerAxis);
    const float axisPedal = input.getAxis(throttleAxis);
    if (steeringMode == static_cast<int>(SteeringMode::Buttons)) {
        auto held = [&](const std::string& button) { return input.getButton(button) ? 1.0f : 0.0f; };
        // Left and right held together cancel to 0, as do gas and brake below.
        const float buttonSteer = held(rightButton) - held(leftButton);
        const float buttonPedal = held(gasButton) - held(brakeButton);
        // Only the steering is ramped, and m_steerWanted is both the ramp's current position and
        // its result. At steerSpeed 3 and a 0.02 s step it moves 0.06, so going from centre to
        // full lock takes 17 steps. The pedal jumps at once.
        m_steerWanted = moveTowards(m_steerWanted, stronger(axisSteer, buttonSteer), steerSpeed * dt);
        m_pedal = stronger(axisPedal, buttonPedal);
    } else {
        m_steerWanted = axisSteer;
        m_pedal = axisPedal;
    }
    m_steerWanted = std::clamp(m_steerWanted, -1.0f, 1.0f);
    m_pedal = std::clamp(m_pedal, -1.0f, 1.0f);
    m_handbrakeWanted = input.getButton(handbrakeButton) || input.getKey(handbrakeKey);
}

void CarController::onPhysicsStep(const Frame& step) {
    Vehicle* car = vehicle();
    if (!car) return;
    if (useInput) readPlayer(scene().engine().input(), step.dt);
    speed = car->speed;

    // One pedal: pressed against the way the car rolls it brakes, and only
    // once the car has (almost) stopped does it drive the other way.
    float throttle = 0.0f;
    float brake = 0.0f;
    if (m_pedal > 0.0f) {
        // With the limit at 1 m/s, a pedal of 0.8 at -5 m/s brakes with 0.8, and at -0.5 m/s it
        // drives forward with 0.8. The negative side mirrors this: -1 at 10 m/s is full brake, at
        // 0.5 m/s full reverse throttle.
        if (speed < -reverseBelowSpeed) brake = m_pedal;
        else throttle = m_pedal;
    } else if (m_pedal < 0.0f) {
        if (speed > reverseBelowSpeed) brake = -m_pedal;
        else throttle = m_pedal;
    }
    // A stopped engine takes away only the throttle; brakes and steering still work.
    if (!engineRunning) throttle = 0.0f;
    handbrake = m_handbrakeWanted;
    // The handbrake overrides the pedal and goes to the Vehicle as full brake, since setControls
    // is given no handbrake of its own.
    if (handbrake) {
        throttle = 0.0f;
        brake = 1.0f;
    }

    // Chosen before the timer runs down, so the step in which the boost expires is still boosted.
    const float factor = boosting() ? boostFactor : 1.0f;
    boostTimeLeft = std::max(0.0f, boostTimeLeft - step.dt);
    // Written afresh from this controller's fields every step, so the end of a boost needs no
    // undoing: 4000 N and 30 m/s become 6000 and 45, then return. Values set directly on the
    // Vehicle do not last.
    car->motorForce = motorForce * factor;
    car->topSpeed = topSpeed * factor;

    steerInput = m_steerWanted;
    throttleInput = throttle;
    brakeInput = brake;
    car->setControls(steerInput, throttleInput, brakeInput);
}

// A new boost never shortens or adds to a running one: 5 s started with 2 s left gives 5, and 2 s
// started with 5 s left changes nothing. Zero, negative and non-finite times are ignored.
void CarController::startBoost(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) boostTimeLeft = std::max(boostTimeLeft, seconds);
}

void CarController::onDisable() {
    // The wanted values go too, or a controller enabled again with useInput off would carry on
    // with old input.
    m_steerWanted = m_pedal = 0.0f;
    m_handbrakeWanted = false;
    steerInput = throttleInput = brakeInput = 0.0f;
    handbrake = false;
    if (Vehicle* car = vehicle()) car->setControls(0.0f, 0.0f, 0.0f);
}

void CarController::repair() {
    health = maxHealth;
    Transform& t = transform();
    glm::vec3 ahead = t.forward();
    ahead.y = 0.0f;
    // Nose straight up or down: the roof says which way the car was facing.
    if (glm::length(ahead) < 1e-3f) ahead = glm::vec3(t.up().x, 0.0f, t.up().z) * (t.forward().y > 0.0f ? -1.0f : 1.0f);
    // Nose up, the roof points backwards, hence the -1 above; nose down, it points ahead. An
    // `ahead` along +x gives a yaw of 90.
    const float yaw = glm::length(ahead) < 1e-3f ? 0.0f : glm::degrees(std::atan2(ahead.x, ahead.z));
    // The lift is added to the current position, so calling repair again before the car has
    // dropped raises it further.
    t.setPositionAndRotation(t.position() + glm::vec3(0.0f, repairLift, 0.0f), quatFromEuler({0.0f, yaw, 0.0f}));
    if (auto* body = object().getComponent<Rigidbody>()) {
        // Without this the body would keep falling or tumbling from its new pose.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

MECHDRIVE_CLASS(CarController) {
    cls.field("useInput", &CarController::useInput)
        .field("steeringMode", &CarController::steeringMode)
        .field("steerAxis", &CarController::steerAxis)
        .field("throttleAxis", &CarController::throttleAxis)
        .field("handbrakeButton", &CarController::handbrakeButton)
        .field("handbrakeKey", &CarController::handbrakeKey)
        .field("leftButton", &CarController::leftButton)
        .field("rightButton", &CarController::rightButton)
        .field("gasButton", &CarController::gasButton)
        .field("brakeButton", &CarController::brakeButton)
        .field("motorForce", &CarController::motorForce)
        .field("topSpeed", &CarController::topSpeed)
        .field("steerSpeed", &CarController::steerSpeed)
        .field("reverseBelowSpeed", &CarController::reverseBelowSpeed)
        .field("boostFactor", &CarController::boostFactor)
        .field("boostTimeLeft", &CarController::boostTimeLeft)
        .field("engineRunning", &CarController::engineRunning)
        .field("health", &CarController::health)
        .field("maxHealth", &CarController::maxHealth)
        .field("repairLift", &CarController::repairLift)
        .field("steerInput", &CarController::steerInput)
        .field("throttleInput", &CarController::throttleInput)
        .field("brakeInput", &CarController::brakeInput)
        .field("handbrake", &CarController::handbrake)
        .field("speed", &CarController::speed)
        .op("StartEngine", &CarController::startEngine)
        .op("StopEngine", &CarController::stopEngine)
        .op("Repair", &CarController::repair)
        .op("StartBoost", &CarController::startBoost)
        .op("StopBoost", &CarController::stopBoost)
        .op("SetInputs", &CarController::setInputs)
        .op("SetEnabled", [](CarController& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
