#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// Orbits a pivot above `target` at `distance`, turned by two axes ("Mouse X",
// "Mouse Y": the mouse, the right stick, the touch track pad), on the object
// it sits on. A sphere of `collisionMargin` swept from the target out to the
// camera keeps it clear of scenery (bodies do not count): it closes in at
// once when something comes between, and eases back out when the way is
// clear again.
class ThirdPersonCamera : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float orbitSpeed = 180.0f;    // degrees per second at a full axis
    bool invertY = false;
    float distance = 4.5f;
    float height = 1.6f;          // the pivot above the target
    float shoulderOffset = 0.4f;  // the pivot to the right of the target, seen from the camera
    float minPitch = -30.0f;      // degrees; positive looks down on the target
    float maxPitch = 65.0f;
    float yaw = 0.0f;             // degrees, the heading the camera looks along
    float pitch = 2.0f;
    float followSpeed = 12.0f;    // how quickly the pivot catches up, per second
    float collisionMargin = 0.3f; // the swept sphere's radius: what the camera keeps from a wall
    float returnSpeed = 4.0f;     // how quickly it eases back out, per second

    bool pulledIn = false;        // read back after every frame: nearer than `distance`
    float currentDistance = 0.0f; // from the pivot, after every frame

    // Behind the target at once, level with the default pitch.
    void reset();

protected:
    void onStart() override { reset(); }
    void onLateFrame(const platform::Frame& frame) override;

private:
    void place(float blend, float dt);
    float clearance(const glm::vec3& from, const glm::vec3& direction, float length) const;
    glm::vec3 m_anchor{0.0f};  // above the target, trailing it
    bool m_placed = false;
};

}  // namespace kits
