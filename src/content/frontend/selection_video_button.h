#pragma once

#include <string>

#include "platform/platform.h"

// A watch-a-video button of the shop: asks the ad service for a rewarded
// video and, once it is watched to the end, marks `ownKey` owned (when set)
// and calls `op` on `target` (with `arg` when it is 0 or more).
class SelectionVideoButton final : public platform::Behaviour {
public:
    platform::Ref<platform::Component> target;
    std::string op;
    int arg = -1;
    std::string ownKey;

    void Watch();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    uint64_t m_listener = 0;
};
