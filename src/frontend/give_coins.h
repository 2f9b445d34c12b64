#pragma once

#include "platform/platform.h"

// The daily gift of coins on the reward panel's button: it pays once a
// calendar day of the device's clock, however often the panel is opened or
// the button pressed. The day paid is stored as a date-time text; one that
// does not read as a date, or lies after today (a clock put back), pays
// nothing and starts the day over from now, so the gift never comes early.
class GiveCoins final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> manager;  // the object carrying manger

    static constexpr float kGift = 500.0f;

    void GiveReward();
};
