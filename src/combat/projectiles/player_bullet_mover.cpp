/*
 * Sets the removal timer before the push, so a round without a Rigidbody gets no impulse but still
 * goes.
 */
#include "combat/projectiles/player_bullet_mover.h"

#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

void PlayerBulletMover::onStart() {
    scene().destroy(object(), 1.0f);
    if (auto* body = object().getComponent<Rigidbody>()) body->addForce(transform().forward() * Speed, ForceMode::Impulse);
}

MECHDRIVE_CLASS(PlayerBulletMover) { cls.field("Speed", &PlayerBulletMover::Speed); }
