#include "level/super_sonic_mode.h"

#include "combat/damage/combat_rules.h"
#include "combat/damage/damage_manager.h"
#include "kits/shooter/character_health.h"
#include "platform/physics/physics.h"

using namespace platform;

void SuperSonicMode::onStart() { scene().destroy(object(), kLife); }

// Removal waits for the end of the frame, so more contacts can arrive in
// the same step: the first hit spends the blast and the rest are ignored.
void SuperSonicMode::onTriggerEnter(Collider& other) {
    if (spent) return;
    Object& struck = other.object();
    if (!(struck.compareTag("Enemy") || struck.compareTag("Vehicle") || struck.compareTag("Human") ||
          struck.compareTag("raptor") || struck.compareTag("tank")))
        return;
    if (auto* receiver = struck.getComponentInParent<DamageManager>()) {
        spent = true;
        receiver->ApplyDamage({kHit, {}});
        scene().destroy(object());
        return;
    }
    if (auto* health = struck.getComponent<kits::CharacterHealth>()) {
        spent = true;
        health->Deal(static_cast<float>(kHit));
        scene().destroy(object());
        return;
    }
    combat::callOn(struck, "DestroyCivilian");
}

MECHDRIVE_CLASS(SuperSonicMode) { cls.field("spent", &SuperSonicMode::spent); }
