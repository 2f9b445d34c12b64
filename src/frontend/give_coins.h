#pragma once

#include "platform/platform.h"

// A gift of coins on a panel's button: it pays once each time the panel
// is shown, however often it is pressed.
class GiveCoins final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> manager;  // the object carrying manger

    static constexpr float kGift = 500.0f;

    void GiveReward();

protected:
    void onEnable() override { m_paid = false; }

private:
    bool m_paid = false;
};
