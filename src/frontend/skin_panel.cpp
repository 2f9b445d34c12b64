/*
 * Restores time scale 1, then deactivates the pop-up's own object.
 */
#include "frontend/skin_panel.h"

using namespace platform;

void skin_panel::off() {
    scene().time().setTimeScale(1.0f);
    object().setActive(false);
}

MECHDRIVE_CLASS(skin_panel) { cls.op("off", &skin_panel::off); }
