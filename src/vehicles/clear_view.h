#pragma once

#include "platform/platform.h"

// Keeps a camera out of the scenery round the form it watches: after the
// frame's orbiting and following, scenery between the form's pivot and the
// camera (buildings, the ground; not moving bodies, not the form itself)
// pulls the camera in front of it. The orbit or rest pose it eases towards
// is untouched, so the camera swings back out once the way is clear.
class ClearView final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;
    float lookHeight = 1.0f;       // the pivot above the target
    float collisionMargin = 0.3f;  // kept between the camera and the scenery
    bool pulledIn = false;         // read back

protected:
    void onLateFrame(const platform::Frame& frame) override;
};
