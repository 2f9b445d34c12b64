#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/multicast.h"
#include "platform/value.h"

namespace platform {

// The data side of the game's UI widgets. The UI layer lays them out, draws
// them and routes pointer input to them; game code and scenario files only
// see these fields and operations. Runtime listeners sit on Multicast lists,
// so a listener tied to a component goes quiet once that component is gone.

class Text : public Component {
public:
    enum class Alignment { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, MiddleRight, LowerCenter };
    std::string text;
    glm::vec4 color{1.0f};
    int fontSize = 14;
    Alignment alignment = Alignment::MiddleCenter;
    // Drawn around every glyph so a figure reads on any background; a clear
    // colour (alpha 0) draws none.
    glm::vec4 outline{0.0f};
};

class Image : public Component {
public:
    std::string sprite;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    bool raycastTarget = true;
    // How fillAmount hides the image: from the right edge, or clockwise from the top.
    enum class FillMethod { Horizontal, Radial };
    FillMethod fillMethod = FillMethod::Horizontal;
    // The track behind the fill, the image's whole shape, so a bar that is
    // nearly empty still shows how much it could hold; clear (alpha 0) draws none.
    glm::vec4 background{0.0f};
};

// A button's click runs its persistent bindings (set in content: a target
// component, an operation name, an optional argument) and then its runtime
// listeners, in that order.
class Button : public Component {
public:
    struct Binding {
        Ref<Component> target;
        std::string op;
        Value arg;
    };
    bool interactable = true;
    std::vector<Binding> onClick;
    Multicast<> onClicked;
    // Multiplied into the button's image colour: at rest, while held, locked.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 disabledColor{0.55f, 0.55f, 0.55f, 0.7f};

    void bind(Component& target, std::string op, Value arg = {}) { onClick.push_back({Ref<Component>(&target), std::move(op), std::move(arg)}); }
    uint64_t addListener(std::function<void()> listener) { return onClicked.add(std::move(listener)); }
    void removeListener(uint64_t id) { onClicked.remove(id); }
    void removeAllListeners() { onClicked.clear(); }
    // A press as a pointer would make it: ignored unless the button can be used.
    bool press();
    bool canPress() const { return interactable && isActiveAndEnabled(); }
    // The tint the painter applies for this state.
    glm::vec4 tint(bool held) const { return !canPress() ? disabledColor : held ? pressedColor : normalColor; }
};

class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    Multicast<float> onValueChanged;
    void setValue(float v);
    uint64_t addListener(std::function<void(float)> listener) { return onValueChanged.add(std::move(listener)); }
    void removeListener(uint64_t id) { onValueChanged.remove(id); }
    bool canPress() const { return interactable && isActiveAndEnabled(); }
};

// Text changes notify on every keystroke; the end of an edit (Return, or the
// focus moving away) notifies once with the final text.
class InputField : public Component {
public:
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    Multicast<const std::string&> onValueChanged;
    Multicast<const std::string&> onEndEdit;
    void setText(std::string t);
    void endEdit();
    uint64_t addListener(std::function<void(const std::string&)> listener) { return onValueChanged.add(std::move(listener)); }
    void removeListener(uint64_t id) { onValueChanged.remove(id); }
    bool canPress() const { return interactable && isActiveAndEnabled(); }
};

// A choice of one option from a list. The UI layer opens the list on a press
// and sets the value from the row pressed; captionText, when set, shows the
// chosen option.
class Dropdown : public Component {
public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    Ref<Text> captionText;
    Multicast<int> onValueChanged;

    // Clamped into the options; notifies only on a change.
    void setValue(int v);
    // The chosen option's label; empty without options.
    std::string selectedText() const;
    // Writes the chosen option into the caption.
    void refreshShownValue();
    uint64_t addListener(std::function<void(int)> listener) { return onValueChanged.add(std::move(listener)); }
    void removeListener(uint64_t id) { onValueChanged.remove(id); }
    bool canPress() const { return interactable && isActiveAndEnabled(); }

protected:
    void onEnable() override { refreshShownValue(); }
};

}  // namespace platform
