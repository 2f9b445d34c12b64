#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// An earthquake filter on a camera's object: while it is enabled the picture
// trembles (the camera's local turn is jolted around where the quake found
// it) and a tint lies over the screen; disabling it puts the camera back
// exactly and lifts the tint.
class CameraEarthquake : public platform::Behaviour {
public:
    float degrees = 2.5f;                         // the largest jolt, each way
    glm::vec4 tint{0.85f, 0.55f, 0.25f, 0.22f};  // over the whole screen while shaking
    int sortingOrder = -50;                       // under every HUD

    // Read back: the overlay the tint is drawn on.
    platform::Ref<platform::Object> overlay;

protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void onLateFrame(const platform::Frame& frame) override;

private:
    void settle();
    bool m_shaking = false;
    glm::quat m_rest{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kits
