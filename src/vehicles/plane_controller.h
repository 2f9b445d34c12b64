#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/physics.h"

namespace platform {
class Object;
struct Template;
}  // namespace platform

// The flying car in the air: a throttle from the HUD, yaw and pitch from
// the stick in steps, a body that banks, gravity only once the throttle is
// nearly closed in the air, and missiles from a nose mount that aims at a
// locked enemy.
class PlaneController final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> planeBody;
    platform::Ref<platform::Object> mainCam;
    platform::Ref<platform::Object> missleSpawnLocation;
    float missileRate = 2.0f;
    float rotationSpeedH = 1.0f;
    float rotationSpeedV = 1.0f;
    float moveSpeed = 500.0f;
    float tiltBackSpeed = 5.0f;
    float tiltSpeedMesh = 5.0f;
    float tiltBackSpeedMesh = 5.0f;
    const platform::Template* missile = nullptr;
    float missileSpeedAdjustment = 1.0f;
    bool lookAtTarget = false;
    platform::Ref<platform::Rigidbody> rb;
    platform::RaycastHit hit;
    int layerMask = 513;
    float h = 0.0f;
    float v = 0.0f;
    float forwardInput = 0.0f;
    platform::Ref<platform::Object> spawnedMissile;
    // Far in the past, so the first press fires.
    float nextFireTime = -1.0e6f;
    bool takeVerticalInput = false;
    bool takeHorizontalInput = false;
    bool isGrounded = true;
    platform::Ref<platform::Object> enemyTarget;

    // The body's drag while this flies it (the road's comes back when it lands).
    float airDrag = 0.25f;
    // Missiles fired since the scene began.
    int missilesFired = 0;

    void PlaneForward(float inputValue);
    void SetEnemy(platform::Ref<platform::Object> target);
    void UnSetEnemy();
    void FallingDown();
    void TakeInputs();
    static float ClampAngle(float angle);

protected:
    void onEnable() override;
    void onDisable() override;
    void onFrame(const platform::Frame& frame) override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    void fire();
    void feedKitReadback();
    float m_roadDrag = 0.0f;
    bool m_dragSaved = false;
    float m_stepDt = 0.02f;
};
