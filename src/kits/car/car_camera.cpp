/*
 * Places a camera behind and above a target, eased towards its wanted spot and pulled in by
 * scenery. Each late frame turns the two speeds into blend factors for place(), which eases
 * heading and position, then casts a ray from the look point back to the camera. The smoothed
 * position in m_follow is kept apart from the pulled-in one, so an obstacle never disturbs the
 * smoothing.
 */
#include "kits/car/car_camera.h"

#include <cmath>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

namespace {

// Yaw is 0 along +z and 90 along +x. A target pointing straight up or down has no heading, so the
// caller's fallback stands in.
float headingOf(const Transform& t, float fallback) {
    const glm::vec3 f = t.forward();
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    return glm::degrees(std::atan2(f.x, f.z));
}

// The shortest way round from one heading to another, in degrees.
float angleBetween(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes +20 rather than nearly a full turn
    // back.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

bool partOf(const Object* o, const Object& target) { return o && (o == &target || o->isChildOf(target)); }

}  // namespace

void CarCamera::reset() {
    m_placed = false;
    place(1.0f, 1.0f);
}

void CarCamera::onLateFrame(const Frame& frame) {
    if (!smoothFollow || !m_placed) {
        place(1.0f, 1.0f);
        return;
    }
    // The exponential makes the easing independent of frame rate: at followSpeed 6 and dt 1/60
    // about 9.5% of the gap closes.
    place(1.0f - std::exp(-followSpeed * frame.dt), 1.0f - std::exp(-turnSpeed * frame.dt));
}

void CarCamera::place(float blend, float turnBlend) {
    // Without a target m_placed stays as it was, so after a reset the first placement with a
    // target still snaps.
    Object* t = target.get();
    if (!t) return;
    const Transform& tt = t->transform();
    const float wantedYaw = headingOf(tt, m_yaw);
    m_yaw = m_placed ? m_yaw + angleBetween(m_yaw, wantedYaw) * turnBlend : wantedYaw;
    const float yaw = glm::radians(m_yaw);
    const glm::vec3 behind{-std::sin(yaw), 0.0f, -std::cos(yaw)};
    const glm::vec3 pivot = tt.position() + glm::vec3(0.0f, lookHeight, 0.0f);
    const glm::vec3 wanted = tt.position() + behind * distance + glm::vec3(0.0f, height, 0.0f);
    m_follow = m_placed ? m_follow + (wanted - m_follow) * blend : wanted;
    m_placed = true;

    // Pull in in front of the nearest scenery between the pivot and the camera.
    glm::vec3 at = m_follow;
    pulledIn = false;
    const glm::vec3 toCamera = m_follow - pivot;
    const float reach = glm::length(toCamera);
    if (reach > 1e-4f) {
        const glm::vec3 dir = toCamera / reach;
        // The ray runs past the camera by the margin, so a wall just behind it also counts.
        auto hits = PhysicsWorld::of(scene()).raycastAll(Ray{pivot, dir}, reach + collisionMargin, kAllLayers,
                                                         QueryTriggers::Ignore);
        for (const RaycastHit& hit : hits) {
            if (hit.rigidbody || partOf(hit.object.get(), *t)) continue;
            // A wall 4 m out with a 0.3 margin puts the camera at 3.7 m; one nearer than the
            // margin puts it on the pivot. Stopping at the first accepted hit relies on raycastAll
            // giving the nearest first.
            at = pivot + dir * std::max(0.0f, hit.distance - collisionMargin);
            pulledIn = true;
            break;
        }
    }
    transform().setPosition(at);
    // On the pivot itself there is no direction to look in, so the rotation is left alone.
    if (glm::length(pivot - at) > 1e-4f) transform().lookAt(pivot);
}

MECHDRIVE_CLASS(CarCamera) {
    cls.field("target", &CarCamera::target)
        .field("height", &CarCamera::height)
        .field("distance", &CarCamera::distance)
        .field("lookHeight", &CarCamera::lookHeight)
        .field("smoothFollow", &CarCamera::smoothFollow)
        .field("followSpeed", &CarCamera::followSpeed)
        .field("turnSpeed", &CarCamera::turnSpeed)
        .field("collisionMargin", &CarCamera::collisionMargin)
        .field("pulledIn", &CarCamera::pulledIn)
        .op("Reset", &CarCamera::reset);
}

}  // namespace kits
