#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, in pixels from the window's bottom-left corner.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Virtual axes and buttons by name ("Horizontal", "Fire2", ...). Devices (the
// window's keyboard, mouse, touch and gamepad) write raw values each frame;
// on-screen controls (joystick, track pad, buttons) hold values until they
// let go; scenario files hold an axis or a button for a span of real time.
// Game code only reads.
class Input {
public:
    float getAxis(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;

    // Device side: the value an axis or button has this frame.
    void setDeviceAxis(std::string_view name, float value);
    void setDeviceButton(std::string_view name, bool held);
    // Scripted side: held for `seconds` of real time from now.
    void holdAxis(std::string_view name, float value, double seconds);
    void holdButton(std::string_view name, double seconds);
    void releaseAll();

    // Scripted devices, held for `seconds` of real time from now: a key, a
    // button or stick of pad 0 (a button is down while VALUE > 0.5), and mouse
    // motion of `pixels` spread evenly over the span. The key reads held
    // (getKey) at once; what it moves beyond that — axes, bound buttons, the
    // UI's keys — comes from the device mapping, which reads these the way it
    // reads the real keyboard, pad and mouse.
    void holdKey(std::string_view key, double seconds) { holdButton(keyButton(key), seconds); }
    void holdPad(std::string_view name, float value, double seconds);
    void moveMouse(glm::vec2 pixels, double seconds);
    bool scriptedKey(std::string_view key) const;
    // Pad 0's scripted value of a button (1 or 0) or a stick, 0 when none.
    float scriptedPad(std::string_view name) const;
    // The scripted mouse motion due since the last call, in pixels (screen
    // y grows downwards, as the device reports it).
    glm::vec2 takeScriptedMouseMotion();
    // Every name a key, a pad button or a pad stick goes by (docs/controls.md).
    static const std::vector<std::string>& keyNames();
    static const std::vector<std::string>& padButtonNames();
    static const std::vector<std::string>& padAxisNames();
    // The device mapping (keys, pads and mouse into axes and bound buttons),
    // run at the start of every frame before buttons are read, so a scripted
    // key held between two frames is a held key in the very next one.
    void setDeviceFeed(std::function<void(Input&)> feed) { m_feed = std::move(feed); }

    // On-screen control side: held until cleared, headless or windowed. The
    // strongest of a device axis and a virtual one wins. A virtual button
    // pressed and let go between two frames still reads held (and down) in
    // the next frame, so a quick tap is never lost.
    void setVirtualAxis(std::string_view name, float value);
    void clearVirtualAxis(std::string_view name);
    float virtualAxis(std::string_view name) const;
    void setVirtualButton(std::string_view name, bool held);
    bool virtualButton(std::string_view name) const;

    // Keys ("R", "Keypad4", "Space") and mouse buttons (0 left, 1 right,
    // 2 middle) are buttons under reserved names, so devices and scenario
    // files drive them the same way as the virtual buttons.
    static std::string keyButton(std::string_view key) { return "key " + std::string(key); }
    static std::string mouseButton(int index) { return "mouse " + std::to_string(index); }
    bool getKey(std::string_view key) const { return getButton(keyButton(key)); }
    bool getKeyDown(std::string_view key) const { return getButtonDown(keyButton(key)); }
    bool getKeyUp(std::string_view key) const { return getButtonUp(keyButton(key)); }
    bool getMouseButton(int index) const { return getButton(mouseButton(index)); }
    bool getMouseButtonDown(int index) const { return getButtonDown(mouseButton(index)); }
    bool getMouseButtonUp(int index) const { return getButtonUp(mouseButton(index)); }

    // Each gamepad's own buttons and sticks, by the pad's number (0 the first
    // plugged in of those still there) and a name from docs/controls.md:
    // buttons "A", "B", "Start", "DPadUp"…, axes "LeftX", "LeftY" (up is
    // positive), "RightX", "RightY", "LeftTrigger", "RightTrigger". Like keys
    // they are buttons and axes under reserved names, so a scenario file holds
    // "pad 0 A" the way a thumb would.
    static std::string padButton(int pad, std::string_view button) { return "pad " + std::to_string(pad) + " " + std::string(button); }
    static std::string padAxis(int pad, std::string_view axis) { return padButton(pad, axis); }
    bool getPadButton(int pad, std::string_view button) const { return getButton(padButton(pad, button)); }
    bool getPadButtonDown(int pad, std::string_view button) const { return getButtonDown(padButton(pad, button)); }
    float getPadAxis(int pad, std::string_view axis) const { return getAxis(padAxis(pad, axis)); }

    // Device side: the keys, mouse and pad buttons (by their reserved names)
    // that hold a bound button such as "Jump" or "Pause".
    void setButtonSources(std::string_view name, std::vector<std::string> sources);
    // One reader took this press (the UI pressed its focused control with it):
    // for the button, and every bound button held only through used-up
    // sources, getButtonDown reads false for the rest of the frame and
    // getButtonUp misses its release, so no second reader acts on the same
    // press; getButton still reads it held.
    void consume(std::string_view name);
    bool consumed(std::string_view name) const { return m_consumed.count(name) > 0; }

    // The pointer in pixels from the window's bottom-left corner, and the
    // touches of this frame; written by the device side.
    glm::vec2 mousePosition() const { return m_mouse; }
    void setMousePosition(glm::vec2 p) { m_mouse = p; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    Touch getTouch(int index) const { return index >= 0 && index < touchCount() ? m_touches[static_cast<size_t>(index)] : Touch{}; }
    void setTouches(std::vector<Touch> touches) { m_touches = std::move(touches); }

    // Called once at the start of every frame with the real clock.
    void beginFrame(double realTime);

private:
    struct Held {
        float value;
        double until;
    };
    std::map<std::string, float, std::less<>> m_deviceAxes;
    std::map<std::string, bool, std::less<>> m_deviceButtons;
    std::map<std::string, Held, std::less<>> m_scriptAxes;
    std::map<std::string, double, std::less<>> m_scriptButtons;
    std::map<std::string, float, std::less<>> m_virtualAxes;
    std::set<std::string, std::less<>> m_virtualButtons, m_tapped;
    std::set<std::string, std::less<>> m_held, m_previous;
    std::map<std::string, std::vector<std::string>, std::less<>> m_sources;
    std::set<std::string, std::less<>> m_consumed, m_consumedUp;
    double m_now = 0.0;
    struct Motion {
        glm::vec2 pixels;
        double from, until;
    };
    std::vector<Motion> m_scriptMotion;
    double m_motionTakenAt = 0.0;
    std::function<void(Input&)> m_feed;
    glm::vec2 m_mouse{0.0f};
    std::vector<Touch> m_touches;
};

}  // namespace platform
