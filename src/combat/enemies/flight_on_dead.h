#pragma once

#include "platform/platform.h"

// Receives the death notification "OnDead" on flying enemies; their fall and
// wreck belong to the damage model.
class FlightOnDead final : public platform::Behaviour {
public:
    void OnDead() {}
};
