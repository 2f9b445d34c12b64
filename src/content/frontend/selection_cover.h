#pragma once

#include "platform/platform.h"

// Sits on a panel that another panel (`above`) may open over. While `above`
// shows, this panel keeps running but its look (`content`) is put away, so
// the two never draw over each other and only the top one takes presses and
// keys; when `above` closes, the look comes back.
class SelectionCover final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> above;
    platform::Ref<platform::Object> content;

    // Brings the look in step with `above` at once rather than at the end
    // of the frame (for a control that closes `above` itself).
    void Refresh();

protected:
    void onEnable() override { Refresh(); }
    void onLateFrame(const platform::Frame&) override { Refresh(); }
};
