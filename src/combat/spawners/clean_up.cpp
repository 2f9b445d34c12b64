/*
 * Holds small spawner and blast behaviours that hide, count or remove their own object. Removal is
 * requested with a delay, so onFrame can run again in between; flags keep the one-time steps from
 * repeating. The behaviours are independent of each other and share no state.
 */
#include "combat/spawners/clean_up.h"

#include "combat/director/ai_contoller.h"
#include "kits/shooter/character_health.h"
#include "platform/platform.h"
#include "platform/render/components.h"

using namespace platform;

void DestroyBlastEnemies::onStart() { scene().destroy(object(), kLifetime); }

void DestroyBlastEnemies::Destroy() { scene().destroy(object()); }

void DestroyEnemySpawner::onFrame(const Frame&) {
    auto* health = object().getComponent<kits::CharacterHealth>();
    // Without a CharacterHealth the spawner is never removed here.
    if (!health || health->health > 0.0f) return;
    // The count is lowered once for the spawner, not once per frame while its
    // remains wait to go.
    if (!lowered && object().compareTag("EnemySpawn")) {
        // Set even when there is no manager, so a manager that appears later is not told of this
        // spawner.
        lowered = true;
        if (AIContoller::manager) AIContoller::manager->lowerHumans();
    }
    // Asks for the removal once, so the delay is not requested anew each frame.
    if (!scheduled) {
        scheduled = true;
        scene().destroy(object(), kDelay);
    }
}

void Spawner::onStart() {
    // Only the renderer is switched off; the object stays active and onFrame still runs.
    if (auto* r = object().getComponent<MeshRenderer>()) r->setEnabled(false);
}

void Spawner::onFrame(const Frame&) {
    if (!Objectman) return;
    if (static_cast<float>(scene().countWithTag(Objectman->tag())) >= enemyCount) return;
    // Counts frames, not seconds, and holds its value while enough objects carry the tag. With
    // timeSpawnMax at 0 it returns to 0 on every tenth counted frame.
    timeSpawn += 1.0f;
    const int top = timeSpawnMax > 0 ? timeSpawnMax : 10;
    if (timeSpawn >= static_cast<float>(top)) timeSpawn = 0.0f;
}

MECHDRIVE_CLASS(DestroyBlastEnemies) { cls.op("Destroy", &DestroyBlastEnemies::Destroy); }

MECHDRIVE_CLASS(DestroyEnemySpawner) {
    cls.field("lowered", &DestroyEnemySpawner::lowered).field("scheduled", &DestroyEnemySpawner::scheduled);
}

MECHDRIVE_CLASS(Spawner) {
    cls.field("Objectman", &Spawner::Objectman)
        .field("timeSpawn", &Spawner::timeSpawn)
        .field("timeSpawnMax", &Spawner::timeSpawnMax)
        .field("enemyCount", &Spawner::enemyCount)
        .field("radian", &Spawner::radian);
}

MECHDRIVE_CLASS(ObjectSpawner) {}
