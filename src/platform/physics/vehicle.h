#pragma once

// A car on Bullet's raycast vehicle: a Rigidbody chassis (on the same object)
// riding on suspension rays, one per wheel.

#include <memory>
#include <vector>

#include "platform/physics/physics.h"

class btRaycastVehicle;

namespace platform {

namespace physics_detail {
class VehicleRaycaster;
}

struct WheelSettings {
    glm::vec3 position{0.0f};      // where the suspension is mounted, in the chassis object's space
    float radius = 0.4f;
    float suspensionRestLength = 0.3f;
    bool steered = false;
    bool driven = false;
    Ref<Object> visual;            // optional: put where the wheel is after every step
};

class Vehicle : public Component {
public:
    Vehicle();
    ~Vehicle() override;

    // Controls, read every physics step.
    float steer = 0.0f;     // -1 (full left) .. 1 (full right)
    float throttle = 0.0f;  // -1 (full reverse) .. 1 (full ahead)
    float brake = 0.0f;     // 0 .. 1

    // Tuning.
    float maxSteerAngle = 30.0f;  // degrees at steer = ±1
    float motorForce = 4000.0f;   // newtons at throttle = ±1, shared by the driven wheels
    float brakeForce = 200.0f;    // per wheel at brake = 1
    float topSpeed = 30.0f;       // m/s; the motor stops pushing beyond it (0: no limit)
    float suspensionStiffness = 20.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 2.0f;
    float rollInfluence = 0.1f;

    // Read back after every step.
    float speed = 0.0f;       // m/s, negative when reversing
    int wheelsOnGround = 0;

    // Wheels may be added or cleared at any time; the car is rebuilt.
    void addWheel(const WheelSettings& wheel);
    void clearWheels();
    const std::vector<WheelSettings>& wheels() const { return m_wheels; }
    // A wheel's pose in the world after the last step.
    glm::vec3 wheelPosition(size_t index) const;
    bool wheelOnGround(size_t index) const;

    // Four wheels at the corners of a chassis box (front steered, rear driven).
    void addStandardWheels(const glm::vec3& halfExtents, float radius, float suspensionRest = 0.3f);

    void setControls(float steerInput, float throttleInput, float brakeInput) {
        steer = steerInput;
        throttle = throttleInput;
        brake = brakeInput;
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void beforeStep(float dt);
    void afterStep();
    void release();
    bool chassisIs(const btRigidBody* body) const { return body && m_chassis == body; }
    float cleanInput(float& value, float lo, float hi, const char* name);

    PhysicsWorld* m_world = nullptr;
    std::vector<WheelSettings> m_wheels;
    btRigidBody* m_chassis = nullptr;
    std::unique_ptr<physics_detail::VehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
};

}  // namespace platform
