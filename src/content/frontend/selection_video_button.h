#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace kits {
class AdService;
}

// A watch-a-video button of the shop: asks the ad service for a rewarded
// video and, once it is watched to the end, marks `ownKey` owned (when set)
// and calls `op` on `target` (with `arg` when it is 0 or more).
class SelectionVideoButton final : public platform::Behaviour {
public:
    platform::Ref<platform::Component> target;
    std::string op;
    int arg = -1;
    std::string ownKey;
    // For a button that unlocks whatever its panel shows: the index shown,
    // which then names both the owned key (ownPrefix followed by it) and `arg`.
    std::string ownPrefix;
    std::function<int()> shown;

    void Watch();

protected:
    void onDestroy() override;

private:
    void listen();
    platform::Ref<kits::AdService> m_service;
    uint64_t m_listener = 0;
};
