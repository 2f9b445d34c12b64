#pragma once

#include "combat/projectiles/rigid_mover.h"

// A missile that hurts the gunner it strikes or the player.
class MissileMover final : public RigidMover {
protected:
    void resolve(const platform::Collision& c) override;
};
