/*
 * Sweeps a ray over the stretch a bullet is about to cover each frame and only then moves it, so a
 * fast bullet does not jump over a thin collider. Ray hits and physics contacts both end in
 * strike(), where `spent` lets the first through and drops the rest.
 */
#include "kits/shooter/shooter_bullet.h"

#include "platform/frame.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

ShooterBullet::HitRule& ShooterBullet::hitRule() {
    static HitRule rule;
    return rule;
}

void ShooterBullet::onStart() {
    if (lifetime > 0.0f) scene().destroy(object(), lifetime);
}

bool ShooterBullet::spares(const Object& o) const {
    if (&o == &object() || o.isChildOf(object())) return true;
    return Owner && (&o == Owner.get() || o.isChildOf(*Owner));
}

void ShooterBullet::onFrame(const Frame& frame) {
    if (spent) return;
    // At the default 80 m/s a 0.02 s frame gives a 1.6 m cast, the same length the bullet moves
    // when nothing stops it.
    const float step = speed * frame.dt;
    const glm::vec3 from = transform().position();
    const glm::vec3 dir = transform().forward();
    for (auto& hit : PhysicsWorld::of(scene()).raycastAll({from, dir}, step, kAllLayers, QueryTriggers::Ignore)) {
        if (!hit.object || spares(*hit.object)) continue;
        transform().setPosition(hit.point);
        strike(*hit.object, Hit::Ray);
        return;
    }
    transform().setPosition(from + dir * step);
}

void ShooterBullet::onCollisionEnter(const Collision& c) {
    if (c.object && !spares(*c.object)) strike(*c.object, Hit::Contact);
}

void ShooterBullet::onTriggerEnter(Collider&) {}

void ShooterBullet::strike(Object& struck, Hit kind) {
    if (spent) return;
    spent = true;
    // The rule may destroy the bullet itself, so this handle is checked before the object is
    // touched again.
    Ref<ShooterBullet> self(this);
    if (auto& rule = hitRule()) rule(*this, struck, kind);
    if (self) scene().destroy(object());
}

MECHDRIVE_CLASS(ShooterBullet) {
    cls.field("speed", &ShooterBullet::speed)
        .field("lifetime", &ShooterBullet::lifetime)
        .field("is_robot_bullet", &ShooterBullet::is_robot_bullet)
        .field("Owner", &ShooterBullet::Owner)
        .field("spent", &ShooterBullet::spent);
}

}  // namespace kits
