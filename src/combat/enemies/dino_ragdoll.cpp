/*
 * Schedules the burst and the object's removal together at start; kNovaDelay must stay below
 * kLifetime or the burst would never show.
 */
#include "combat/enemies/dino_ragdoll.h"

using namespace platform;

void Dino_Ragdoll::onStart() {
    invoke("PlayNova", kNovaDelay);
    scene().destroy(object(), kLifetime);
}

void Dino_Ragdoll::PlayNova() {
    if (NovaEffect) NovaEffect->setActive(true);
}

MECHDRIVE_CLASS(Dino_Ragdoll) {
    cls.field("NovaEffect", &Dino_Ragdoll::NovaEffect).op("PlayNova", &Dino_Ragdoll::PlayNova);
}
