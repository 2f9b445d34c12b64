/*
 * Moves a rig part of the way to its target every frame and turns it towards the target's flat
 * heading, so pitch and roll of the target don't reach the camera. snap() makes the same move in
 * full at once.
 */
#include "vehicles/follow_target_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The target's forward laid flat; world forward when it points straight up or down.
glm::vec3 headingOf(const Transform& target) {
    glm::vec3 f = target.forward();
    f.y = 0.0f;
    // The length is tested before dividing, since a vertical forward leaves almost nothing once y
    // is removed.
    const float l = glm::length(f);
    return finite(f) && l > 1e-4f ? f / l : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::quat lookAlong(const glm::vec3& heading) {
    // Taking x before z makes heading +z a yaw of 0 and +x a yaw of 90 degrees.
    return glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The share of the remaining gap closed in a frame: a force of 5 over 0.02 seconds gives 0.1. A
// 0.3 second frame would give 1.5, and the clamp to 1 stops the rig overshooting.
float factor(float force, float dt) {
    const float f = std::isfinite(force) && std::isfinite(dt) ? force * dt : 0.0f;
    return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

void FollowTargetCamera::snap() {
    if (!Target) return;
    const Transform& target = Target->transform();
    if (!finite(target.position())) return;
    transform().setPositionAndRotation(target.position(), lookAlong(headingOf(target)));
}

// The flyers move in the physics steps, before the frame's hooks.
void FollowTargetCamera::onFrame(const Frame& frame) {
    if (!Target) return;
    const Transform& target = Target->transform();
    const glm::vec3 goal = target.position();
    // Each position builds on the last, so a single NaN taken in here would stay in the rig for
    // good.
    if (!finite(goal)) return;
    Transform& t = transform();
    const glm::vec3 p = t.position();
    t.setPosition(p + (goal - p) * factor(PositionFolowForce, frame.dt));
    t.setRotation(glm::slerp(t.rotation(), lookAlong(headingOf(target)), factor(RotationFolowForce, frame.dt)));
}

MECHDRIVE_CLASS(FollowTargetCamera) {
    cls.field("Target", &FollowTargetCamera::Target)
        .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce)
        .op("Snap", &FollowTargetCamera::snap);
}
