#pragma once

#include "platform/component.h"

// On the player's robot form: the kits' own health pieces there (the
// shooter character's, an AI shooter's) pass their hits on to the level's
// player health by the game's rules instead of keeping them.
// - shooter health taking a hit: 3 × (L div 4) + 4 (nothing in races); in
//   zombie mode the hit times the health's multiplier instead;
// - AI-shooter health taking a hit: (L + 1) × 0.75 (nothing in races), and
//   that health itself stays full.
class PlayerHealthRelay final : public platform::Behaviour {
public:
    // What a hit of `lost` shooter hit points costs the player.
    static float shooterHitLoss(float lost);
    // What a hit on an AI shooter's health costs the player.
    static float aiShooterHitLoss();

protected:
    void onStart() override;
};
