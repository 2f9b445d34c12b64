#pragma once

#include "platform/platform.h"

// Keeps `target` showing what `source` shows: its text, its slider's range
// and value, a minimap's target and range, and whether it is shown at all. A form's HUD carries copies of
// the robot HUD's status this way, so the clock and health stay in view in
// the car while the level manager writes one set of widgets.
class HudMirror final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> source;
    platform::Ref<platform::Object> target;

    void copy();

protected:
    void onEnable() override { copy(); }
    void onFrame(const platform::Frame&) override { copy(); }
};
