#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// Steers the Rigidbody on its object towards the velocity the controls ask
// for, cancelling the gravity it feels, so it hovers where it is let go. The
// body stays level and turns only about the vertical; `body` (a child that
// carries the looks) tilts into the motion instead.
class HoverFlightController : public platform::Behaviour {
public:
    std::string forwardAxis = "Vertical";
    std::string strafeAxis = "Horizontal";
    std::string yawAxis = "Mouse X";
    // The key as well as the button: a key held by name reaches the game without
    // the keyboard's button map.
    std::string upButton = "Jump";
    std::string downButton = "Fire3";
    std::string upKey = "Space";
    std::string downKey = "LeftShift";
    // Up (1) and down (-1) from the HUD's buttons, added to the up/down buttons.
    float verticalInput = 0.0f;

    float forwardSpeed = 14.0f;   // m/s
    float strafeSpeed = 9.0f;
    float climbSpeed = 6.0f;
    float yawSpeed = 90.0f;       // degrees per second
    float response = 2.5f;        // how quickly the velocity follows the controls, per second
    float ceiling = 40.0f;        // world heights the flyer stays between
    float floor = 0.5f;
    float heightHold = 1.0f;      // climb m/s allowed per metre left to the ceiling or floor

    platform::Ref<platform::Object> body;
    float tiltAngle = 18.0f;      // degrees of lean at full speed
    float tiltSpeed = 4.0f;       // how quickly the lean follows, per second

    // Read back after every step.
    float altitude = 0.0f;
    float groundSpeed = 0.0f;

    void setVerticalInput(float value);

protected:
    void onStart() override;
    void onDisable() override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    float m_pitch = 0.0f;
    float m_roll = 0.0f;
};

}  // namespace kits
