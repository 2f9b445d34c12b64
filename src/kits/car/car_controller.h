#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Vehicle;
class Rigidbody;
class Input;
}  // namespace platform

namespace kits {

// How the player steers on a touch screen: an on-screen wheel (or stick) that
// writes the "Horizontal" axis, or four buttons: left, right, gas and brake.
enum class SteeringMode : int { Wheel = 0, Buttons = 1 };

// Drives the Vehicle on its own object every physics step. Disabling the
// controller lets go of the pedals and the wheel, so the car rolls to a stop
// under whoever takes over.
class CarController : public platform::Behaviour {
public:
    // Off: the pedals and wheel come from setInputs (the game's own drivers).
    bool useInput = true;
    int steeringMode = static_cast<int>(SteeringMode::Wheel);
    std::string steerAxis = "Horizontal";
    std::string throttleAxis = "Vertical";
    // The key as well as the button: a key held by name reaches the game without
    // the keyboard's button map.
    std::string handbrakeButton = "Jump";
    std::string handbrakeKey = "Space";
    // The on-screen buttons of the buttons steering mode.
    std::string leftButton = "SteerLeft";
    std::string rightButton = "SteerRight";
    std::string gasButton = "Gas";
    std::string brakeButton = "Brake";

    float motorForce = 4000.0f;  // newtons at full throttle
    float topSpeed = 30.0f;      // m/s
    // Buttons are all or nothing: the wheel turns towards them at this many
    // full locks per second, and centres itself as fast.
    float steerSpeed = 3.0f;
    // Below this speed, holding the brake backs the car up instead.
    float reverseBelowSpeed = 1.0f;
    // A boost multiplies motor force and top speed while it lasts.
    float boostFactor = 1.5f;
    float boostTimeLeft = 0.0f;

    bool engineRunning = true;
    float health = 100.0f;
    float maxHealth = 100.0f;
    // How far repair lifts the car before putting it back on its wheels.
    float repairLift = 0.5f;

    // What was applied at the last step.
    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    bool handbrake = false;
    float speed = 0.0f;  // m/s, negative when reversing

    void startEngine() { engineRunning = true; }
    void stopEngine() { engineRunning = false; }
    // Full health, upright on the current heading, still.
    void repair();
    void startBoost(float seconds);
    void stopBoost() { boostTimeLeft = 0.0f; }
    bool boosting() const { return boostTimeLeft > 0.0f; }
    // The pedals and wheel when useInput is off: steer -1..1, throttle -1..1
    // (negative brakes, then reverses, as the player's pedal does), handbrake.
    void setInputs(float steer, float throttle, bool handbrakeOn);

protected:
    void onDisable() override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    void readPlayer(const platform::Input& input, float dt);
    platform::Vehicle* vehicle() const;
    float m_steerWanted = 0.0f;
    float m_pedal = 0.0f;  // -1..1, forward positive
    bool m_handbrakeWanted = false;
};

}  // namespace kits
