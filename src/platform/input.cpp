#include "platform/input.h"

#include <algorithm>

namespace platform {

float Input::getAxis(std::string_view name) const {
    if (auto it = m_scriptAxes.find(name); it != m_scriptAxes.end() && it->second.until > m_now) {
        return it->second.value;
    }
    // Sticks and keys stay within -1..1 by themselves; pointer motion axes
    // ("Mouse X") are deltas and must not be cut short on a fast swipe.
    if (auto it = m_deviceAxes.find(name); it != m_deviceAxes.end()) return it->second;
    return 0.0f;
}

bool Input::getButton(std::string_view name) const { return m_held.count(name) > 0; }
bool Input::getButtonDown(std::string_view name) const { return m_held.count(name) && !m_previous.count(name); }
bool Input::getButtonUp(std::string_view name) const { return !m_held.count(name) && m_previous.count(name); }

void Input::setDeviceAxis(std::string_view name, float value) { m_deviceAxes[std::string(name)] = value; }
void Input::setDeviceButton(std::string_view name, bool held) { m_deviceButtons[std::string(name)] = held; }

void Input::holdAxis(std::string_view name, float value, double seconds) {
    m_scriptAxes[std::string(name)] = {value, m_now + seconds};
}

void Input::holdButton(std::string_view name, double seconds) { m_scriptButtons[std::string(name)] = m_now + seconds; }

void Input::releaseAll() {
    m_scriptAxes.clear();
    m_scriptButtons.clear();
    m_deviceAxes.clear();
    m_deviceButtons.clear();
    m_touches.clear();
}

void Input::beginFrame(double realTime) {
    m_now = realTime;
    m_previous = std::move(m_held);
    m_held.clear();
    for (const auto& [name, held] : m_deviceButtons) {
        if (held) m_held.insert(name);
    }
    for (auto it = m_scriptButtons.begin(); it != m_scriptButtons.end();) {
        if (it->second > m_now) {
            m_held.insert(it->first);
            ++it;
        } else {
            it = m_scriptButtons.erase(it);
        }
    }
    std::erase_if(m_scriptAxes, [&](const auto& kv) { return kv.second.until <= m_now; });
}

}  // namespace platform
