/*
 * Registers the fields of the attack data types by name and holds no logic. An AttackSequence is a
 * list of AttackHandle records, so both registrations describe one set of data. A field added to a
 * struct needs its own line here to be registered too.
 */
#include "combat/spawners/attack_records.h"

#include "platform/registry.h"

MECHDRIVE_CLASS(AttackHandle) {
    cls.field("AnimationPlay", &AttackHandle::AnimationPlay)
        .field("enableAttackTriggerTime", &AttackHandle::enableAttackTriggerTime)
        .field("disableAttackTriggerTime", &AttackHandle::disableAttackTriggerTime)
        .field("timeToFinish", &AttackHandle::timeToFinish)
        .field("crossFade", &AttackHandle::crossFade)
        .field("animatorSpeed", &AttackHandle::animatorSpeed)
        .field("onEnableAttackTrigger", &AttackHandle::onEnableAttackTrigger)
        .field("onDisableAttackTrigger", &AttackHandle::onDisableAttackTrigger);
}

MECHDRIVE_CLASS(AttackSequence) { cls.field("sequence", &AttackSequence::sequence); }

MECHDRIVE_CLASS(BattleCenter) { cls.field("FixedFloor", &BattleCenter::FixedFloor); }
