#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/platform.h"

namespace platform {
class Camera;
}

// Orbits its camera about a vehicle or robot with one-finger swipes (a
// left-button mouse drag is one such finger). In showroom use it keeps
// turning slowly by itself; in gameplay use it settles back to where it
// rests once the finger lifts.
class CamRoate final : public platform::Behaviour {
public:
    float cameraRotateSpeed = 5.0f;
    platform::Ref<platform::Object> vehicleRoot;
    float x = 0.0f;  // degrees of orbit this frame
    bool IsThisGameplay = false;
    glm::vec3 TempPos{0.0f};  // resting local position, gameplay use
    glm::vec3 TempRot{0.0f};  // resting local rotation (degrees), gameplay use

    static constexpr float kShowroomSpeed = 2.0f;
    static constexpr float kIdleSpin = 0.05f;  // times the speed, degrees a frame
    static constexpr float kMaxSwipe = 2.0f;
    static constexpr float kWidestView = 40.0f;
    static constexpr float kNarrowestView = 20.0f;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    struct Finger {
        int count = 0;  // touches this frame, the mouse drag counted as one
        bool moving = false;
        glm::vec2 position{0.0f};  // pixels from the bottom-left
        glm::vec2 delta{0.0f};     // pixels since the last frame
    };
    Finger finger();
    platform::Camera* viewCamera() const;
    bool inMiddleThird(glm::vec2 position) const;
    void easeView(platform::Camera* camera, float dt) const;

    glm::vec2 m_lastMouse{0.0f};
};
