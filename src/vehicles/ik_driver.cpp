/*
 * Turns a steering wheel and the parent of the hand markers with a car's steering input, then
 * gives the animator the marker poses as hand and foot goals. onStart copies the assigned markers
 * into the target fields and takes the wheel's present roll as the starting point. onFrame eases
 * that roll toward the steering angle through smoothDampAngle, and onAnimatorIK reads the markers
 * where they then stand. The roll and its speed persist between frames, so a sudden change of
 * input becomes a smooth turn.
 */
#include "vehicles/ik_driver.h"

#include <algorithm>
#include <cmath>

#include "kits/car/car_controller.h"
#include "platform/animation/animator.h"

using namespace platform;

namespace {

// The signed shortest way from one angle to another, degrees in -180..180.
float deltaAngle(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one correction
    // is enough: from 350 to 10 gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// A critically damped approach to `target` that reaches it in about
// `smoothTime` seconds without overshooting; `velocity` carries over frames.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Puts the target within half a turn of current, so the blend takes the short way: 170 toward
    // -170 aims at 190. The result is not wrapped back into -180..180.
    target = current + deltaAngle(current, target);
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    // Approximates exp(-k) and stays below 1 for positive k, so long frames do not blow up. With
    // smoothTime 0.07 and dt 0.02, k is about 0.57 and decay about 0.56; from rest at 0 toward -90
    // the first step lands near -10.
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Holds when the step has passed the target from either side; dropping the speed too keeps the
    // next frame from carrying on past it.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Goals in the order the hands and feet are pinned.
struct Pin {
    IKGoal goal;
    Ref<Object> IKDriver::*target;
};
constexpr Pin kPins[] = {
    {IKGoal::LeftHand, &IKDriver::targetLeftHandIK},
    {IKGoal::RightHand, &IKDriver::targetRightHandIK},
    {IKGoal::LeftFoot, &IKDriver::targetLeftFootIK},
    {IKGoal::RightFoot, &IKDriver::targetRightFootIK},
};

}  // namespace

void IKDriver::onStart() {
    animator = Ref<Animator>(object().getComponent<Animator>());
    targetRightHandIK = rightHandObj;
    targetLeftHandIK = leftHandObj;
    targetRightFootIK = rightFootObj;
    targetLeftFootIK = leftFootObj;
    if (steeringWheel) m_roll = deltaAngle(0.0f, steeringWheel->transform().localEulerAngles().z);
}

void IKDriver::onFrame(const Frame& frame) {
    // A car that reports nonsense steers the wheel to the middle, never to NaN.
    const float steer = carController ? carController->steerInput : 0.0f;
    SteerInput = std::isfinite(steer) ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
    if (!steeringWheel || !HandsParent) return;
    const float lock = std::isfinite(steeringWheelRotation) ? steeringWheelRotation : 0.0f;
    // The speed feeds its own next value, so one NaN would otherwise spread into the roll and stay
    // there.
    if (!std::isfinite(SteeringRotationSpeed)) SteeringRotationSpeed = 0.0f;
    m_roll = smoothDampAngle(m_roll, -SteerInput * lock, SteeringRotationSpeed, kSteerSmoothTime, frame.dt);
    const glm::vec3 angles{defaultSteering.x, defaultSteering.y, m_roll};
    steeringWheel->transform().setLocalEulerAngles(angles);
    HandsParent->transform().setLocalEulerAngles(angles);
}

void IKDriver::onAnimatorIK(int) {
    Animator* a = animator.get();
    if (!a) return;
    if (ikActive) {
        for (const Pin& pin : kPins) {
            const Ref<Object>& target = this->*pin.target;
            // An unset marker skips just its own goal, whose weights and pose are left untouched.
            if (!target) continue;
            a->setIKPositionWeight(pin.goal, 1.0f);
            a->setIKRotationWeight(pin.goal, 1.0f);
            a->setIKPosition(pin.goal, target->transform().position());
            a->setIKRotation(pin.goal, target->transform().rotation());
        }
        return;
    }
    for (const Pin& pin : kPins) {
        a->setIKPositionWeight(pin.goal, 0.0f);
        a->setIKRotationWeight(pin.goal, 0.0f);
    }
    a->setLookAtWeight(0.0f);
}

MECHDRIVE_CLASS(IKDriver) {
    cls.field("animator", &IKDriver::animator)
        .field("ikActive", &IKDriver::ikActive)
        .field("steeringWheelRotation", &IKDriver::steeringWheelRotation)
        .field("steeringWheel", &IKDriver::steeringWheel)
        .field("HandsParent", &IKDriver::HandsParent)
        .field("rightHandObj", &IKDriver::rightHandObj)
        .field("leftHandObj", &IKDriver::leftHandObj)
        .field("rightFootObj", &IKDriver::rightFootObj)
        .field("leftFootObj", &IKDriver::leftFootObj)
        .field("targetRightHandIK", &IKDriver::targetRightHandIK)
        .field("targetLeftHandIK", &IKDriver::targetLeftHandIK)
        .field("targetRightFootIK", &IKDriver::targetRightFootIK)
        .field("targetLeftFootIK", &IKDriver::targetLeftFootIK)
        .field("carController", &IKDriver::carController)
        .field("SteeringRotationSpeed", &IKDriver::SteeringRotationSpeed)
        .field("defaultSteering", &IKDriver::defaultSteering)
        .field("SteerInput", &IKDriver::SteerInput);
}
