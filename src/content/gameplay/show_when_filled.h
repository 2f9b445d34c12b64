#pragma once

#include "platform/platform.h"

// Shows `panel` only while `text` says something, so a counter the level
// never fills (points outside a point level) leaves no empty box on the HUD.
// Sits outside the panel, which it switches off.
class ShowWhenFilled final : public platform::Behaviour {
public:
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Object> panel;

protected:
    void onFrame(const platform::Frame& frame) override;
};

// Keeps `other` shown exactly while its own object is: a dialog's shade, a
// panel's 3D stage. Being enable and disable hooks, it follows at once, with
// no frame between.
class ShowWhileShown final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> other;

protected:
    void onEnable() override;
    void onDisable() override;
};
