/*
 * Turns pointer events on screen controls into virtual axes and buttons of the engine's Input. The
 * stick and the button write straight from the event, while the pad gathers motion and writes once
 * per frame. Releasing the stick or the button runs the same reset as disabling it; the pad
 * instead glides to rest.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/registry.h"

namespace platform {

namespace {
Input& inputOf(const Component& c) { return c.scene().engine().input(); }
}  // namespace

void VirtualJoystick::onDrag(const PointerEvent& e) {
    const glm::vec2 centre = (e.rect.min + e.rect.max) * 0.5f;
    // movementRange times scale is the full reach: range 100 at scale 2 with the finger 100 to the
    // right gives 0.5. The floor avoids dividing by zero.
    glm::vec2 v = (e.position - centre) / std::max(movementRange * e.scale, 1e-3f);
    v.y = -v.y;
    // Limits the stick to the unit circle, so a full diagonal is about (0.71, 0.71).
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    value = v;
    inputOf(*this).setVirtualAxis(horizontalAxis, v.x);
    inputOf(*this).setVirtualAxis(verticalAxis, v.y);
}

void VirtualJoystick::onPointerUp(const PointerEvent&) { onDisable(); }

void VirtualJoystick::onDisable() {
    value = {0.0f, 0.0f};
    inputOf(*this).clearVirtualAxis(horizontalAxis);
    inputOf(*this).clearVirtualAxis(verticalAxis);
}

float smoothTouch(float previous, float target, float smoothing) {
    // Capped below 1 so the output still moves; at 0.5 a target of 1 gives 0.5, then 0.75.
    const float s = std::clamp(smoothing, 0.0f, 0.99f);
    return previous + (target - previous) * (1.0f - s);
}

void TouchPad::onDrag(const PointerEvent& e) {
    m_touching = true;
    // Adds up, since several drags can arrive before the next onFrame takes them; y flips to point
    // up.
    m_pending += glm::vec2(e.delta.x, -e.delta.y) / std::max(e.scale, 1e-3f);
}

void TouchPad::onFrame(const Frame&) {
    const glm::vec2 target = m_pending * sensitivity;
    m_pending = {0.0f, 0.0f};
    output = {smoothTouch(output.x, target.x, touchSmoothing), smoothTouch(output.y, target.y, touchSmoothing)};
    // Cuts off the fading tail once the finger is up, as smoothing only creeps towards zero.
    if (!m_touching && glm::length(output) < 1e-4f) output = {0.0f, 0.0f};
    inputOf(*this).setVirtualAxis(horizontalAxis, output.x);
    inputOf(*this).setVirtualAxis(verticalAxis, output.y);
}

void TouchPad::onDisable() {
    output = m_pending = {0.0f, 0.0f};
    m_touching = false;
    inputOf(*this).clearVirtualAxis(horizontalAxis);
    inputOf(*this).clearVirtualAxis(verticalAxis);
}

void VirtualButton::onPointerDown(const PointerEvent&) {
    held = true;
    inputOf(*this).setVirtualButton(buttonName, true);
}

void VirtualButton::onPointerUp(const PointerEvent&) { onDisable(); }

void VirtualButton::onDisable() {
    held = false;
    inputOf(*this).setVirtualButton(buttonName, false);
}

}  // namespace platform

using namespace platform;

MECHDRIVE_CLASS(VirtualJoystick) {
    cls.field("horizontalAxis", &VirtualJoystick::horizontalAxis)
        .field("verticalAxis", &VirtualJoystick::verticalAxis)
        .field("movementRange", &VirtualJoystick::movementRange);
}
MECHDRIVE_CLASS(TouchPad) {
    cls.field("horizontalAxis", &TouchPad::horizontalAxis)
        .field("verticalAxis", &TouchPad::verticalAxis)
        .field("sensitivity", &TouchPad::sensitivity)
        .field("touchSmoothing", &TouchPad::touchSmoothing);
}
MECHDRIVE_CLASS(VirtualButton) { cls.field("buttonName", &VirtualButton::buttonName).field("held", &VirtualButton::held); }
