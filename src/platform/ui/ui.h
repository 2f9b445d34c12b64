#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/multicast.h"
#include "platform/widgets.h"

namespace platform {

// A rectangle on the screen in pixels, from the top-left corner.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    // Edges included, so a gesture at fraction 1 of a control still lands on it.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// The root of a UI tree. Canvases draw in ascending sorting order (ties in
// scene order), so the highest order is on top and is hit first. Layout units
// are pixels of the reference resolution; the canvas scales them so the whole
// reference area fits the window (match < 0), or blends between matching
// width (0) and height (1).
// Keys and the pad move a focus over the controls of the topmost canvas
// (docs/controls.md); a canvas the game is played through, whose arrows,
// Space and stick steer the player, turns `keyNavigation` off so they stay
// the game's and its buttons are left to their shortcuts.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool keyNavigation = true;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = -1.0f;
    // Pixels per layout unit for a window of width × height pixels.
    float scaleFactor(float width, float height) const;
};

// Where a UI object sits inside its parent's rectangle, in layout units with
// y upwards: anchors are fractions of the parent (0,0 bottom-left, 1,1
// top-right); the pivot is the point of this rectangle placed at
// anchoredPosition from the anchors' reference point; sizeDelta adds to the
// anchors' span (the size, when both anchors coincide). An object under a
// canvas with no layout fills its parent.
class RectLayout : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void setAnchors(float minX, float minY, float maxX, float maxY) {
        anchorMin = {minX, minY};
        anchorMax = {maxX, maxY};
    }
    void setPivot(float x, float y) { pivot = {x, y}; }
    void setPosition(float x, float y) { anchoredPosition = {x, y}; }
    void setSize(float w, float h) { sizeDelta = {w, h}; }
    // Anchored at one point of the parent, e.g. (0.5, 1) for the top centre,
    // with the pivot there too: the usual way to place a fixed-size control.
    void place(float anchorX, float anchorY, float x, float y, float w, float h) {
        setAnchors(anchorX, anchorY, anchorX, anchorY);
        setPivot(anchorX, anchorY);
        setPosition(x, y);
        setSize(w, h);
    }
    void stretch() {
        setAnchors(0, 0, 1, 1);
        setPivot(0.5f, 0.5f);
        setPosition(0, 0);
        setSize(0, 0);
    }
};

// Lays a child rectangle (layout units, y up, origin at the parent's
// bottom-left) out inside a parent of `parentSize`; returns {min, max}.
std::pair<glm::vec2, glm::vec2> layoutRect(const RectLayout& r, glm::vec2 parentSize);

class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    Multicast<bool> onValueChanged;
    void setIsOn(bool on);
    void toggle() { setIsOn(!isOn); }
    uint64_t addListener(std::function<void(bool)> listener) { return onValueChanged.add(std::move(listener)); }
    void removeListener(uint64_t id) { onValueChanged.remove(id); }
    bool canPress() const { return interactable && isActiveAndEnabled(); }
};

// Marks the button (or toggle) on its object as its panel's way back:
// Escape and the pad's B press it while it shows, can be pressed and sits on
// the canvas the keys work. When several show there, the one activated last
// (the newest panel) wins.
class BackControl : public Component {
public:
    // Rises each time a back control is activated, so the newest compares highest.
    uint64_t activation() const { return m_activation; }

protected:
    void onEnable() override;

private:
    uint64_t m_activation = 0;
};

// Marks a shown message or dialog (a panel over the screen that waits for an
// answer). While it shows it lies over every other part of its canvas, drawn
// after them, and it takes every press beneath it: on its own canvas and on
// every canvas under it, wherever the press lands, nothing but the dialog's
// own controls can be pressed, by pointer or keys. Canvases drawn over it
// (an advert, a loading card) keep their presses. Of several dialogs the one
// drawn last is the one on top.
class Dialog : public Component {};

struct PointerEvent {
    int pointerId = 0;          // 0 the mouse, then one per finger
    glm::vec2 position{0.0f};   // pixels from the top-left
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    ScreenRect rect;            // the handler's rectangle
    float scale = 1.0f;         // its pixels per layout unit
    bool pressed = false;       // whether this pointer holds a press
};

// Components that want raw pointer input on their object's rectangle inherit
// this too (the on-screen joystick and track pad do). Drags go to the handler
// the press began on; enter and exit go to whatever the pointer crosses,
// pressed or not, so a grid of cells can paint the cells a drag runs over.
// A pointer enters before it presses; a finger or scripted pointer exits as
// it lifts, the mouse only when it moves away.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
};

// Lays out every canvas, hit-tests pointers against the result and routes
// presses to buttons, toggles, sliders, input fields, dropdowns and pointer
// handlers. An open dropdown list lies over everything else: a press on one
// of its rows picks that option, a press anywhere else closes it and then
// goes on to whatever it lands on.
// Needs no graphics: layout works in rectangles and never measures text, so
// headless runs and tests drive it with pointer calls and no GL or fonts.
// While installed it is the engine's pointer router, so scripted clicks
// hit-test like a finger.
class UiSystem : public System, public PointerRouter {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void added(Engine& engine) override;
    void removed(Engine& engine) override;
    // The scripted gestures, each on a fresh layout of the active scene and
    // with a pointer of its own, so a held mouse is left alone.
    bool click(Object& object, std::string& why) override;
    bool clickAt(Object& object, glm::vec2 fraction, std::string& why) override;
    bool choose(Object& dropdown, int option, std::string& why) override;
    bool drag(Object& from, Object& to, std::string& why) override;
    bool type(Object& field, std::string_view text, std::string& why) override;

    void setScreenSize(int width, int height);
    glm::vec2 screenSize() const { return m_screen; }

    struct Element {
        Ref<Object> object;
        ScreenRect rect;
        float scale = 1.0f;       // pixels per layout unit
        int canvasOrder = 0;      // the canvas's sorting order
        int drawIndex = 0;        // position in drawing order
        int dialogs = 0;          // how many shown dialogs it lies in (itself included)
    };
    // Active UI objects in drawing order (last drawn is on top).
    const std::vector<Element>& elements() const { return m_elements; }
    const Element* find(const Object& o) const;
    void layout(Scene& scene);
    void afterLate(Scene& scene, const Frame& frame) override;
    void sceneUnloading(Scene& scene) override;

    // The topmost object under the point that takes pointer input: an image
    // with raycastTarget, a button, toggle, slider, input field, dropdown or
    // pointer handler, or the dropdown whose open list covers the point.
    // Inactive objects are never hit; a disabled control still blocks what
    // lies beneath it. Beneath a shown dialog every point picks the dialog.
    Object* pick(glm::vec2 position) const;
    // The shown dialog on top, or null.
    Object* topDialog() const;

    // The dropdown whose option list is open, if any; the screen rectangle of
    // one of its rows (a row is as tall and wide as the dropdown, the list
    // hangs below it, or above when the screen has no room below); the row
    // under a point, or -1.
    Dropdown* openDropdown() const { return m_open.get(); }
    ScreenRect optionRect(int index) const;
    int optionAt(glm::vec2 position) const;
    void closeDropdown() { m_open.reset(); }

    // Pointer input in pixels from the top-left; true when the UI took it.
    bool pointerDown(glm::vec2 position, int pointerId = 0);
    void pointerMove(glm::vec2 position, int pointerId = 0);
    bool pointerUp(glm::vec2 position, int pointerId = 0);
    // A press and release at the centre of the object, as a finger would make
    // it, on the current layout. False (with the reason in `why`) when
    // something else is hit first, the centre is off the screen or the
    // control is locked.
    bool clickObject(Object& object, std::string* why = nullptr);

    // Text typed while an input field has focus.
    InputField* focused() const { return m_focus.get(); }
    bool isPressed(const Object& o) const;
    void textInput(std::string_view utf8);
    void backspace();
    // Ends the focused field's edit (it hears onEndEdit) and drops the focus.
    void blur() { setFocus(nullptr); }

    // Keyboard and gamepad navigation. beginFrame turns the keys and pad 0
    // into these commands; each is true when the UI used it, and the keys
    // that made it are then used up in Input for every later reader.
    enum class Nav { Up, Down, Left, Right, Next, Previous, Submit, Back };
    bool navigate(Nav command);
    void beginFrame(Scene& scene, const Frame& frame) override;
    // The control the keys work, or null: nothing is focused until the first
    // navigation key, and a pointer press drops the focus again.
    Object* focusedControl() const { return m_keyFocus.get(); }
    // Puts the focus on a control the keys can reach (false, and nothing
    // changes, when they cannot), as if the player had moved there.
    bool focusControl(Object& control);
    // What the keys can reach now, in reading order (rows top to bottom, each
    // left to right): interactable controls whose centre shows on the screen,
    // not covered, on the topmost canvas that has any.
    std::vector<Object*> navigableControls() const;
    // The row of the open dropdown list the keys are on, or -1.
    int highlightedOption() const { return m_open ? m_highlight : -1; }

private:
    struct Press {
        int pointerId;
        Ref<Object> target;  // what was pressed (a control or a handler's object)
        glm::vec2 start, last;
    };
    struct Hover {
        int pointerId;
        Ref<Object> target;  // the control the pointer is over
    };
    void collect(Object& o, ScreenRect parent, float scale, int order, int dialogs);
    Press* press(int pointerId);
    void dragSlider(Slider& s, const Element& e, glm::vec2 p);
    void setFocus(InputField* field);
    void hover(int pointerId, Object* over, glm::vec2 p, bool pressed);
    // What a finger at `point` would meet on its way to `object`; false with
    // the reason when it would not reach it.
    bool reaches(Object& object, glm::vec2 point, std::string* why) const;
    bool pressAt(Object& object, glm::vec2 point, std::string* why);
    void refresh();
    // Keeps the key focus on a control the keys can reach: one that hid,
    // locked or went under a newer panel hands it to the nearest.
    void settleFocus();
    void setKeyFocus(Object* control);
    bool moveFocus(Nav direction);
    bool submit();
    bool back();
    void dropKeyFocus();

    Engine& m_engine;
    glm::vec2 m_screen{1280.0f, 720.0f};
    std::vector<Element> m_elements;
    int m_topDialog = -1;  // the element of the shown dialog on top, or -1
    std::vector<Press> m_presses;
    std::vector<Hover> m_hovers;
    Ref<InputField> m_focus;
    Ref<Dropdown> m_open;
    Ref<Object> m_keyFocus;
    std::vector<Ref<Object>> m_behind;  // focuses under the panels opened over them, newest last
    bool m_navigating = false;       // a navigation key has been used since the last pointer press
    glm::vec2 m_lastFocus{0.0f};     // where the focus was, for the nearest control to take it over
    int m_highlight = -1;            // the open list's row the keys are on; -1 its chosen one
    bool m_editEnded = false;        // an edit ended since the last frame began
    int m_heldDirection = -1;        // the direction key or stick held, for repeats
    double m_repeatIn = 0.0;
    int m_stickDirection = -1;
};

// Only printable characters go into an input field: control characters and
// new lines are dropped, and a character is never cut in half at the limit.
std::string printableText(std::string_view utf8);

// Calls every active behaviour's onGui hook (the immediate-mode overlay
// pass); windowed runs call it once a frame inside the UI frame.
void runGuiPass(Scene& scene);

}  // namespace platform
