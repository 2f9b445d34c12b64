/*
 * Stores each object's pose relative to its parent and derives the world pose from the chain above
 * it. Setters given world values convert them into the parent's space, store the local result and
 * mark the subtree stale; reads of world rotation, scale or matrices go through refresh(), which
 * recomputes only what is stale. Those const reads write the cache and a counter shared by all
 * transforms without locking, so they must not run on several threads at once.
 */
#include "platform/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/object.h"

namespace platform {

glm::quat quatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    // At 0.9999 the pitch is about 89.2 degrees. Closer to vertical the cosine of x nears zero,
    // and both atan2 calls would work on almost nothing but rounding noise.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        // fmod keeps the sign, so -90 becomes 270. The next line sends values a hair under 360,
        // such as a tiny negative angle after wrapping, to 0.
        if (w < 0) w += 360.0f;
        if (w >= 360.0f - 1e-4f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat lookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forwardIn);
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along the up axis: any right will do, keep it stable.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    }
    // Up cross forward gives right: +Y cross +Z is +X. With f and r perpendicular unit vectors,
    // the second cross product needs no normalizing.
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::parent() const {
    Object* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    // Read from the right for a point: scale first, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    m = glm::scale(m, m_localScale);
    return m;
}

void Transform::touched() {
    // Stopping here lets a run of setters walk the subtree just once until this pose is read
    // again.
    if (m_stale) return;
    m_stale = true;
    for (size_t i = 0; i < m_owner.childCount(); ++i) m_owner.child(i)->transform().touched();
}

void Transform::refresh() const {
    if (!m_stale) return;
    if (const Transform* p = parent()) {
        // The parent must be current before its fields are used. The recursion climbs until it
        // meets a fresh transform or the root.
        p->refresh();
        m_world = p->m_world * localMatrix();
        m_worldRotation = glm::normalize(p->m_worldRotation * m_localRotation);
        // Multiplied per axis, so this is only approximate when a rotated child sits under an
        // unevenly scaled parent; m_world holds the exact result, shear included.
        m_worldScale = p->m_worldScale * m_localScale;
    } else {
        m_world = localMatrix();
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_stale = false;
    // One counter for every transform, so a version is never reused.
    static uint64_t nextVersion = 0;
    // Counting starts at 1, so 0 never stands for a computed pose.
    m_worldVersion = ++nextVersion;
}

glm::mat4 Transform::localToWorld() const {
    refresh();
    return m_world;
}

// Needs an invertible matrix: a zero scale on any axis, here or above, leaves no inverse.
// setPosition() relies on this through its parent.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const {
    refresh();
    return m_worldRotation;
}

glm::vec3 Transform::lossyScale() const {
    refresh();
    return m_worldScale;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
    touched();
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    m_localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
    touched();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(const glm::vec3& delta, Space space) {
    // transformDirection() rotates without scaling, so a Self delta is a world-space distance
    // along the object's own axes.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = quatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the other
        // branch, about the world's.
        m_localRotation = glm::normalize(m_localRotation * q);
        touched();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-9f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        m_localRotation = glm::normalize(m_localRotation * q);
        touched();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned, then added back: at (1, 0, 0), 90 degrees about +Y
    // around the origin leads to (0, 0, -1).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldTarget - position();
    // Keeps the current rotation when the target is at this position; lookRotation() would return
    // the identity.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
// Uses the rotation alone, so length is kept, whereas transformPoint() also applies scale and
// translation.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

}  // namespace platform
