/*
 * Applies damage and revival to a character and passes the outcome to its motor and listeners.
 * Deal lowers health and, at zero, marks the motor not alive before raising onDied; revive
 * restores both and raises onRevived last.
 */
#include "kits/shooter/character_health.h"

#include <algorithm>
#include <cmath>

#include "kits/shooter/character_motor.h"
#include "platform/animation/animator.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

void CharacterHealth::onAwake() { health = std::clamp(health, 0.0f, maxHealth); }

void CharacterHealth::Deal(float damage) {
    // Rejecting non-finite damage keeps NaN out of health, as clamp would let it through.
    if (!takesDamage || isDead() || !std::isfinite(damage)) return;
    const float before = health;
    health = std::clamp(health - damage * damageMultiplier, 0.0f, maxHealth);
    // Reports the loss after clamping: 30 damage at 10 health raises 10. A negative amount heals
    // up to maxHealth and raises nothing.
    if (health < before) onDamaged.raise(before - health);
    if (isDead()) {
        if (auto* motor = object().getComponentInParent<CharacterMotor>()) motor->isAlive = false;
        onDied.raise();
    }
}

void CharacterHealth::revive() {
    health = maxHealth;
    CharacterMotor* motor = object().getComponentInParent<CharacterMotor>();
    if (motor) motor->isAlive = true;
    // The animator is searched from the motor's object, as this component may sit on a child of
    // it.
    Object& body = motor ? motor->object() : object();
    if (auto* pose = body.getComponentInChildren<Animator>(true); pose && !deadPose.empty())
        pose->setBool(deadPose, false);
    onRevived.raise();
}

MECHDRIVE_CLASS(CharacterHealth) {
    cls.field("maxHealth", &CharacterHealth::maxHealth)
        .field("health", &CharacterHealth::health)
        .field("damageMultiplier", &CharacterHealth::damageMultiplier)
        .field("takesDamage", &CharacterHealth::takesDamage)
        .field("deadPose", &CharacterHealth::deadPose)
        .op("IsDead", &CharacterHealth::isDead)
        .op("Deal", &CharacterHealth::Deal)
        .op("Revive", &CharacterHealth::revive);
}

}  // namespace kits
