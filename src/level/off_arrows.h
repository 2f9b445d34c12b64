#pragma once

#include <vector>

#include "platform/platform.h"

// Swaps the guide arrows once the player's vehicle drives through.
class off_arrows final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> arrows_to_off;
    std::vector<platform::Ref<platform::Object>> arrows_to_on;

protected:
    void onTriggerEnter(platform::Collider& other) override;
};
