#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// Virtual axes and buttons by name ("Horizontal", "Fire2", ...). Devices (the
// window's keyboard, mouse, touch and gamepad) write raw values each frame;
// scenario files hold an axis or a button for a span of real time. Game code
// only reads.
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
    std::set<std::string, std::less<>> m_held, m_previous;
    double m_now = 0.0;
};

}  // namespace platform
