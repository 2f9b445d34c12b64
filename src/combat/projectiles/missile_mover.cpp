/*
 * Settles a missile's first contact. The tag is read from the struck rigidbody's object when there
 * is one, so a hit on a child collider counts for the whole body. Other tags get only the effect.
 */
#include "combat/projectiles/missile_mover.h"

#include "combat/damage/combat_rules.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

void MissileMover::resolve(const Collision& c) {
    Object& struck = c.rigidbody ? c.rigidbody->object() : *c.object;
    const glm::vec3 at = c.point;
    if (!spend()) return;
    if (struck.compareTag("Enemy") || struck.compareTag("EnemyHeli")) {
        combat::reduceEnemyHealth(struck, damage);
    } else if (struck.compareTag("Player")) {
        combat::hurtPlayer(damage);
    }
    showEffect(at, 2.0f);
}

MECHDRIVE_CLASS(MissileMover) { cls.base<RigidMover>(); }
