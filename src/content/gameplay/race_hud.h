#pragma once

#include <string>

#include "platform/platform.h"

namespace kits {
class Minimap;
}

// The race's HUD figures from the race manager: the player's place among the
// racers, the lap being driven and the race clock (the finish time once the
// car is home), and the map centred on the player's car with the rivals on
// it. `panel` holds them and goes away when the race has ended, so
// the result and the end panels have the screen to themselves.
class RaceHud final : public platform::Behaviour {
public:
    platform::Ref<platform::Text> position;
    platform::Ref<platform::Text> lap;
    platform::Ref<platform::Text> clock;
    platform::Ref<platform::Object> panel;
    platform::Ref<kits::Minimap> map;

    // "m:ss.t" for a race time in seconds; a negative time reads 0:00.0.
    static std::string format(float seconds);
    void refresh();

protected:
    void onEnable() override { refresh(); }
    void onFrame(const platform::Frame&) override { refresh(); }
};
