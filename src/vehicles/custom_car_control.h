#pragma once

#include "platform/platform.h"

namespace kits {
class RaceCarController;
}

// Holds an AI racer of the racing kit at a fixed top speed and, once the
// race has run half a minute, keeps its boost full so the field closes up.
class CustomCarControl final : public platform::Behaviour {
public:
    platform::Ref<kits::RaceCarController> my_Controls;
    bool control = false;

    static constexpr float kBoost = 1000.0f;
    // The kit's controller reads its top speed in km/h.
    static constexpr float kTopSpeed = 200.0f;
    static constexpr float kControlAfter = 30.0f;  // seconds

    void StartControlling();

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
};
