/*
 * Keeps a Rigidbody component and its Bullet body in step. Settings are plain public fields,
 * compared by applySettings() with the values last applied. Calls that change motion get the body
 * through liveBody(), which brings pending edits in first, and then copy Bullet's velocities back
 * into both the public fields and their synced copies. The const readers use bulletBody() instead,
 * which never flushes and so shows the state as it stands. Forces and torques do nothing to a
 * kinematic body or one marked as fallen out.
 */
#include <cstdio>

#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/object.h"
#include "platform/physics/internal.h"
#include "platform/registry.h"

namespace platform {

using namespace physics_detail;

namespace {
// True means the value was refused and the caller must return without touching any state.
bool reject(const Rigidbody& rb, const char* what, const glm::vec3& v) {
    if (finite(v)) return false;
    Log::error(describe(rb) + ": " + what + " is not a number; ignored");
    return true;
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (m_world) m_world->removeBody(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::of(scene()).addBody(*this); }

void Rigidbody::onDisable() {
    if (m_world) m_world->removeBody(*this);
}

// Finds which settings changed and returns the strongest action needed: None, Configure or
// Rebuild. A bad value is replaced by the last applied one, so the error is logged once and not on
// each call: a mass of -5 over an applied 2 goes back to 2 and compares equal next time.
Rigidbody::Change Rigidbody::applySettings() {
    Change change = Change::None;
    auto configure = [&change] {
        if (change == Change::None) change = Change::Configure;
    };
    // Mass is not looked at while the body is kinematic. A mass of 0 set then is refused only on
    // the first call after isKinematic is cleared, because it still differs from the applied
    // value.
    if (mass != m_appliedMass && !isKinematic) {
        // Both tests sit inside the negation so that NaN, which also differs from any applied
        // value, lands in the error branch.
        if (!(std::isfinite(mass) && mass > 0.0f)) {
            Log::error(describe(*this) + ": mass must be above 0 on a dynamic body, got " + text::floatDefault(mass) + "; kept " +
                       text::floatDefault(m_appliedMass));
            mass = m_appliedMass;
        } else {
            m_appliedMass = mass;
            configure();
        }
    }
    if (drag != m_appliedDrag) {
        if (!(std::isfinite(drag) && drag >= 0.0f)) {
            Log::error(describe(*this) + ": drag must be 0 or more, got " + text::floatDefault(drag) + "; kept " + text::floatDefault(m_appliedDrag));
            drag = m_appliedDrag;
        } else {
            m_appliedDrag = drag;
            configure();
        }
    }
    if (angularDrag != m_appliedAngularDrag) {
        if (!(std::isfinite(angularDrag) && angularDrag >= 0.0f)) {
            Log::error(describe(*this) + ": angular drag must be 0 or more, got " + text::floatDefault(angularDrag) + "; kept " +
                       text::floatDefault(m_appliedAngularDrag));
            angularDrag = m_appliedAngularDrag;
        } else {
            m_appliedAngularDrag = angularDrag;
            configure();
        }
    }
    if (useGravity != m_appliedGravity) {
        m_appliedGravity = useGravity;
        configure();
    }
    if (constraints != m_appliedConstraints) {
        if (constraints & ~FreezeAll) {
            Log::error(describe(*this) + ": constraints " + std::to_string(constraints) + " has unknown bits; they are dropped");
            constraints &= FreezeAll;
        }
        m_appliedConstraints = constraints;
        configure();
    }
    if (isKinematic != m_appliedKinematic) {
        m_appliedKinematic = isKinematic;
        // Assigned outright because a rebuild outranks any Configure noted above.
        change = Change::Rebuild;
    }
    return change;
}

// Returns the body ready to be changed, or null when there is no world or the actor is not in it.
// Changes to the actor are flushed first, then syncBodyIn() brings in this component's own edits,
// so a force acts on current state. It relies on m_actor being set whenever m_world is.
btRigidBody* Rigidbody::liveBody() {
    if (!m_world) return nullptr;
    if (m_actor->dirty || !m_actor->inWorld) m_world->flush();
    if (!m_actor->inWorld) return nullptr;
    m_world->m_impl->syncBodyIn(*this);
    return m_actor->inWorld ? m_actor->body.get() : nullptr;
}

btRigidBody* Rigidbody::bulletBody() const { return (m_actor && m_actor->inWorld) ? m_actor->body.get() : nullptr; }

// The field must be written before liveBody() is called, since no Bullet setter is used here and
// the sync inside liveBody() is what carries the value over. Without a live body the value simply
// stays in the field.
void Rigidbody::setVelocity(const glm::vec3& v) {
    if (reject(*this, "velocity", v)) return;
    velocity = v;
    if (btRigidBody* b = liveBody(); b && !m_appliedKinematic) {
        // Reads back what Bullet really holds, and sets the field and its synced copy together so
        // that they do not differ as if someone had edited the field.
        velocity = m_syncedVelocity = toGlm(b->getLinearVelocity());
    }
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (reject(*this, "angular velocity", w)) return;
    angularVelocity = w;
    if (btRigidBody* b = liveBody(); b && !m_appliedKinematic) {
        angularVelocity = m_syncedAngular = toGlm(b->getAngularVelocity());
    }
}

// The vector's meaning depends on the mode. For mass 2 and a vector of length 10, Force
// accelerates by 5 and Acceleration by 10 during the next step, while Impulse adds 5 to the
// velocity at once and VelocityChange adds 10.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (reject(*this, "force", force)) return;
    btRigidBody* b = liveBody();
    if (!b || m_appliedKinematic || m_fellOut) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * m_appliedMass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        // setLinearVelocity() does not apply the linear factor, so it is multiplied in here to
        // keep frozen axes still.
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    // A sleeping body is not integrated, so without this the force would have no effect.
    b->activate(true);
    velocity = m_syncedVelocity = toGlm(b->getLinearVelocity());
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (reject(*this, "force", force) || reject(*this, "force position", position)) return;
    btRigidBody* b = liveBody();
    if (!b || m_appliedKinematic || m_fellOut) return;
    // Bullet wants the offset from the centre of mass along world axes. This offset is what turns
    // part of the push into spin.
    const btVector3 rel = toBt(position) - b->getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * m_appliedMass, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        // Scaling by mass cancels Bullet's division: for mass 4 and a change of 2, the impulse of
        // 8 gives 8 / 4 = 2, and the offset still adds spin.
        case ForceMode::VelocityChange: b->applyImpulse(f * m_appliedMass, rel); break;
    }
    b->activate(true);
    velocity = m_syncedVelocity = toGlm(b->getLinearVelocity());
    angularVelocity = m_syncedAngular = toGlm(b->getAngularVelocity());
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (reject(*this, "torque", torque)) return;
    btRigidBody* b = liveBody();
    if (!b || m_appliedKinematic || m_fellOut) return;
    const btVector3 t = toBt(torque);
    // The world inertia, built from the local one so frozen axes do not divide by zero.
    const btMatrix3x3& basis = b->getWorldTransform().getBasis();
    const btVector3 local = b->getLocalInertia();
    // Rotates the diagonal local inertia into world axes as R * I * transpose(R). Multiplying an
    // angular acceleration by it gives the torque needed: with no rotation and inertia (2, 4, 4),
    // an acceleration of (1, 0, 0) needs a torque of (2, 0, 0).
    const btMatrix3x3 inertia = basis.scaled(local) * basis.transpose();
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(inertia * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
    angularVelocity = m_syncedAngular = toGlm(b->getAngularVelocity());
}

// Pushes the body away from the centre, through its centre of mass, so it gains no spin. A radius
// of 0 means no limit and no falloff, and a negative force pulls inwards.
void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || radius < 0.0f || !std::isfinite(upwardsModifier) ||
        !finite(center)) {
        Log::error(describe(*this) + ": explosion needs a finite force and centre and a radius of 0 or more; ignored");
        return;
    }
    btRigidBody* b = liveBody();
    if (!b || m_appliedKinematic || m_fellOut) return;
    const glm::vec3 com = toGlm(b->getCenterOfMassPosition());
    const float distance = glm::length(com - center);
    if (radius > 0.0f && distance > radius) return;
    // Falls linearly to 0 at the edge: at distance 4 with radius 10 the factor is 0.6. The
    // distance is taken from the real centre, not the lowered one used for the direction.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Seen from a point below the blast, bodies beside it are pushed up as well as out.
    glm::vec3 dir = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(dir);
    // With the body right on the lowered centre there is no direction to normalise, so it is
    // pushed straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(dir * (force * falloff), mode);
}

// Moves the transform, not the Bullet body, so position() can still give the old place until the
// two are synced.
void Rigidbody::movePosition(const glm::vec3& p) {
    if (reject(*this, "position", p)) return;
    transform().setPosition(p);
}

void Rigidbody::moveRotation(const glm::quat& q) {
    if (!finite(q)) {
        Log::error(describe(*this) + ": rotation is not a number; ignored");
        return;
    }
    transform().setRotation(q);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* b = bulletBody();
    return b && !m_appliedKinematic && !b->isActive();
}

// The velocities are cleared in Bullet and in the fields alike, so that no leftover field value
// can set the body moving again. The state is forced because setActivationState() leaves some
// states unchanged.
void Rigidbody::sleep() {
    btRigidBody* b = liveBody();
    if (!b || m_appliedKinematic) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(ISLAND_SLEEPING);
    velocity = m_syncedVelocity = glm::vec3(0.0f);
    angularVelocity = m_syncedAngular = glm::vec3(0.0f);
}

void Rigidbody::wakeUp() {
    btRigidBody* b = liveBody();
    if (!b || m_appliedKinematic || m_fellOut) return;
    b->forceActivationState(ACTIVE_TAG);
    // Also resets the deactivation timer, so the body does not drop back to sleep on time it had
    // already built up.
    b->activate(true);
}

glm::vec3 Rigidbody::position() const {
    if (const btRigidBody* b = bulletBody()) return toGlm(b->getWorldTransform().getOrigin());
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (const btRigidBody* b = bulletBody()) return toGlm(b->getWorldTransform().getRotation());
    return transform().rotation();
}

// Adds the spin's share to the linear velocity: moving at (1, 0, 0) and turning at (0, 0, 2), a
// point (0, 1, 0) from the centre of mass moves at (-1, 0, 0). Gives zero when no body is in the
// world.
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& p) const {
    const btRigidBody* b = bulletBody();
    if (!b) return glm::vec3(0.0f);
    return toGlm(b->getVelocityInLocalPoint(toBt(p) - b->getCenterOfMassPosition()));
}

// Fields are bound directly to the members, so a value written through them is not checked until
// applySettings() next runs.
MECHDRIVE_CLASS(Rigidbody) {
    cls.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity)
        .op("AddForce", [](Rigidbody& r, glm::vec3 force) { r.addForce(force); })
        .op("AddImpulse", [](Rigidbody& r, glm::vec3 impulse) { r.addForce(impulse, ForceMode::Impulse); })
        .op("AddTorque", [](Rigidbody& r, glm::vec3 torque) { r.addTorque(torque); })
        .op("AddExplosionForce",
            [](Rigidbody& r, float force, glm::vec3 center, float radius, float upwards) {
                // The mode is fixed to Impulse, so one call changes the velocity at once instead
                // of adding a force for a single step.
                r.addExplosionForce(force, center, radius, upwards, ForceMode::Impulse);
            })
        .op("Sleep", &Rigidbody::sleep)
        .op("WakeUp", &Rigidbody::wakeUp)
        .op("IsSleeping", &Rigidbody::isSleeping);
}

}  // namespace platform
