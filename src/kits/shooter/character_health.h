#pragma once

#include "platform/component.h"
#include "platform/multicast.h"

namespace kits {

// A character's hit points. Damage is scaled by `damageMultiplier` and the
// result kept within 0..maxHealth; at zero the CharacterMotor of the object
// (or of a parent) is marked not alive until a revive.
class CharacterHealth : public platform::Behaviour {
public:
    float maxHealth = 100.0f;
    float health = 100.0f;
    float damageMultiplier = 1.0f;
    bool takesDamage = true;

    platform::Multicast<float> onDamaged;  // the hit points lost
    platform::Multicast<> onDied;
    platform::Multicast<> onRevived;

    bool isDead() const { return health <= 0.0f; }
    // Nothing happens to a dead character or one that takes no damage.
    void Deal(float damage);
    // Full health, alive again.
    void revive();

protected:
    void onAwake() override;
};

}  // namespace kits
