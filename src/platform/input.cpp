/*
 * Merges device, on-screen and scripted input into one answer per named button or axis. Setters
 * store into separate maps, and beginFrame gathers the buttons of all three into m_held, keeping
 * the last set in m_previous so that presses and releases show as differences between the two.
 * Button changes therefore show from the next beginFrame on, while axes are read from their maps
 * when asked. Scripted holds carry an end time measured against m_now, the time of the latest
 * beginFrame.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A scripted value still running wins outright, even at 0. Otherwise the stronger of device and
// on-screen counts: 0.3 against -0.8 gives -0.8, and a tie goes to the device.
float Input::getAxis(std::string_view name) const {
    if (auto it = m_scriptAxes.find(name); it != m_scriptAxes.end() && it->second.until > m_now) {
        return it->second.value;
    }
    // Sticks and keys stay within -1..1 by themselves; pointer motion axes
    // ("Mouse X") are deltas and must not be cut short on a fast swipe.
    float device = 0.0f;
    if (auto it = m_deviceAxes.find(name); it != m_deviceAxes.end()) device = it->second;
    const float onScreen = virtualAxis(name);
    return std::abs(onScreen) > std::abs(device) ? onScreen : device;
}

void Input::setVirtualAxis(std::string_view name, float value) { m_virtualAxes[std::string(name)] = value; }

void Input::clearVirtualAxis(std::string_view name) {
    if (auto it = m_virtualAxes.find(name); it != m_virtualAxes.end()) m_virtualAxes.erase(it);
}

float Input::virtualAxis(std::string_view name) const {
    const auto it = m_virtualAxes.find(name);
    return it == m_virtualAxes.end() ? 0.0f : it->second;
}

void Input::setVirtualButton(std::string_view name, bool held) {
    if (held) {
        m_virtualButtons.emplace(name);
        // Remembered apart from the hold, so a press and release that both fall between two frames
        // still counts as held for one frame.
        m_tapped.emplace(name);
    } else if (auto it = m_virtualButtons.find(name); it != m_virtualButtons.end()) {
        m_virtualButtons.erase(it);
    }
}

bool Input::virtualButton(std::string_view name) const { return m_virtualButtons.count(name) > 0; }

bool Input::getButton(std::string_view name) const { return m_held.count(name) > 0; }
bool Input::getButtonDown(std::string_view name) const {
    // Consuming hides the press edge alone; getButton still answers true while the button is held.
    return m_held.count(name) && !m_previous.count(name) && !m_consumed.count(name);
}
bool Input::getButtonUp(std::string_view name) const {
    return !m_held.count(name) && m_previous.count(name) && !m_consumedUp.count(name);
}

void Input::setButtonSources(std::string_view name, std::vector<std::string> sources) {
    if (auto it = m_sources.find(name); it != m_sources.end()) {
        if (it->second != sources) it->second = std::move(sources);
        return;
    }
    m_sources.emplace(std::string(name), std::move(sources));
}

void Input::consume(std::string_view name) {
    // Marking a button that is not held would make the next beginFrame treat it as a used-up press
    // being released.
    if (!m_held.count(name)) return;
    m_consumed.emplace(name);
    // A button fed by others is used up too once none of its held sources is left unconsumed. With
    // sources Space and Return, consuming Space also consumes the button, unless Return is held as
    // well.
    for (const auto& [button, sources] : m_sources) {
        if (!m_held.count(button) || m_consumed.count(button)) continue;
        bool usedUp = false, other = false;
        for (const std::string& s : sources) {
            if (!m_held.count(s)) continue;
            (m_consumed.count(s) ? usedUp : other) = true;
        }
        if (usedUp && !other) m_consumed.insert(button);
    }
}

void Input::setDeviceAxis(std::string_view name, float value) { m_deviceAxes[std::string(name)] = value; }
void Input::setDeviceButton(std::string_view name, bool held) { m_deviceButtons[std::string(name)] = held; }

// The span counts from the latest beginFrame, not from the moment of the call, and a new hold of
// the same name replaces the old one.
void Input::holdAxis(std::string_view name, float value, double seconds) {
    m_scriptAxes[std::string(name)] = {value, m_now + seconds};
}

void Input::holdButton(std::string_view name, double seconds) { m_scriptButtons[std::string(name)] = m_now + seconds; }

// Names from padButtonNames are pressed above 0.5 and let go at 0.5 or below, which ends a running
// hold early. Other names are taken as axes of pad 0.
void Input::holdPad(std::string_view name, float value, double seconds) {
    const auto& buttons = padButtonNames();
    if (std::find(buttons.begin(), buttons.end(), name) != buttons.end()) {
        if (value > 0.5f) holdButton(padButton(0, name), seconds);
        else m_scriptButtons.erase(padButton(0, name));
        return;
    }
    holdAxis(padAxis(0, name), std::clamp(value, -1.0f, 1.0f), seconds);
}

void Input::moveMouse(glm::vec2 pixels, double seconds) {
    // A span of no time moves the whole way in the next frame.
    m_scriptMotion.push_back({pixels, m_now, m_now + std::max(seconds, 1e-9)});
}

// Looks in the script's own map, so a scripted key shows here before the next beginFrame puts it
// into m_held.
bool Input::scriptedKey(std::string_view key) const {
    const auto it = m_scriptButtons.find(keyButton(key));
    return it != m_scriptButtons.end() && it->second > m_now;
}

float Input::scriptedPad(std::string_view name) const {
    if (auto it = m_scriptButtons.find(padButton(0, name)); it != m_scriptButtons.end() && it->second > m_now) return 1.0f;
    if (auto it = m_scriptAxes.find(padAxis(0, name)); it != m_scriptAxes.end() && it->second.until > m_now) return it->second.value;
    return 0.0f;
}

// Pays out each move by the share of its span that passed since the last call, so no part is given
// twice. A move of 100 pixels over 1 s, first taken after 0.25 s, gives 25; taken again at 0.5 s,
// it gives 25 more.
glm::vec2 Input::takeScriptedMouseMotion() {
    glm::vec2 total{0.0f};
    const double from = m_motionTakenAt, to = m_now;
    for (const Motion& m : m_scriptMotion) {
        const double overlap = std::min(to, m.until) - std::max(from, m.from);
        if (overlap > 0) total += m.pixels * static_cast<float>(overlap / (m.until - m.from));
    }
    std::erase_if(m_scriptMotion, [&](const Motion& m) { return m.until <= to; });
    m_motionTakenAt = to;
    return total;
}

const std::vector<std::string>& Input::keyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        for (int i = 1; i <= 12; ++i) n.push_back("F" + std::to_string(i));
        for (int i = 0; i <= 9; ++i) n.push_back("Keypad" + std::to_string(i));
        for (const char* k : {"KeypadEnter", "KeypadPlus", "KeypadMinus", "Space", "Return", "Escape", "Tab", "Backspace",
                              "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl",
                              "RightControl", "LeftAlt", "RightAlt", "Comma", "Period", "Minus", "Equals"}) {
            n.emplace_back(k);
        }
        return n;
    }();
    return names;
}

const std::vector<std::string>& Input::padButtonNames() {
    static const std::vector<std::string> names{"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                                                "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
    return names;
}

const std::vector<std::string>& Input::padAxisNames() {
    static const std::vector<std::string> names{"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
    return names;
}

// m_held is left alone, so at the next beginFrame a button that was down reports one release,
// unless the feed or a setter presses it again.
void Input::releaseAll() {
    m_scriptMotion.clear();
    m_scriptAxes.clear();
    m_scriptButtons.clear();
    m_deviceAxes.clear();
    m_deviceButtons.clear();
    m_virtualAxes.clear();
    m_virtualButtons.clear();
    m_tapped.clear();
    m_touches.clear();
    m_consumed.clear();
    m_consumedUp.clear();
}

void Input::beginFrame(double realTime) {
    m_now = realTime;
    // The feed runs after the time is set and before m_held is rebuilt, so what it sets counts in
    // this very frame.
    if (m_feed) m_feed(*this);
    m_previous = std::move(m_held);
    m_held.clear();
    for (const auto& [name, held] : m_deviceButtons) {
        if (held) m_held.insert(name);
    }
    m_held.insert(m_virtualButtons.begin(), m_virtualButtons.end());
    m_held.insert(m_tapped.begin(), m_tapped.end());
    m_tapped.clear();
    for (auto it = m_scriptButtons.begin(); it != m_scriptButtons.end();) {
        // A hold of 0.5 s set at time 2 is still in at 2.4 and dropped at 2.5.
        if (it->second > m_now) {
            m_held.insert(it->first);
            ++it;
        } else {
            it = m_scriptButtons.erase(it);
        }
    }
    std::erase_if(m_scriptAxes, [&](const auto& kv) { return kv.second.until <= m_now; });
    // A used-up press stays used up while it is held; its release is swallowed too.
    m_consumedUp.clear();
    // A consumed button that is no longer held moves to m_consumedUp, which blocks getButtonUp for
    // this one frame; after that a fresh press counts normally.
    for (auto it = m_consumed.begin(); it != m_consumed.end();) {
        if (m_held.count(*it)) {
            ++it;
        } else {
            m_consumedUp.insert(*it);
            it = m_consumed.erase(it);
        }
    }
}

}  // namespace platform
