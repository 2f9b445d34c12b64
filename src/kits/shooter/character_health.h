#pragma once

#include <string>

#include "platform/component.h"
#include "platform/multicast.h"

namespace kits {

// A character's hit points. Damage is scaled by `damageMultiplier` and the
// result kept within 0..maxHealth; at zero the CharacterMotor of the object
// (or of a parent) is marked not alive until a revive. A revive also clears
// the dead pose on the character's animator, whoever set it, so a revived
// character stands up and moves again.
class CharacterHealth : public platform::Behaviour {
public:
    float maxHealth = 100.0f;
    float health = 100.0f;
    float damageMultiplier = 1.0f;
    bool takesDamage = true;
    // The animator bool that lays the character down dead; empty for none.
    std::string deadPose = "IsDead";

    platform::Multicast<float> onDamaged;  // the hit points lost
    platform::Multicast<> onDied;
    platform::Multicast<> onRevived;

    bool isDead() const { return health <= 0.0f; }
    // Nothing happens to a dead character or one that takes no damage.
    void Deal(float damage);
    // Full health, alive again, out of the dead pose.
    void revive();

protected:
    void onAwake() override;
};

}  // namespace kits
