/*
 * Shows the burst at the round's own position and passes its damage on only to objects tagged
 * "Enemy".
 */
#include "combat/projectiles/bazooka_missile_mover.h"

#include "combat/damage/combat_rules.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

void BazookaMissileMover::resolve(const Collision& c) {
    Object& struck = *c.object;
    // A false result ends the hit before any effect or damage.
    if (!spend()) return;
    showEffect(transform().position(), 2.0f);
    if (!struck.compareTag("Enemy")) return;
    combat::reduceEnemyHealth(struck, damage);
}

MECHDRIVE_CLASS(BazookaMissileMover) { cls.base<RigidMover>(); }
