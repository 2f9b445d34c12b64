#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// Follows `target` from behind and above, turning with its heading, on the
// object it sits on (the one with the Camera). Scenery between the target
// and where the camera wants to be pulls the camera in front of it; bodies
// (other cars, crates) do not, so traffic never makes it jump.
class CarCamera : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;
    float height = 2.5f;          // above the target
    float distance = 6.0f;        // behind the target, along the ground
    float lookHeight = 1.0f;      // the camera looks at this point above the target
    bool smoothFollow = true;
    float followSpeed = 6.0f;     // how quickly the camera catches up, per second
    float turnSpeed = 4.0f;       // how quickly it swings round behind a turning target, per second
    float collisionMargin = 0.3f; // kept between the camera and the scenery that pulled it in

    // Read back after every frame.
    bool pulledIn = false;

    // Straight behind the target at once, smoothing forgotten.
    void reset();

protected:
    void onStart() override { reset(); }
    void onLateFrame(const platform::Frame& frame) override;

private:
    void place(float blend, float turnBlend);
    glm::vec3 m_follow{0.0f};  // where smoothing has the camera before any pull-in
    float m_yaw = 0.0f;        // degrees
    bool m_placed = false;
};

}  // namespace kits
