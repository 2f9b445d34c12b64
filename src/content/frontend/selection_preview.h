#pragma once

#include <vector>

#include "platform/platform.h"

// The selection panels' test scene: a small menu that opens each panel, and
// each panel's back button that returns to it.
class SelectionPreview final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> menu;
    std::vector<platform::Ref<platform::Object>> panels;

    void ShowMenu();
    void ShowPanel(int index);
};
