#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/physics.h"

namespace platform {
class Object;
}

// The player's helicopter: an engine force that spools up and down and
// lifts the body, yaw from the stick's sideways axis, thrust from its
// forward axis, a visual body that banks and pitches while the real body
// levels itself, a speed limit and a soft ceiling.
class HeliController1 final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> heliPivot;
    bool EnableControls = true;
    bool MouseControl = false;
    float MaxHeight = 95.0f;
    float MaxSpeed = 28.0f;
    float moveSpeed = 1500.0f;
    float MaxAngle = 30.0f;
    float minAngle = 330.0f;
    float MaxEngineForce = 20000.0f;
    float CurEngineForce = 1300.0f;
    float Acceleration = 1.0f;
    float curAcceleration = 1.0f;
    float RotationSpeed = 1.3f;
    float TiltSpeed = 2.0f;
    float bodyTiltSpeed = 45.0f;
    float bodyTiltBackSpeed = 2.5f;
    float rayDistanceUp = 3.0f;
    float rayDistanceDown = 1.3f;
    float StabilizationForce = 3.0f;
    platform::Ref<platform::Object> copterBody;
    // 0 right, 1 left, 2 throttle forward, 3 throttle back.
    std::vector<float> input = std::vector<float>(4, 0.0f);
    bool anyInput = false;
    glm::vec3 lastPos{0.0f};
    platform::Ref<platform::Rigidbody> rigidbody;
    platform::RaycastHit hit;
    bool touchDown = false;
    float verticalInput = 0.0f;
    float forceToTakeOff = 0.0f;
    bool takeOff = false;

    // Climb and descend on these buttons' presses and releases (Space and
    // Left Shift, the pad's A and X, the HUD's up and down buttons).
    std::string upButton = "Jump";
    std::string downButton = "Fire3";

    void SetVerticalInputValue(int no);
    float GetEngineForceValue();
    void EngineSlowDown(float value);
    void RotateAround(float force);
    static float ClampAngle(float angle);

protected:
    void onAwake() override;
    void onEnable() override;
    void onFrame(const platform::Frame& frame) override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    // The engine over its full power, 0 (with one line) when there is no full power.
    float engineRatio();
    void readInput();
    void engine(float dt, platform::Rigidbody& body);
    void steer(float dt, platform::Rigidbody& body);
    bool m_warnedNoEngine = false;
};
