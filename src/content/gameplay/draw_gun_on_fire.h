#pragma once

#include <string>

#include "platform/platform.h"

// The fire key of a robot with no gun in hand draws its gun, as the HUD's
// Gun button would, so the first press already shoots: the gun that comes
// out fires while the key is still held. Only while the robot is the form in
// play, its HUD is up and the game runs.
class DrawGunOnFire final : public platform::Behaviour {
public:
    std::string fireButton = "Fire1";
    int draws = 0;  // how many times a press drew the gun

protected:
    void onFrame(const platform::Frame& frame) override;
};
