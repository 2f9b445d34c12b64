/*
 * Resolves a shot instantly with one ray from the muzzle. fire() picks the first hit that is not
 * the owner's, draws the tracer whether or not anything was struck, and on a hit records it,
 * spawns the impact and passes it to the shared hit rule.
 */
#include "kits/weapons/ray_weapon.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace kits {

using namespace platform;

RayWeapon::HitRule& RayWeapon::hitRule() {
    static HitRule rule;
    return rule;
}

void RayWeapon::fire() {
    const glm::vec3 from = muzzlePosition();
    const glm::vec3 dir = muzzleForward();
    Object* spared = Owner ? Owner.get() : &object().root();
    std::optional<RaycastHit> found;
    for (auto& hit : PhysicsWorld::of(scene()).raycastAll({from, dir}, Range, kAllLayers, QueryTriggers::Ignore)) {
        if (!hit.object) continue;
        // Taking the first hit left after this test relies on raycastAll() returning hits nearest
        // first.
        if (hit.object.get() == spared || hit.object->isChildOf(*spared)) continue;
        found = hit;
        break;
    }
    const glm::vec3 end = found ? found->point : from + dir * Range;
    if (Tracer) {
        const float length = glm::length(end - from);
        if (length > 1e-3f) {
            Object& t = scene().spawn(*Tracer, (from + end) * 0.5f, lookRotation(dir));
            glm::vec3 scale = t.transform().localScale();
            t.transform().setLocalScale({scale.x, scale.y, length});
            scene().destroy(t, TracerTime);
        }
    }
    if (!found) {
        // Cleared on a miss so that `lastHit` describes this shot and not an earlier one.
        lastHit = {};
        return;
    }
    lastHit = found->object;
    if (Impact) {
        // A hit may come with a normal too short to orient by; the impact then faces back along
        // the ray.
        const glm::vec3 n = glm::length(found->normal) > 1e-4f ? found->normal : -dir;
        scene().destroy(scene().spawn(*Impact, found->point, lookRotation(n)), ImpactTime);
    }
    if (auto& rule = hitRule()) rule(*this, *found);
}

MECHDRIVE_CLASS(RayWeapon) {
    cls.base<Weapon>()
        .field("Range", &RayWeapon::Range)
        .field("Damage", &RayWeapon::Damage)
        .field("Tracer", &RayWeapon::Tracer)
        .field("TracerTime", &RayWeapon::TracerTime)
        .field("Impact", &RayWeapon::Impact)
        .field("ImpactTime", &RayWeapon::ImpactTime)
        .field("lastHit", &RayWeapon::lastHit);
}

}  // namespace kits
