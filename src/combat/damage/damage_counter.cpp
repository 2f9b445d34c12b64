/*
 * Gives each collider entering the trigger an area hit that makes civilians react, and shuts out
 * receivers after the first receiver hit, direct or on a parent.
 */
#include "combat/damage/damage_counter.h"

#include "combat/damage/area_hit.h"
#include "platform/platform.h"

using namespace platform;

void DamageCounter::onTriggerEnter(Collider& other) {
    const auto r = combat::areaHit(other, {.reactCivilians = true, .receiversAllowed = !once});
    if (r == combat::AreaHitResult::Receiver || r == combat::AreaHitResult::ParentReceiver) once = true;
}

void DamageCounter::onDisable() { once = false; }

MECHDRIVE_CLASS(DamageCounter) { cls.field("once", &DamageCounter::once); }
