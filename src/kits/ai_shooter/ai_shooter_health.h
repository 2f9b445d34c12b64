#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/value.h"

namespace kits {

// Hit points of an AI shooter. Health may run below zero: the game decides
// what a death is from the value it is handed.
class AIShooterHealth : public platform::Behaviour {
public:
    float maxHealth = 100.0f;
    float health = 100.0f;
    bool takesDamage = true;

    // Called after every hit with the health left.
    std::function<void(float)> onHit;

    bool isDead() const { return health <= 0.0f; }
    void takeDamage(float amount);
    // A damage record carried by a message: its "Damage" field is the amount.
    void applyDamage(const platform::Value& record);
};

}  // namespace kits
