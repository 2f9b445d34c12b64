/*
 * Keeps a camera on a sphere around a smoothed pivot beside and above the target. onLateFrame()
 * turns axis input into yaw and pitch, and place() moves the pivot, casts back from it for scenery
 * and sets the pose. Only the pivot is eased; rotation and the pull-in take effect at once.
 * `m_placed` tells place() whether there is an earlier pivot to ease from.
 */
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

constexpr float kDefaultPitch = 15.0f;

bool partOf(const Object* o, const Object& target) { return o && (o == &target || o->isChildOf(target)); }

}  // namespace

void ThirdPersonCamera::reset() {
    if (Object* t = target.get()) {
        const glm::vec3 f = t->transform().forward();
        // Yaw is measured from +z towards +x, so a target facing +x gives 90 degrees. A target
        // facing almost straight up or down has no usable heading, and the old yaw stays.
        if (f.x * f.x + f.z * f.z > 1e-6f) yaw = glm::degrees(std::atan2(f.x, f.z));
    }
    pitch = std::clamp(kDefaultPitch, minPitch, maxPitch);
    // Cleared before place() so that the pivot snaps to the target instead of gliding from its old
    // position.
    m_placed = false;
    place(1.0f);
}

void ThirdPersonCamera::onLateFrame(const Frame& frame) {
    const Input& input = scene().engine().input();
    yaw += input.getAxis(horizontalAxis) * orbitSpeed * frame.dt;
    yaw = std::fmod(yaw, 360.0f);
    // Moving the mouse up looks up, which lowers the camera.
    pitch -= input.getAxis(verticalAxis) * orbitSpeed * frame.dt * (invertY ? -1.0f : 1.0f);
    pitch = std::clamp(pitch, minPitch, maxPitch);
    // The exponential makes the easing independent of frame rate: at followSpeed 12 and a 1/60 s
    // frame the pivot covers about 18% of the remaining gap.
    place(m_placed ? 1.0f - std::exp(-followSpeed * frame.dt) : 1.0f);
}

void ThirdPersonCamera::place(float blend) {
    Object* t = target.get();
    if (!t) return;
    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    const glm::vec3 look{std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
    const glm::vec3 right{std::cos(y), 0.0f, -std::sin(y)};
    const glm::vec3 wanted = t->transform().position() + glm::vec3(0.0f, height, 0.0f) + right * shoulderOffset;
    m_pivot = m_placed ? m_pivot + (wanted - m_pivot) * blend : wanted;
    m_placed = true;

    float reach = distance;
    pulledIn = false;
    // The cast runs past `distance` by the margin, so a wall just behind the camera counts too:
    // with the defaults, one at 4.6 m is inside the 4.8 m cast and brings the camera to 4.3 m.
    for (const RaycastHit& hit : PhysicsWorld::of(scene()).raycastAll(Ray{m_pivot, -look}, distance + collisionMargin,
                                                                      kAllLayers, QueryTriggers::Ignore)) {
        if (hit.rigidbody || partOf(hit.object.get(), *t)) continue;
        reach = std::max(0.0f, hit.distance - collisionMargin);
        pulledIn = true;
        break;
    }
    transform().setPositionAndRotation(m_pivot - look * reach, lookRotation(look));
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
        .field("pulledIn", &ThirdPersonCamera::pulledIn)
        .op("Reset", &ThirdPersonCamera::reset);
}

}  // namespace kits
