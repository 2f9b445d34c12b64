#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// A key or a virtual button that works an on-screen button as a click on it
// would: the first of `targets` that is showing and can be clicked (not
// locked, not covered by a panel) takes the click. Listing one button per
// HUD lets one key mean "the transform button of whichever HUD is up".
class ButtonShortcut final : public platform::Behaviour {
public:
    std::vector<std::string> keys;  // key names, as Input::getKey takes them
    std::string button;             // a virtual button (a pad's, say); empty for none
    std::vector<platform::Ref<platform::Object>> targets;
    platform::Ref<platform::Object> lastClicked;  // the target the latest shortcut reached

    // Clicks the first target that takes it; false when none could.
    bool trigger();

protected:
    void onFrame(const platform::Frame& frame) override;
};
