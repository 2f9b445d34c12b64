#pragma once

#include "platform/platform.h"

// Sits on the player's cars: a flying car that touches a building lands as a car.
class PlayerChange final : public platform::Behaviour {
protected:
    void onCollisionEnter(const platform::Collision& collision) override;
};
