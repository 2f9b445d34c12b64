#pragma once

#include "platform/platform.h"

// Puts a panel's 3D stage (its camera, plinth and models) on show exactly
// while the panel is, so each selection panel brings its own view of the
// models and hands the screen back when it closes.
class SelectionStage final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> stage;

protected:
    void onEnable() override;
    void onDisable() override;
};
