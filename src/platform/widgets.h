#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/value.h"

namespace platform {

// The data side of the game's UI widgets. The UI layer lays them out, draws
// them and routes pointer input to them; game code and scenario files only
// see these fields and operations.

class Text : public Component {
public:
    enum class Alignment { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, MiddleRight, LowerCenter };
    std::string text;
    glm::vec4 color{1.0f};
    int fontSize = 14;
    Alignment alignment = Alignment::MiddleCenter;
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

    void bind(Component& target, std::string op, Value arg = {}) { onClick.push_back({Ref<Component>(&target), std::move(op), std::move(arg)}); }
    void addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void removeAllListeners() { m_listeners.clear(); }
    // A press as a pointer would make it: ignored unless the button can be used.
    bool press();
    bool canPress() const { return interactable && isActiveAndEnabled(); }

private:
    std::vector<std::function<void()>> m_listeners;
};

class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    void setValue(float v);
    void addListener(std::function<void(float)> listener) { m_listeners.push_back(std::move(listener)); }

private:
    std::vector<std::function<void(float)>> m_listeners;
};

class InputField : public Component {
public:
    std::string text;
    int characterLimit = 0;
    void setText(std::string t);
    void addListener(std::function<void(const std::string&)> listener) { m_listeners.push_back(std::move(listener)); }

private:
    std::vector<std::function<void(const std::string&)>> m_listeners;
};

}  // namespace platform
