#pragma once

#include "platform/platform.h"

// The little show behind the main menu: a robot stands, turns into a car,
// the car drives a lap until a checkpoint swaps it for the flying car, which
// takes off, flies its path and lands as the robot again; then it all
// starts over. Each form has its own camera.
class LiveMainMenu final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> transformer;  // the changing model, with an Animator
    platform::Ref<platform::Object> loopCar;
    platform::Ref<platform::Object> flyingCar;
    platform::Ref<platform::Object> NewRobo;
    platform::Ref<platform::Object> transformerCamera;
    platform::Ref<platform::Object> loopCarCamera;
    platform::Ref<platform::Object> flyingCarCamera;
    platform::Ref<platform::Object> positionOfCar;
    platform::Ref<platform::Object> positionOfJet;

    // Game seconds the robot stands and the change takes.
    static constexpr float kStandSeconds = 2.5f;
    static constexpr float kChangeSeconds = 2.5f;

    void Delay();
    void ShiftToCar();
    void ShiftToAirJet();
    void ShiftTotransformer();

protected:
    void onStart() override;
};
