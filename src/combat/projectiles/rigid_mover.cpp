/*
 * Carries a projectile from its launch to its single hit. onCollisionEnter hands a contact to the
 * derived class's resolve, which must call spend itself: nothing else sets m_resolved.
 */
#include "combat/projectiles/rigid_mover.h"

#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

void RigidMover::onStart() {
    if (Lifetime > 0) scene().destroy(object(), static_cast<float>(Lifetime));
    if (auto* body = object().getComponent<Rigidbody>()) body->addForce(transform().forward() * Speed, ForceMode::Impulse);
}

void RigidMover::onCollisionEnter(const Collision& c) {
    if (m_resolved || !c.object) return;
    resolve(c);
}

// Derived classes call this before dealing damage and stop on false, so one projectile cannot be
// used up twice.
bool RigidMover::spend() {
    if (m_resolved) return false;
    m_resolved = true;
    scene().destroy(object());
    return true;
}

void RigidMover::showEffect(const glm::vec3& at, float seconds) {
    // The effect is an object of its own, so it outlasts the projectile by the given seconds.
    if (collisionEffect) scene().destroy(scene().spawn(*collisionEffect, at, transform().rotation()), seconds);
}

MECHDRIVE_CLASS(RigidMover) {
    cls.field("Lifetime", &RigidMover::Lifetime)
        .field("Speed", &RigidMover::Speed)
        .field("damage", &RigidMover::damage)
        .field("collisionEffect", &RigidMover::collisionEffect);
}
