/*
 * Deals an enemy projectile's hit on the player along one of two paths: a body contact through
 * resolve, or a particle hit through OnParticleCollision. Both call spend, so whichever comes
 * first shuts out the other. Each amount is written to damage before it goes to hurtPlayer.
 */
#include "combat/projectiles/enemy_missile_mover.h"

#include "combat/damage/combat_rules.h"
#include "combat/damage/combat_tuning.h"
#include "kits/shooter/character_health.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"

using namespace platform;

namespace {

// The robot on foot: its form carries the shooter health, or the struck
// inner collider's parent does.
bool isRobotForm(const Object& o) {
    if (o.compareTag("Player")) return o.getComponent<kits::CharacterHealth>() != nullptr;
    if (o.compareTag("InnerPlayerCollider"))
        return o.parent() && o.parent()->getComponent<kits::CharacterHealth>() != nullptr;
    return false;
}

}  // namespace

void EnemyMissileMover::resolve(const Collision& c) {
    Object& struck = *c.object;
    if (!spend()) return;
    Log::info("EnemyMissileMover struck " + struck.name());
    const CombatTuning& t = CombatTuning::get();
    // This test and the next are not exclusive: a struck object tagged Player that has
    // CharacterHealth pays both amounts, an InnerPlayerCollider only the second.
    if (struck.compareTag("Player")) {
        damage = t.enemyMissileContact;
        combat::hurtPlayer(damage);
    }
    if (isRobotForm(struck)) {
        const auto level = combat::modeLevel();
        damage = level ? static_cast<float>(*level) * t.enemyMissileRobotPerLevel : 0.0f;
        combat::hurtPlayer(damage);
    }
    showEffect(transform().position(), 1.0f);
}

void EnemyMissileMover::OnParticleCollision(Ref<Object> other) {
    if (!other || resolved()) return;
    const int base = CombatTuning::get().enemyMissileParticle;
    // Feeds the current damage back into playerLoss, so on the robot the second call starts from
    // the first call's result.
    auto once = [&] {
        damage = combat::playerLoss(base, damage);
        combat::hurtPlayer(damage);
    };
    if (other->compareTag("Player")) once();
    if (isRobotForm(*other)) once();
    // Spent whatever was touched, even when nobody was hurt; this path shows no effect.
    spend();
}

MECHDRIVE_CLASS(EnemyMissileMover) {
    cls.base<RigidMover>().op("OnParticleCollision", &EnemyMissileMover::OnParticleCollision);
}
