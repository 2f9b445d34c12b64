#include "kits/shooter/third_person_camera.h"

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

namespace {

// Nearly level: the crosshair, at the screen's centre, then sits above the
// robot's head and meets the street at an enemy's height 20 to 60 m ahead.
// Pitched further down it lands on the road a few metres in front.
constexpr float kDefaultPitch = 2.0f;
constexpr float kBackOff = 0.01f;

bool partOf(const Object* o, const Object& target) { return o && (o == &target || o->isChildOf(target)); }

}  // namespace

void ThirdPersonCamera::reset() {
    if (Object* t = target.get()) {
        const glm::vec3 f = t->transform().forward();
        if (f.x * f.x + f.z * f.z > 1e-6f) yaw = glm::degrees(std::atan2(f.x, f.z));
    }
    pitch = std::clamp(kDefaultPitch, minPitch, maxPitch);
    m_placed = false;
    place(1.0f, 0.0f);
}

void ThirdPersonCamera::onLateFrame(const Frame& frame) {
    const Input& input = scene().engine().input();
    yaw += input.getAxis(horizontalAxis) * orbitSpeed * frame.dt;
    yaw = std::fmod(yaw, 360.0f);
    // Moving the mouse up looks up, which lowers the camera.
    pitch -= input.getAxis(verticalAxis) * orbitSpeed * frame.dt * (invertY ? -1.0f : 1.0f);
    pitch = std::clamp(pitch, minPitch, maxPitch);
    place(m_placed ? 1.0f - std::exp(-followSpeed * frame.dt) : 1.0f, frame.dt);
}

// How far a sphere of the margin's radius gets along `direction` before it
// meets scenery, up to `length`.
float ThirdPersonCamera::clearance(const glm::vec3& from, const glm::vec3& direction, float length) const {
    if (length <= 0.0f) return 0.0f;
    const Object* t = target.get();
    const float radius = std::max(collisionMargin, 0.01f);
    for (const RaycastHit& hit : PhysicsWorld::of(scene()).sphereCastAll(Ray{from, direction}, radius, length,
                                                                         kAllLayers, QueryTriggers::Ignore)) {
        if (hit.rigidbody || (t && partOf(hit.object.get(), *t))) continue;
        return std::clamp(hit.distance, 0.0f, length);
    }
    return length;
}

void ThirdPersonCamera::place(float blend, float dt) {
    Object* t = target.get();
    if (!t) return;
    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    const glm::vec3 look{std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
    const glm::vec3 right{std::cos(y), 0.0f, -std::sin(y)};
    const glm::vec3 wanted = t->transform().position() + glm::vec3(0.0f, height, 0.0f);
    const bool fresh = !m_placed;
    m_anchor = fresh ? wanted : m_anchor + (wanted - m_anchor) * blend;
    m_placed = true;

    // Out to the shoulder, then back to the camera, each stopped by what is
    // in the way: a wall at the robot's side takes the shoulder in first.
    const float side = std::fabs(shoulderOffset);
    const glm::vec3 sideways = shoulderOffset < 0.0f ? -right : right;
    // A hair short of the wall, so the sweep back to the lens starts clear of it.
    const glm::vec3 pivot = m_anchor + sideways * std::max(0.0f, clearance(m_anchor, sideways, side) - kBackOff);
    const float free = clearance(pivot, -look, distance);
    if (fresh || free < currentDistance) currentDistance = free;
    else currentDistance = std::min(free, currentDistance + (distance - currentDistance) * (1.0f - std::exp(-returnSpeed * dt)));
    // The last centimetre would take for ever to ease out.
    if (currentDistance > distance - 0.01f) currentDistance = std::min(free, distance);
    pulledIn = currentDistance < distance - 1e-3f;
    transform().setPositionAndRotation(pivot - look * currentDistance, lookRotation(look));
}

MECHDRIVE_CLASS(ThirdPersonCamera) {
    cls.field("target", &ThirdPersonCamera::target)
        .field("horizontalAxis", &ThirdPersonCamera::horizontalAxis)
        .field("verticalAxis", &ThirdPersonCamera::verticalAxis)
        .field("orbitSpeed", &ThirdPersonCamera::orbitSpeed)
        .field("invertY", &ThirdPersonCamera::invertY)
        .field("distance", &ThirdPersonCamera::distance)
        .field("height", &ThirdPersonCamera::height)
        .field("shoulderOffset", &ThirdPersonCamera::shoulderOffset)
        .field("minPitch", &ThirdPersonCamera::minPitch)
        .field("maxPitch", &ThirdPersonCamera::maxPitch)
        .field("yaw", &ThirdPersonCamera::yaw)
        .field("pitch", &ThirdPersonCamera::pitch)
        .field("followSpeed", &ThirdPersonCamera::followSpeed)
        .field("collisionMargin", &ThirdPersonCamera::collisionMargin)
        .field("returnSpeed", &ThirdPersonCamera::returnSpeed)
        .field("currentDistance", &ThirdPersonCamera::currentDistance)
        .field("pulledIn", &ThirdPersonCamera::pulledIn)
        .op("Reset", &ThirdPersonCamera::reset);
}

}  // namespace kits
