#pragma once

#include <glm/vec3.hpp>

#include "platform/platform.h"

namespace platform {
class Animator;
}
namespace kits {
class CarController;
}

// Keeps the driver seated in a car glued to it: the steering wheel, and the
// object carrying the hand markers, turn with the car's steering, and the
// driver's animator pins both hands and both feet to their markers.
class IKDriver final : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> animator;
    bool ikActive = true;
    float steeringWheelRotation = 90.0f;  // degrees at full lock
    platform::Ref<platform::Object> steeringWheel;
    platform::Ref<platform::Object> HandsParent;
    platform::Ref<platform::Object> rightHandObj;
    platform::Ref<platform::Object> leftHandObj;
    platform::Ref<platform::Object> rightFootObj;
    platform::Ref<platform::Object> leftFootObj;
    platform::Ref<platform::Object> targetRightHandIK;
    platform::Ref<platform::Object> targetLeftHandIK;
    platform::Ref<platform::Object> targetRightFootIK;
    platform::Ref<platform::Object> targetLeftFootIK;
    platform::Ref<kits::CarController> carController;
    float SteeringRotationSpeed = 0.0f;
    glm::vec3 defaultSteering{0.0f};
    float SteerInput = 0.0f;

    static constexpr float kSteerSmoothTime = 0.07f;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
    void onAnimatorIK(int layer) override;

private:
    float m_roll = 0.0f;  // the wheel's roll, degrees, as the smoothing left it
};
