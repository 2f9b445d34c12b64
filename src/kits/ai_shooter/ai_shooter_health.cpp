/*
 * Lowers hit points and reports what is left. The amount comes in directly or inside a message
 * value, and both routes end in the same subtraction.
 */
#include "kits/ai_shooter/ai_shooter_health.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace kits {

void AIShooterHealth::takeDamage(float amount) {
    // A dead character takes no further hits and makes no more calls: health 10 hit by 25 reports
    // -15, and the next hit is dropped.
    if (!takesDamage || isDead()) return;
    health -= amount;
    if (onHit) onHit(health);
}

void AIShooterHealth::applyDamage(const platform::Value& record) {
    float amount = 0.0f;
    // A plain number is itself the amount; anything else is looked up as a registered record.
    if (record.toFloat(amount)) {
        takeDamage(amount);
        return;
    }
    const platform::RecordInfo* info = platform::Registry::global().recordOf(record);
    const platform::RecordFieldInfo* field = info ? info->field("Damage") : nullptr;
    const std::any* held = record.asAny();
    if (!field || !held || !field->get(*held).toFloat(amount)) {
        platform::Log::warning("AIShooterHealth: a hit with no damage amount is ignored");
        return;
    }
    takeDamage(amount);
}

MECHDRIVE_CLASS_NAMED(AIShooterHealth, "AIShooterHealth") {
    cls.field("maxHealth", &AIShooterHealth::maxHealth)
        .field("health", &AIShooterHealth::health)
        .field("takesDamage", &AIShooterHealth::takesDamage)
        .op("TakeDamage", &AIShooterHealth::takeDamage)
        .op("ApplyDamage", &AIShooterHealth::applyDamage)
        .op("IsDead", &AIShooterHealth::isDead);
}

}  // namespace kits
