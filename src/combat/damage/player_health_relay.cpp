/*
 * Hooks the kits' health components found on its own object at start and turns the hits they
 * report into losses handed to combat::hurtPlayer. The two static functions work out the amounts.
 * The Player tag is tested at the moment of the hit, so a form retagged later is judged by its
 * current tag.
 */
#include "combat/damage/player_health_relay.h"

#include "combat/damage/combat_rules.h"
#include "combat/damage/combat_tuning.h"
#include "kits/ai_shooter/ai_shooter_health.h"
#include "kits/shooter/character_health.h"
#include "platform/platform.h"
#include "progress/game_modes.h"

using namespace platform;

float PlayerHealthRelay::shooterHitLoss(float lost) {
    if (progress::zombieMode()) return lost;
    return combat::playerLoss(CombatTuning::get().robotHealth, 0.0f);
}

float PlayerHealthRelay::aiShooterHitLoss() {
    const auto level = combat::modeLevel();
    // With level index 3 and 0.75 per level the loss is (3 + 1) × 0.75 = 3; without a level it is
    // 0.
    return level ? static_cast<float>(*level + 1) * CombatTuning::get().aiShooterPerLevel : 0.0f;
}

void PlayerHealthRelay::onStart() {
    // The callbacks hold a handle, not a reference, and test it before use in case the object is
    // gone.
    Ref<Object> form(&object());
    if (auto* health = object().getComponent<kits::CharacterHealth>()) {
        health->onDamaged.add(*this, [form](float lost) {
            if (form && form->compareTag("Player")) combat::hurtPlayer(shooterHitLoss(lost));
        });
    }
    if (auto* ai = object().getComponent<kits::AIShooterHealth>()) {
        Ref<kits::AIShooterHealth> held(ai);
        ai->onHit = [form, held](float) {
            if (!form || !form->compareTag("Player")) return;
            // Refilled before the player is charged, so repeated hits do not run this health down.
            if (held) held->health = held->maxHealth;
            combat::hurtPlayer(aiShooterHitLoss());
        };
    }
}

MECHDRIVE_CLASS(PlayerHealthRelay) {}
