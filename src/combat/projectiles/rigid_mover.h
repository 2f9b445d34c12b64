#pragma once

#include "platform/component.h"

namespace platform {
struct Template;
struct Collision;
}  // namespace platform

// What the simple projectiles share: pushed once along their forward axis
// at start, gone after `Lifetime` seconds (0: no limit) or after their first contact,
// whichever comes first. A second contact in the frame of the first (before
// the removal) is ignored: a projectile deals its damage once.
class RigidMover : public platform::Behaviour {
public:
    int Lifetime = 5;
    float Speed = 80.0f;
    float damage = 10.0f;
    const platform::Template* collisionEffect = nullptr;

    bool resolved() const { return m_resolved; }

protected:
    void onStart() override;
    void onCollisionEnter(const platform::Collision& c) override;
    // The mover's own rule on its first contact.
    virtual void resolve(const platform::Collision& c) = 0;
    // Marks the projectile spent and removes it; false when it already was.
    bool spend();
    void showEffect(const glm::vec3& at, float seconds);

private:
    bool m_resolved = false;
};
