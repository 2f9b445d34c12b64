#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

class Object;

// Self takes a delta or turn along the object's own axes, World along the world's.
enum class Space { Self, World };

// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then
// X, then Y, the way designers of this kind of game think about yaw/pitch/roll.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);  // each angle in [0, 360)
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

class Transform {
public:
    explicit Transform(Object& owner) : m_owner(owner) {}

    Object& object() const { return m_owner; }
    // Null at the root of a hierarchy, where local and world values coincide.
    Transform* parent() const;

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const glm::vec3& p) {
        m_localPosition = p;
        touched();
    }
    void setLocalRotation(const glm::quat& q) {
        m_localRotation = glm::normalize(q);
        touched();
    }
    void setLocalScale(const glm::vec3& s) {
        m_localScale = s;
        touched();
    }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        m_localRotation = quatFromEuler(degrees);
        touched();
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // Both setters look only at the parent's pose, so neither disturbs what the other stored.
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
        setPosition(p);
        setRotation(q);
    }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void lookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0}) { lookAt(target.position(), worldUp); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    // The world pose is worked out once and kept until this transform or one
    // above it changes (or the object moves to another parent), which marks
    // it and everything under it. A marked transform's children are marked
    // too, so one that is not marked has nothing stale above it.
    void touched();
    // Changes whenever the world pose is worked out anew, so a component can
    // keep something derived from it (a bounding sphere) until it moves.
    uint64_t worldVersion() const {
        refresh();
        return m_worldVersion;
    }

private:
    // The kept world matrix, rotation and scale, brought up to date.
    void refresh() const;

    Object& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable bool m_stale = true;
    mutable glm::mat4 m_world{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_worldScale{1.0f};
    mutable uint64_t m_worldVersion = 0;
};

}  // namespace platform
