#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ui/ui.h"

namespace platform {

// On-screen controls for touch screens. They hold virtual axes and buttons in
// their engine's Input, where they mix with the devices, so game code reads
// "Horizontal" the same whether it came from a key, a stick or a thumb, with
// or without a window.

// A thumb stick: the knob's offset from the centre, over movementRange
// layout units, is the axis value (-1…1 each way, y up).
class VirtualJoystick : public Behaviour, public PointerHandler {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float movementRange = 100.0f;
    glm::vec2 value{0.0f};  // what it holds now

    void onPointerDown(const PointerEvent& e) override { onDrag(e); }
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void onDisable() override;
};

// Exponential smoothing of a track pad's output: 0 follows the finger at once,
// values towards 1 glide.
float smoothTouch(float previous, float target, float smoothing);

// A camera track pad: finger motion over it becomes "Mouse X"/"Mouse Y" in
// axis units per layout unit dragged (times sensitivity), smoothed per frame.
class TouchPad : public Behaviour, public PointerHandler {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;
    float touchSmoothing = 0.5f;
    glm::vec2 output{0.0f};

    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent&) override { m_touching = false; }

protected:
    void onFrame(const Frame& frame) override;
    void onDisable() override;

private:
    glm::vec2 m_pending{0.0f};
    bool m_touching = false;
};

// Holds a virtual button ("Fire2", "FireMissile", …) while pressed.
class VirtualButton : public Component, public PointerHandler {
public:
    std::string buttonName = "Fire2";
    bool held = false;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;

protected:
    void onDisable() override;
};

}  // namespace platform
