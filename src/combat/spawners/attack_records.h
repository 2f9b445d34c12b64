#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

// Attack data the designers keep on characters; the game's logic reads none
// of it. The trigger fields name operations to call on the attacker.
struct AttackHandle {
    std::string AnimationPlay;
    float enableAttackTriggerTime = 0.0f;
    float disableAttackTriggerTime = 0.0f;
    float timeToFinish = 0.0f;
    float crossFade = 0.1f;
    float animatorSpeed = 1.0f;
    std::string onEnableAttackTrigger;
    std::string onDisableAttackTrigger;
};

// The attacks of one character in the order it plays them; a list of
// records, so it sits on the character as a component of data.
class AttackSequence final : public platform::Component {
public:
    std::vector<AttackHandle> sequence;
};

struct BattleCenter {
    bool FixedFloor = true;
};
