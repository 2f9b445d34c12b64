#pragma once

#include "platform/platform.h"

// The pop-up that shows the skin pair just claimed; the game waits behind it.
class skin_panel final : public platform::Behaviour {
public:
    void off();
};
