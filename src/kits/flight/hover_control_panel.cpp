#include "kits/flight/hover_control_panel.h"

#include "kits/flight/hover_flight_controller.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

std::vector<Object*> HoverControlPanel::widgets() const {
    std::vector<Object*> out;
    for (const Ref<Object>& w : {stick, upButton, downButton}) {
        if (Object* o = w.get()) out.push_back(o);
    }
    return out;
}

void HoverControlPanel::onEnable() {
    for (Object* o : widgets()) o->setActive(true);
}

void HoverControlPanel::onDisable() {
    // Hiding a held widget lets go of what it held (the engine's widgets
    // release on disable); the HUD's own climb value goes back to hold.
    for (Object* o : widgets()) o->setActive(false);
    if (HoverFlightController* c = controller.get()) c->setVerticalInput(0.0f);
}

MECHDRIVE_CLASS(HoverControlPanel) {
    cls.field("controller", &HoverControlPanel::controller)
        .field("stick", &HoverControlPanel::stick)
        .field("upButton", &HoverControlPanel::upButton)
        .field("downButton", &HoverControlPanel::downButton)
        .op("SetEnabled", [](HoverControlPanel& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
