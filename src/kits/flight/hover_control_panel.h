#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

class HoverFlightController;

// The touch controls of a hover flyer: a stick and up and down buttons on
// the HUD. While the panel is enabled its widgets show; disabled, they hide
// and the flyer lets go of whatever they held. The stick and the buttons
// hold the flyer's own axes and buttons (the widgets are the engine's
// joystick and buttons), so a finger flies it as the keys and the pad do.
class HoverControlPanel : public platform::Behaviour {
public:
    platform::Ref<HoverFlightController> controller;
    platform::Ref<platform::Object> stick;
    platform::Ref<platform::Object> upButton;
    platform::Ref<platform::Object> downButton;

    std::vector<platform::Object*> widgets() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace kits
