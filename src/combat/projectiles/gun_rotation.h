#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

// Turns a car's turret with the look axis, within its limits. When `_fire`
// is set, that object slides sideways with the turn, kept within minX..maxX.
class GunRotation final : public platform::Behaviour {
public:
    float smooth = 1.0f;
    float tiltAngle = 60.0f;
    float speed = 1.0f;
    float sensitivityX = 15.0f;
    float minimumX = -60.0f;
    float maximumX = 60.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    platform::Ref<platform::Object> _fire;
    float _moveX = 0.0f;
    float _moveY = 0.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;

protected:
    void onFrame(const platform::Frame& frame) override;
};
