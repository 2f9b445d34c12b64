#pragma once

#include "platform/platform.h"

namespace content::frontend {

struct SelectionPanels {
    platform::Object* robotSelection = nullptr;
    platform::Object* robotGunSelection = nullptr;
    platform::Object* carGunSelection = nullptr;
};

// Builds the three selection panels (inactive) under `canvas`, with their behaviours and 3D turntables.
SelectionPanels buildSelectionPanels(platform::Scene& scene, platform::Object& canvas);

}  // namespace content::frontend
