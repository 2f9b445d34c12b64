#pragma once

#include "platform/platform.h"

// Calls the lift it sits on: when the player's form steps onto the platform
// while it rests at the bottom, the lift's shuttle runs one more trip.
class LiftCall final : public platform::Behaviour {
public:
    float reach = 1.8f;   // metres from the platform's centre, across
    float height = 2.0f;  // metres above the platform that still count

    // Whether the player's form stands on the platform now.
    bool playerAboard() const;

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    bool m_aboard = false;
};
