#pragma once

#include "platform/component.h"

namespace kits {

// Flies the Rigidbody on its object every physics step. Accelerations, not
// forces, so one tuning suits any mass. Lift only answers gravity the body
// feels: with the body's gravity off the aircraft flies where it points.
class AircraftController : public platform::Behaviour {
public:
    // Controls: throttle 0..1, the others -1..1 (pitch up, roll right, yaw right positive).
    float throttleInput = 0.0f;
    float pitchInput = 0.0f;
    float rollInput = 0.0f;
    float yawInput = 0.0f;

    float thrust = 15.0f;          // m/s² at full throttle
    float spoolRate = 0.8f;        // how fast the engine follows the throttle, per second
    float takeOffSpeed = 18.0f;    // forward m/s at which lift carries the weight
    float maxLift = 1.6f;          // lift never exceeds this many times the weight
    float drag = 0.01f;            // 1/m: a deceleration of drag × speed²
    float aeroEffect = 1.5f;       // how quickly the flight path turns towards the nose, per second
    float pitchRate = 60.0f;       // degrees per second at full input and full control
    float rollRate = 90.0f;
    float yawRate = 30.0f;
    float bankedTurn = 40.0f;      // degrees per second of turn at a 90° bank
    float controlResponse = 4.0f;  // how quickly the rotation follows the controls, per second

    // Read back after every step.
    float throttle = 0.0f;         // what the engine gives, 0..1
    float airspeed = 0.0f;         // forward m/s
    float altitude = 0.0f;

    void setThrottleInput(float value);

protected:
    void onPhysicsStep(const platform::Frame& step) override;
};

}  // namespace kits
