/*
 * Launches a body once at start and schedules its removal; the remaining fields are only carried
 * for others to read.
 */
#include "kits/weapons/projectile.h"

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

void Projectile::onStart() {
    // A zero `Speed` leaves whatever velocity the body already has instead of stopping it.
    if (Speed != 0.0f) {
        if (auto* body = object().getComponent<Rigidbody>()) body->setVelocity(transform().forward() * Speed);
    }
    if (Lifetime > 0.0f) scene().destroy(object(), Lifetime);
}

MECHDRIVE_CLASS(Projectile) {
    cls.field("Effect", &Projectile::Effect)
        .field("Owner", &Projectile::Owner)
        .field("Damage", &Projectile::Damage)
        .field("Speed", &Projectile::Speed)
        .field("Lifetime", &Projectile::Lifetime);
}

}  // namespace kits
