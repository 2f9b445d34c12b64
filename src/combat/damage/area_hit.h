#pragma once

#include <glm/vec3.hpp>

namespace platform {
class Collider;
class Scene;
}  // namespace platform

// The area-hit rule shared by blasts, ramming volumes and the robot's
// sweeping super power: 150 to hurtable things, 125 to zombies.
namespace combat {

constexpr int kAreaHit = 150;
constexpr float kZombieAreaHit = 125.0f;
constexpr float kWrappedKill = -5000.0f;
constexpr float kBlastRadius = 10.0f;
constexpr float kSweepRadius = 35.0f;  // the robot's area-damage move

struct AreaHit {
    bool reactCivilians = false;  // nearby civilians flinch (NpcHandler.React)
    bool killWrapped = false;     // wrapped enemies die at once (EnemyControllerWrap.Damage)
    bool killRaptors = false;     // raptors die at once (DamageManager.KillMe): the robot's sweep alone
    bool receiversAllowed = true;  // false: a damage receiver, own or a parent's, is not hit
    bool taggedAllowed = true;     // false: no 150-point hit of any kind goes out
};

enum class AreaHitResult { None, Receiver, ParentReceiver, Other };

// One collider: what took the hit, if anything.
AreaHitResult areaHit(platform::Collider& c, const AreaHit& how);
// Every collider within `radius` of `center`, in the physics query's order;
// once a parent's receiver took a hit, later tagged colliders get no
// 150-point hit at all (receiver, character health or civilian), while
// wrapped enemies, raptors, civilians' reactions and zombies still do.
// Returns how many receiver hits went out.
int areaSweep(platform::Scene& scene, const glm::vec3& center, float radius, const AreaHit& how);

}  // namespace combat
