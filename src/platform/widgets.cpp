/*
 * Holds the state changes behind the widgets and registers their fields and operations by name. A
 * setter first brings its input into range, returns early when nothing would change, and stores
 * the new value before it tells the listeners. A listener therefore reads the new state, and one
 * that sets the same value again ends there instead of looping.
 */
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
    for (auto& b : bindings) {
        // Looked up on each turn, since an earlier binding may have destroyed this target; a lost
        // one is logged and the rest still run.
        Component* target = b.target.get();
        if (!target) {
            Log::error("button \"" + object().name() + "\" is bound to " + b.op + " on an object that is gone");
            continue;
        }
        target->call(b.op, b.arg);
    }
    onClicked.raise();
    return true;
}

void Slider::setValue(float v) {
    // Infinities are dropped, not clamped to an end. NaN must stop here because it compares false
    // with everything and would pass through the clamp.
    if (!std::isfinite(v)) return;
    // The ends are sorted because std::clamp needs low <= high: with minValue 10 and maxValue 0,
    // 12 becomes 10.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    onValueChanged.raise(value);
}

void InputField::setText(std::string t) {
    // A limit of zero or less means no limit. Cutting comes before the comparison, so text that
    // differs only past the limit raises nothing.
    if (characterLimit > 0 && t.size() > static_cast<size_t>(characterLimit)) t.resize(static_cast<size_t>(characterLimit));
    if (t == text) return;
    text = std::move(t);
    onValueChanged.raise(text);
}

void InputField::endEdit() {
    // A copy: a listener may well write the field it is told about.
    const std::string final = text;
    onEndEdit.raise(final);
}

void Dropdown::setValue(int v) {
    // With three options 7 becomes 2; with none, `last` is 0 and so is the value.
    const int last = std::max(static_cast<int>(options.size()) - 1, 0);
    v = std::clamp(v, 0, last);
    if (v == value) return;
    value = v;
    // Runs before the listeners so they see a matching caption. An unchanged value returns
    // earlier, so code that replaces the options calls this itself.
    refreshShownValue();
    onValueChanged.raise(value);
}

std::string Dropdown::selectedText() const {
    // The options can change without the value, so the index is checked again; out of range gives
    // an empty caption.
    if (value < 0 || value >= static_cast<int>(options.size())) return {};
    return options[static_cast<size_t>(value)];
}

void Dropdown::refreshShownValue() {
    if (Text* caption = captionText.get()) caption->text = selectedText();
}

}  // namespace platform

using namespace platform;

MECHDRIVE_CLASS(Text) { cls.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color)
        .field("alignment", &Text::alignment).field("outline", &Text::outline); }
MECHDRIVE_CLASS(Image) {
    cls.field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount).field("raycastTarget", &Image::raycastTarget)
        .field("color", &Image::color).field("fillMethod", &Image::fillMethod).field("background", &Image::background);
}
MECHDRIVE_CLASS(Button) {
    cls.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .op("Press", &Button::press);
}
MECHDRIVE_CLASS(Slider) {
    // The value is registered as the plain member, while SetValue goes through the clamp and the
    // listeners.
    cls.field("value", &Slider::value).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue)
        .field("interactable", &Slider::interactable).op("SetValue", &Slider::setValue);
}
MECHDRIVE_CLASS(InputField) {
    cls.field("text", &InputField::text).field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .op("SetText", &InputField::setText).op("EndEdit", &InputField::endEdit);
}
MECHDRIVE_CLASS(Dropdown) {
    cls.field("options", &Dropdown::options).field("value", &Dropdown::value).field("interactable", &Dropdown::interactable)
        .field("captionText", &Dropdown::captionText).op("SetValue", &Dropdown::setValue);
}
