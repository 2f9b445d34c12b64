#pragma once

// An enemy that keeps a health of its own rather than a damage receiver's
// hit points (the ground gunner, the zombie): missiles, the robot's gun and
// the area hit lower it through this.
class EnemyHealth {
public:
    virtual ~EnemyHealth() = default;
    virtual void ReduceEnemyHealth(float damage) = 0;
};
