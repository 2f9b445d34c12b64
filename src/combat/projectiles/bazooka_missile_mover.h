#pragma once

#include "combat/projectiles/rigid_mover.h"

// The bazooka's round: bursts where it strikes and hurts a gunner there.
class BazookaMissileMover final : public RigidMover {
public:
    BazookaMissileMover() { damage = 100.0f; }

protected:
    void resolve(const platform::Collision& c) override;
};
