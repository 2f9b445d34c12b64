#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include <glm/vec3.hpp>

namespace platform {
class Object;
struct Template;
}  // namespace platform

namespace kits {

// Hunts the nearest active object tagged `targetTag` while detection is on:
// walks to within `shootRange` (through a NavMeshAgent on the object when it
// has one, else straight), turns to it and fires `projectile` from `muzzle`
// every `fireInterval` seconds while it stays within range. A projectile with
// an object field "Owner" is told who fired it. A character whose
// AIShooterHealth is dead neither moves nor shoots.
class AIShooter : public platform::Behaviour {
public:
    std::string targetTag = "Player";
    bool detection = true;
    float sightRange = 80.0f;
    float shootRange = 30.0f;
    float moveSpeed = 4.0f;       // without an agent
    float turnSpeed = 360.0f;     // degrees a second
    float fireInterval = 1.2f;    // seconds between shots
    float retargetInterval = 0.5f;
    float spreadDegrees = 0.0f;   // each shot strays up to this far from the aim
    const platform::Template* projectile = nullptr;
    platform::Ref<platform::Object> muzzle;  // the object's own position, raised by 1.2, when unset
    std::string fireSound;                   // played on the object's AudioSource, if any

    // The game's say on whether this one may shoot; unset means yes.
    std::function<bool()> mayAttack;
    // The game's say on whether any AI shooter may shoot (a level that is
    // over, say); unset means yes.
    static std::function<bool()>& fireAllowed();

    // Read back.
    platform::Ref<platform::Object> target;
    int shotsFired = 0;

    void detectionOn() { detection = true; m_retargetIn = 0.0f; }
    void detectionOff();

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    void acquire();
    void fire(const glm::vec3& at);
    float m_retargetIn = 0.0f;
    float m_fireIn = 0.0f;
    float m_pathIn = 0.0f;
};

}  // namespace kits
