/*
 * Searches for a target at intervals and tells the plane only when the answer changes. onFrame
 * runs the countdown, pick does the search without changing anything, and locked remembers what
 * the plane was last told. A plane that is gone or inactive, or the disabling of this component,
 * ends the lock at once without waiting for the next search.
 */
#include "combat/projectiles/missile_lock.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "combat/damage/damage_manager.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "vehicles/plane_controller.h"

using namespace platform;

namespace {

bool isEnemy(const Object& o) {
    return o.compareTag("Enemy") || o.compareTag("Vehicle") || o.compareTag("tank") || o.compareTag("raptor");
}

// Both death flags must be clear as well as health above 0; traffic is never a target.
bool living(const DamageManager& d) { return !d.is_dead && !d.isdead && !d.is_traffic && d.HP > 0.0f; }

}  // namespace

Object* MissileLock::pick() const {
    const Transform& nose = transform();
    const glm::vec3 from = nose.position();
    const glm::vec3 ahead = nose.forward();
    const float cosLimit = std::cos(glm::radians(angle));
    Object* best = nullptr;
    // Starting at range makes the one distance test serve as both the range limit and the search
    // for the nearest. At equal distance the later one found wins.
    float bestDistance = range;
    for (DamageManager* d : scene().findAll<DamageManager>()) {
        Object& o = d->object();
        if (!o.activeInHierarchy() || !isEnemy(o) || !living(*d)) continue;
        const glm::vec3 to = o.transform().position() - from;
        const float distance = glm::length(to);
        // The lower bound keeps the division below away from a zero length.
        if (distance <= 1e-3f || distance > bestDistance) continue;
        // Both vectors have unit length, so the dot product is the cosine of the angle off the
        // nose, and it shrinks as the angle grows. With an angle of 20 the limit is about 0.94.
        if (glm::dot(to / distance, ahead) < cosLimit) continue;
        best = &o;
        bestDistance = distance;
    }
    return best;
}

void MissileLock::onFrame(const Frame& frame) {
    PlaneController* p = plane.get();
    if (!p || !p->isActiveAndEnabled()) {
        if (locked && p) p->UnSetEnemy();
        locked = {};
        return;
    }
    m_wait -= frame.dt;
    if (m_wait > 0.0f) return;
    m_wait = interval;
    Object* target = pick();
    // An unchanged target needs no call, with one exception: when nothing is found but the plane
    // still has a lookAtTarget, UnSetEnemy must still run to clear it.
    if (target == locked.get() && (target || !p->lookAtTarget)) return;
    if (target) p->SetEnemy(Ref<Object>(target));
    else p->UnSetEnemy();
    locked = Ref<Object>(target);
}

void MissileLock::onDisable() {
    if (PlaneController* p = plane.get(); p && locked) p->UnSetEnemy();
    locked = {};
}

MECHDRIVE_CLASS(MissileLock) {
    cls.field("plane", &MissileLock::plane)
        .field("range", &MissileLock::range)
        .field("angle", &MissileLock::angle)
        .field("interval", &MissileLock::interval)
        .field("locked", &MissileLock::locked);
}
