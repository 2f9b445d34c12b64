#pragma once

#include "platform/platform.h"

// Swaps a car's road wheels for its flight wheels and back.
class rotateme final : public platform::Behaviour {
public:
    static constexpr float kTyresDelay = 1.0f;

    platform::Ref<platform::Object> tyre1;
    platform::Ref<platform::Object> tyre2;
    platform::Ref<platform::Object> tyre3;
    platform::Ref<platform::Object> tyre4;
    platform::Ref<platform::Object> flyTyre1;
    platform::Ref<platform::Object> flyTyre2;
    platform::Ref<platform::Object> flyTyre3;
    platform::Ref<platform::Object> flyTyre4;

    void StartFlying();
    // The road wheels come back a moment later, once the car has settled.
    void stopFlying();
    void activeTyres();

private:
    void roadWheels(bool shown);
    void flightWheels(bool shown);
};
