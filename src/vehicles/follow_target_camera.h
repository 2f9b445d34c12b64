#pragma once

#include "platform/platform.h"

// Makes its object (a camera rig) trail a target's position and heading
// with exponential smoothing; the camera itself sits on a child, offset.
class FollowTargetCamera final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> Target;
    float PositionFolowForce = 5.0f;
    float RotationFolowForce = 5.0f;

    // On the target and along its heading at once, as when a form comes out.
    void snap();

protected:
    void onFrame(const platform::Frame& frame) override;
};
