#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
class Rigidbody;
class CapsuleCollider;
class Camera;
}  // namespace platform

namespace kits {

// Moves the Rigidbody on its object (shaped by an upright CapsuleCollider)
// by setting its ground velocity every physics step; gravity does the rest.
// The body never tips over: the motor freezes its rotation and turns the
// object itself.
class CharacterMotor : public platform::Behaviour {
public:
    // Off: the character moves as setMove and jump say (the game's own drivers).
    bool useInput = true;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // The key as well as the button: a key held by name reaches the game without
    // the keyboard's button map.
    std::string runButton = "Fire3";
    std::string jumpButton = "Jump";
    std::string runKey = "LeftShift";
    std::string jumpKey = "Space";
    // Moves are relative to this object's heading (the camera); without one,
    // to the heading of the scene's active camera, and world axes only when
    // there is no camera at all.
    platform::Ref<platform::Object> viewpoint;

    float walkSpeed = 3.0f;       // m/s
    float runSpeed = 6.5f;
    float jumpSpeed = 5.5f;       // upward m/s at take-off
    float acceleration = 25.0f;   // m/s² towards the wanted ground velocity
    float airControl = 0.3f;      // share of that acceleration while in the air
    float turnSpeed = 720.0f;     // degrees per second
    float groundCheckDistance = 0.15f;  // below the capsule's bottom
    // A kerb or a stair no higher than this is walked up, not walked into.
    float stepHeight = 0.35f;

    bool isAlive = true;
    bool isEquipped = false;      // holds a gun: faces where the viewpoint looks

    // Read back after every step.
    bool isGrounded = false;
    bool isRunning = false;
    float groundSpeed = 0.0f;

    // -1..1 right and forward, relative to the viewpoint.
    void setMove(glm::vec2 move, bool run);
    // Takes off at the next step if standing on the ground.
    void jump() { m_jumpWanted = true; }
    void setAlive(bool alive) { isAlive = alive; }
    void setEquipped(bool equipped) { isEquipped = equipped; }

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    bool checkGround(const platform::CapsuleCollider& capsule) const;
    // How far up the walk must lift the character to get onto the step it
    // walks into along `ahead` (unit, flat); 0 for none.
    float stepUp(const platform::CapsuleCollider& capsule, const glm::vec3& ahead) const;
    const platform::Object* shownCamera();
    static constexpr int kCameraLookUpSteps = 25;
    platform::Ref<platform::Camera> m_shownCamera;
    int m_cameraLookUp = 0;
    glm::vec2 m_move{0.0f};
    bool m_run = false;
    bool m_jumpWanted = false;
};

}  // namespace kits
