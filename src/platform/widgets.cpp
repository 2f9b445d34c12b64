#include "platform/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace platform {

bool Button::press() {
    if (!canPress()) return false;
    // Bindings may change the scene under us (a panel closes, a scene loads).
    auto bindings = onClick;
    auto listeners = m_listeners;
    for (auto& b : bindings) {
        Component* target = b.target.get();
        if (!target) {
            Log::error("button \"" + object().name() + "\" is bound to " + b.op + " on an object that is gone");
            continue;
        }
        target->call(b.op, b.arg);
    }
    for (auto& l : listeners) l();
    return true;
}

void Slider::setValue(float v) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    auto listeners = m_listeners;
    for (auto& l : listeners) l(value);
}

void InputField::setText(std::string t) {
    if (characterLimit > 0 && t.size() > static_cast<size_t>(characterLimit)) t.resize(static_cast<size_t>(characterLimit));
    if (t == text) return;
    text = std::move(t);
    auto listeners = m_listeners;
    for (auto& l : listeners) l(text);
}

}  // namespace platform

using namespace platform;

// Colours are glm::vec4: code sets them through Value::any; scripts cannot spell them.
MECHDRIVE_CLASS(Text) { cls.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color)
        .field("alignment", &Text::alignment); }
MECHDRIVE_CLASS(Image) {
    cls.field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount).field("raycastTarget", &Image::raycastTarget)
        .field("color", &Image::color).field("fillMethod", &Image::fillMethod);
}
MECHDRIVE_CLASS(Button) { cls.field("interactable", &Button::interactable).op("press", &Button::press); }
MECHDRIVE_CLASS(Slider) {
    cls.field("value", &Slider::value).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable).op("setValue", &Slider::setValue);
}
MECHDRIVE_CLASS(InputField) {
    cls.field("text", &InputField::text).field("characterLimit", &InputField::characterLimit).op("setText", &InputField::setText);
}
