/*
 * Runs the area sweep on each trigger entry but schedules its own removal once.
 */
#include "combat/damage/my_damage.h"

#include "combat/damage/area_hit.h"
#include "platform/platform.h"

using namespace platform;

void MyDamage::onTriggerEnter(Collider&) {
    // This handle shows whether the blast outlived the sweep before m_fading is read.
    Ref<MyDamage> self(this);
    combat::areaSweep(scene(), transform().position(), combat::kBlastRadius, {.killWrapped = true});
    if (!self || m_fading) return;
    m_fading = true;
    scene().destroy(object(), 1.0f);
}

MECHDRIVE_CLASS(MyDamage) {}
