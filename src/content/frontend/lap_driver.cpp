/*
 * Drives a car round a closed loop of points by feeding the CarController on the same object.
 * Enabling restarts the lap at the first point; each physics step then either advances the index
 * or turns the bearing to the current point into steering and throttle.
 */
#include "content/frontend/lap_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "kits/car/car_controller.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {
// Degrees off the nose at which the wheel is at full lock, and beyond which
// the driver slows for the corner.
constexpr float kFullLock = 30.0f;
constexpr float kCornerAngle = 25.0f;
}  // namespace

void LapDriver::onEnable() {
    currentPoint = 0;
    if (auto* body = object().getComponent<Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void LapDriver::onPhysicsStep(const Frame&) {
    auto* car = object().getComponent<kits::CarController>();
    if (!car || points.empty()) return;
    const int n = static_cast<int>(points.size());
    currentPoint = std::clamp(currentPoint, 0, n - 1);
    Object* target = points[static_cast<size_t>(currentPoint)].get();
    // An empty entry costs one step without new inputs; the modulo wraps the last point to the
    // first.
    if (!target) {
        currentPoint = (currentPoint + 1) % n;
        return;
    }
    const glm::vec3 position = transform().position();
    glm::vec3 toTarget = target->transform().position() - position;
    // Height is dropped so a point above or below the car still counts as reached.
    toTarget.y = 0.0f;
    if (glm::length(toTarget) < reachDistance) {
        currentPoint = (currentPoint + 1) % n;
        return;
    }
    // In the car's own frame +z is the nose, so 15 degrees towards +x gives steer 0.5.
    const glm::vec3 local = glm::inverse(transform().rotation()) * toTarget;
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    const float steer = std::clamp(angle / kFullLock, -1.0f, 1.0f);
    const float wanted = std::fabs(angle) > kCornerAngle ? cornerSpeed : cruiseSpeed;
    const float gap = wanted - car->speed;
    // The 0.15 floor keeps a small gap pulling: 0.1 would give only 0.04. A gap of -2 gives -0.6.
    const float throttle = gap > 0.0f ? std::clamp(gap * 0.4f, 0.15f, 1.0f) : std::clamp(gap * 0.3f, -1.0f, 0.0f);
    car->setInputs(steer, throttle, false);
}

MECHDRIVE_CLASS(LapDriver) {
    cls.field("points", &LapDriver::points)
        .field("cruiseSpeed", &LapDriver::cruiseSpeed)
        .field("cornerSpeed", &LapDriver::cornerSpeed)
        .field("reachDistance", &LapDriver::reachDistance)
        .field("currentPoint", &LapDriver::currentPoint);
}
