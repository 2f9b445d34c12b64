/*
 * Flies a Rigidbody by steering its velocity towards what the controls ask for. Each physics step
 * reads the axes and buttons, builds a wanted velocity in the body's level heading frame, limits
 * the climb near floor and ceiling, and applies the acceleration that closes the gap. Yaw is set
 * directly as a spin rate. The optional `body` object is tilted from the actual velocity and has
 * no effect on the flight.
 */
#include "kits/flight/hover_flight_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

// The value holds until the next call, so a HUD button has to send 0 on release. NaN would pass
// through std::clamp unchanged, so non-finite input becomes 0.
void HoverFlightController::setVerticalInput(float value) {
    verticalInput = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void HoverFlightController::onStart() {
    // Added to the constraints already set. With these two axes frozen, contacts cannot tip the
    // body, and it turns only about the vertical.
    if (auto* rb = object().getComponent<Rigidbody>()) rb->constraints |= FreezeRotationX | FreezeRotationZ;
}

void HoverFlightController::onDisable() {
    // Forgetting the lean along with levelling the object keeps the two in step, so flying again
    // starts from level.
    m_pitch = m_roll = 0.0f;
    if (Object* b = body.get()) b->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void HoverFlightController::onPhysicsStep(const Frame& step) {
    Rigidbody* rb = object().getComponent<Rigidbody>();
    // altitude and groundSpeed keep their last values when the step is skipped.
    if (!rb || rb->isKinematic) return;
    const float dt = step.dt;
    const Input& input = scene().engine().input();
    const float ahead = std::clamp(input.getAxis(forwardAxis), -1.0f, 1.0f);
    const float side = std::clamp(input.getAxis(strafeAxis), -1.0f, 1.0f);
    const float turn = std::clamp(input.getAxis(yawAxis), -1.0f, 1.0f);
    const bool up = input.getButton(upButton) || input.getKey(upKey);
    const bool down = input.getButton(downButton) || input.getKey(downKey);
    const float buttons = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    // HUD and buttons add up before the clamp: both up still gives 1, and HUD up with the down
    // button held gives 0.
    const float climb = std::clamp(verticalInput + buttons, -1.0f, 1.0f);

    Transform& t = transform();
    glm::vec3 forward = t.forward();
    forward.y = 0.0f;
    // A body pointing straight up or down has no level heading, and normalising a zero vector
    // would give NaN, so +z stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    const float y = t.position().y;
    altitude = y;

    glm::vec3 wanted = forward * (ahead * forwardSpeed) + right * (side * strafeSpeed);
    // Slow down towards the ceiling and the floor so the flyer settles on them.
    const float lowest = (floor - y) * heightHold;
    // With floor 0.5, ceiling 40 and heightHold 1, full climb at 38 m is cut from 6 to 2 m/s, and
    // at 42 m the limit is -2, so the flyer sinks even with up held. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires.
    wanted.y = std::clamp(climb * climbSpeed, lowest, std::max(lowest, (ceiling - y) * heightHold));
    // Far below the floor the limit above exceeds the climb speed: at -20 m it asks for 20.5 m/s,
    // capped here to 6.
    wanted.y = std::clamp(wanted.y, -climbSpeed, climbSpeed);
    const glm::vec3 v = rb->velocity;
    glm::vec3 accel = (wanted - v) * response;
    // Subtracting gravity adds an equal push upwards, so a body at its wanted velocity gets no net
    // acceleration. Without gravity on the body, this would send it climbing.
    if (rb->useGravity) accel -= PhysicsWorld::of(scene()).gravity();
    // Acceleration mode leaves mass out of it, so heavy and light bodies respond alike.
    rb->addForce(accel, ForceMode::Acceleration);
    // Replaces the whole spin, including any picked up from a collision.
    rb->setAngularVelocity({0.0f, glm::radians(turn * yawSpeed), 0.0f});
    groundSpeed = glm::length(glm::vec2(v.x, v.z));

    if (Object* b = body.get()) {
        const float k = 1.0f - std::exp(-tiltSpeed * dt);
        // The lower limit of 0.1 avoids dividing by a zero top speed. At 7 of 14 m/s `along` is
        // 0.5, which leans towards 9 of the 18 degrees.
        const float along = glm::dot(v, forward) / std::max(forwardSpeed, 0.1f);
        const float across = glm::dot(v, right) / std::max(strafeSpeed, 0.1f);
        // Nose down going forward (a positive turn about the right axis), the right side down going right.
        m_pitch += (std::clamp(along, -1.0f, 1.0f) * tiltAngle - m_pitch) * k;
        m_roll += (-std::clamp(across, -1.0f, 1.0f) * tiltAngle - m_roll) * k;
        b->transform().setLocalRotation(quatFromEuler({m_pitch, 0.0f, m_roll}));
    }
}

MECHDRIVE_CLASS(HoverFlightController) {
    cls.field("forwardAxis", &HoverFlightController::forwardAxis)
        .field("strafeAxis", &HoverFlightController::strafeAxis)
        .field("yawAxis", &HoverFlightController::yawAxis)
        .field("upButton", &HoverFlightController::upButton)
        .field("downButton", &HoverFlightController::downButton)
        .field("upKey", &HoverFlightController::upKey)
        .field("downKey", &HoverFlightController::downKey)
        .field("verticalInput", &HoverFlightController::verticalInput)
        .field("forwardSpeed", &HoverFlightController::forwardSpeed)
        .field("strafeSpeed", &HoverFlightController::strafeSpeed)
        .field("climbSpeed", &HoverFlightController::climbSpeed)
        .field("yawSpeed", &HoverFlightController::yawSpeed)
        .field("response", &HoverFlightController::response)
        .field("ceiling", &HoverFlightController::ceiling)
        .field("floor", &HoverFlightController::floor)
        .field("heightHold", &HoverFlightController::heightHold)
        .field("body", &HoverFlightController::body)
        .field("tiltAngle", &HoverFlightController::tiltAngle)
        .field("tiltSpeed", &HoverFlightController::tiltSpeed)
        .field("altitude", &HoverFlightController::altitude)
        .field("groundSpeed", &HoverFlightController::groundSpeed)
        .op("SetVerticalInput", &HoverFlightController::setVerticalInput)
        .op("SetEnabled", [](HoverFlightController& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
