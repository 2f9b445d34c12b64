#pragma once

#include "platform/component.h"

// The player's plain round: pushed once at start, gone after a second.
class PlayerBulletMover final : public platform::Behaviour {
public:
    float Speed = 80.0f;

protected:
    void onStart() override;
};
