/*
 * Stateless helpers for the flyers: a ray probe that skips the flyer's own colliders, arithmetic
 * on angles and steps, and guards that turn unusable numbers into harmless ones before they reach
 * a body.
 */
#include "vehicles/flight_math.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace flight {

using namespace platform;

std::optional<RaycastHit> probe(Scene& scene, const Object& self, const glm::vec3& from, const glm::vec3& direction,
                                float distance, uint32_t layerMask) {
    // Written as a negated comparison so that a NaN distance is turned away along with zero and
    // negative ones.
    if (!(distance > 0.0f) || !finite(from) || !finite(direction)) return std::nullopt;
    const Rigidbody* own = self.getComponent<Rigidbody>();
    for (const RaycastHit& hit :
         PhysicsWorld::of(scene).raycastAll({from, direction}, distance, layerMask, QueryTriggers::Ignore)) {
        const Object* other = hit.object.get();
        if (!other) continue;
        // Own colliders are recognised by their body here and by the object tree below, which also
        // covers a flyer without a Rigidbody.
        if (own && hit.rigidbody && hit.rigidbody.get() == own) continue;
        if (other == &self || other->isChildOf(self)) continue;
        return hit;
    }
    return std::nullopt;
}

// 350 reads -10 and 200 stays 200. The sign of the argument is dropped first, so -30 reads 30;
// pass angles of 0 to 360.
float clampAngle(float angle) {
    float a = std::fabs(angle);
    if (a > 270.0f) a -= 360.0f;
    return a;
}

float moveToward(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// From 350 to 10 the difference of -340 becomes 20, so half way gives 360. The result is not
// wrapped back into 0 to 360.
float lerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * unit(t);
}

// Positive infinity reads 1, while negative infinity and NaN read 0.
float unit(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : (t > 0.0f ? 1.0f : 0.0f); }

float axis(float value) { return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f; }

float safeStep(float dt) { return std::isfinite(dt) && dt > 0.0f ? std::min(dt, Time::kMaximumDelta) : 0.0f; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace flight
