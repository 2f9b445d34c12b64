#pragma once

#include "combat/projectiles/rigid_mover.h"

namespace platform {
class Object;
}

// An enemy's missile or shell aimed at the player. A contact costs the
// player a fixed amount, and the robot on foot a little more by level; a
// hit of its particles costs the level's figure, twice on the robot.
class EnemyMissileMover final : public RigidMover {
public:
    void OnParticleCollision(platform::Ref<platform::Object> other);

protected:
    void resolve(const platform::Collision& c) override;
};
