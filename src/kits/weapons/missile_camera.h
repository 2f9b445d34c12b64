#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// Follows `target` from `distance` behind and `height` above it, looking
// where it flies; eases in with `damping` (per second, 0: at once). Once the
// target is gone the rig holds its last pose.
class MissileCamera : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;
    float distance = 6.0f;
    float height = 1.5f;
    float damping = 8.0f;

protected:
    void onLateFrame(const platform::Frame& frame) override;
};

}  // namespace kits
