/*
 * Applies an area effect to one collider, or to everything a sphere overlaps. The sweep gathers
 * the colliders first, then passes each to the single-hit function, whose flags decide which
 * reactions are permitted. The result of each hit feeds back into the sweep: it raises the
 * receiver count and can narrow the flags for the colliders that follow.
 */
#include "combat/damage/area_hit.h"

#include "combat/damage/combat_rules.h"
#include "combat/damage/damage_manager.h"
#include "combat/enemies/enemy_controller_wrap.h"
#include "combat/traffic/npc_handler.h"
#include "kits/shooter/character_health.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

namespace combat {

namespace {

bool isHurtable(const Object& o) {
    return o.compareTag("Enemy") || o.compareTag("Vehicle") || o.compareTag("Human") || o.compareTag("raptor") ||
           o.compareTag("tank");
}

}  // namespace

AreaHitResult areaHit(Collider& c, const AreaHit& how) {
    // Tested again before each use, since an earlier reaction may leave it empty. The first three
    // reactions do not end the call, so a target can take one of them and the ordinary damage too,
    // and the result does not report them.
    Ref<Object> struck(&c.object());
    if (how.killWrapped && struck) {
        if (auto* wrap = struck->getComponent<EnemyControllerWrap>()) wrap->Damage(kWrappedKill);
    }
    if (how.killRaptors && struck && struck->compareTag("raptor")) {
        if (auto* raptor = struck->getComponent<DamageManager>()) raptor->KillMe();
    }
    if (how.reactCivilians && struck) {
        if (auto* civilian = struck->getComponent<NpcHandler>(); civilian && civilian->enabled()) civilian->React();
    }
    if (!struck) return AreaHitResult::None;
    if (isHurtable(*struck)) {
        if (!how.taggedAllowed) return AreaHitResult::None;
        if (auto* own = struck->getComponent<DamageManager>()) {
            if (!how.receiversAllowed) return AreaHitResult::None;
            own->ApplyDamage({kAreaHit, {}});
            return AreaHitResult::Receiver;
        }
        if (auto* health = struck->getComponent<kits::CharacterHealth>()) {
            health->Deal(static_cast<float>(kAreaHit));
            return AreaHitResult::Other;
        }
        if (callOn(*struck, "DestroyCivilian")) return AreaHitResult::Other;
        // The search starts at the parent because the object's own DamageManager was already ruled
        // out above.
        if (Object* up = struck->parent()) {
            if (auto* parent = up->getComponentInParent<DamageManager>()) {
                if (!how.receiversAllowed) return AreaHitResult::None;
                parent->ApplyDamage({kAreaHit, {}});
                return AreaHitResult::ParentReceiver;
            }
        }
        return AreaHitResult::None;
    }
    // This tag is not in isHurtable, so taggedAllowed does not hold it back.
    if (struck->compareTag("Zombie")) {
        reduceEnemyHealth(*struck, kZombieAreaHit);
        return AreaHitResult::Other;
    }
    return AreaHitResult::None;
}

int areaSweep(Scene& scene, const glm::vec3& center, float radius, const AreaHit& how) {
    std::vector<Ref<Collider>> found;
    for (Collider* c : PhysicsWorld::of(scene).overlapSphere(center, radius)) found.emplace_back(c);
    int receivers = 0;
    bool parentHit = false;
    for (auto& ref : found) {
        Collider* c = ref.get();
        // An earlier hit in this loop may have destroyed a later collider's object.
        if (!c || c->object().destroying()) continue;
        Log::info("Other: " + c->object().tag());
        AreaHit step = how;
        // After one hit through a parent, later tagged targets are refused, whatever their parent.
        // Three child colliders of one vehicle thus damage it once and return 1, not 3.
        if (parentHit) step.taggedAllowed = false;
        const AreaHitResult r = areaHit(*c, step);
        if (r == AreaHitResult::Receiver || r == AreaHitResult::ParentReceiver) ++receivers;
        if (r == AreaHitResult::ParentReceiver) parentHit = true;
    }
    return receivers;
}

}  // namespace combat
