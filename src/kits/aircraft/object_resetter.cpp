/*
 * Times how long the body has been tipped over or stuck, and puts it back once the wait is
 * reached. Each step without trouble clears the timer and, if the body is upright enough, moves
 * the safe point to where it is now.
 */
#include "kits/aircraft/object_resetter.h"

#include <cmath>

#include "kits/aircraft/aircraft_controller.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

namespace {

// Upright enough to count as a place to come back to.
constexpr float kWellUp = 0.8f;

}  // namespace

// Gives a reset somewhere to go before the first upright step has been recorded.
void ObjectResetter::onStart() { safePoint = transform().position(); }

void ObjectResetter::onPhysicsStep(const Frame& step) {
    const Rigidbody* body = object().getComponent<Rigidbody>();
    if (!body || body->isKinematic) return;
    const Transform& t = transform();
    // This is the cosine of the tilt: 1 upright, 0 on its side, -1 upside down.
    const float upright = t.up().y;
    const auto* aircraft = object().getComponent<AircraftController>();
    const bool tipped = upright < uprightLimit;
    // Low speed alone would also match a parked aircraft, so the throttle must be up too.
    const bool stuck = aircraft && aircraft->throttleInput >= stuckThrottle && glm::length(body->velocity) < stuckSpeed;
    if (!tipped && !stuck) {
        troubleTime = 0.0f;
        // A body leaning past about 37 degrees but not yet tipped clears the timer without moving
        // the safe point.
        if (upright >= kWellUp) safePoint = t.position();
        return;
    }
    troubleTime += step.dt;
    if (troubleTime >= waitTime) resetNow();
}

void ObjectResetter::resetNow() {
    Transform& t = transform();
    glm::vec3 ahead = t.forward();
    ahead.y = 0.0f;
    // Keeps the heading: a nose along +x gives 90 degrees. Pointing straight up or down leaves no
    // heading, so 0 is used.
    const float yaw = glm::length(ahead) < 1e-3f ? 0.0f : glm::degrees(std::atan2(ahead.x, ahead.z));
    t.setPositionAndRotation(safePoint + glm::vec3(0.0f, resetHeight, 0.0f), quatFromEuler({0.0f, yaw, 0.0f}));
    if (auto* body = object().getComponent<Rigidbody>()) {
        // Stops the old fall or spin from carrying on at the new place.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    // Allows a full wait before another reset, even if the trouble persists.
    troubleTime = 0.0f;
    ++resets;
}

MECHDRIVE_CLASS(ObjectResetter) {
    cls.field("waitTime", &ObjectResetter::waitTime)
        .field("uprightLimit", &ObjectResetter::uprightLimit)
        .field("stuckSpeed", &ObjectResetter::stuckSpeed)
        .field("stuckThrottle", &ObjectResetter::stuckThrottle)
        .field("resetHeight", &ObjectResetter::resetHeight)
        .field("resets", &ObjectResetter::resets)
        .field("troubleTime", &ObjectResetter::troubleTime)
        .field("safePoint", &ObjectResetter::safePoint)
        .op("ResetNow", &ObjectResetter::resetNow)
        .op("SetEnabled", [](ObjectResetter& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
