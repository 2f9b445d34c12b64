/*
 * Merges device, scripted and on-screen input and answers queries by name. beginFrame moves the
 * held set to m_previous and builds a new one, so down and up are differences between two frames.
 * A button written after beginFrame therefore shows in the next frame, while an axis is read
 * straight from its map and changes at once.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Input::getAxis(std::string_view name) const {
    // A running scripted hold replaces the other inputs outright, even when its value is 0.
    if (auto it = m_scriptAxes.find(name); it != m_scriptAxes.end() && it->second.until > m_now) {
        return it->second.value;
    }
    // Sticks and keys stay within -1..1 by themselves; pointer motion axes
    // ("Mouse X") are deltas and must not be cut short on a fast swipe.
    float device = 0.0f;
    if (auto it = m_deviceAxes.find(name); it != m_deviceAxes.end()) device = it->second;
    const float onScreen = virtualAxis(name);
    // The sign survives and a tie goes to the device: 0.5 there against -0.5 on screen gives 0.5.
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
        // The release below leaves this entry alone; beginFrame merges it once and then clears it.
        m_tapped.emplace(name);
    } else if (auto it = m_virtualButtons.find(name); it != m_virtualButtons.end()) {
        m_virtualButtons.erase(it);
    }
}

bool Input::virtualButton(std::string_view name) const { return m_virtualButtons.count(name) > 0; }

bool Input::getButton(std::string_view name) const { return m_held.count(name) > 0; }
bool Input::getButtonDown(std::string_view name) const {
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
    // Without this, a name that is up could be marked now and swallow a later press.
    if (!m_held.count(name)) return;
    m_consumed.emplace(name);
    for (const auto& [button, sources] : m_sources) {
        if (!m_held.count(button) || m_consumed.count(button)) continue;
        bool usedUp = false, other = false;
        for (const std::string& s : sources) {
            if (!m_held.count(s)) continue;
            (m_consumed.count(s) ? usedUp : other) = true;
        }
        // If "key Space" and "pad 0 A" both hold Jump, consuming the key leaves Jump usable; with
        // the key alone, Jump is used up too.
        if (usedUp && !other) m_consumed.insert(button);
    }
}

void Input::setDeviceAxis(std::string_view name, float value) { m_deviceAxes[std::string(name)] = value; }
void Input::setDeviceButton(std::string_view name, bool held) { m_deviceButtons[std::string(name)] = held; }

void Input::holdAxis(std::string_view name, float value, double seconds) {
    m_scriptAxes[std::string(name)] = {value, m_now + seconds};
}

void Input::holdButton(std::string_view name, double seconds) { m_scriptButtons[std::string(name)] = m_now + seconds; }

void Input::releaseAll() {
    // m_held is not cleared, so buttons still read held until the next beginFrame, which then
    // reports their release.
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
    m_previous = std::move(m_held);
    // A moved-from set has unspecified contents, so it is emptied explicitly before the rebuild.
    m_held.clear();
    for (const auto& [name, held] : m_deviceButtons) {
        if (held) m_held.insert(name);
    }
    m_held.insert(m_virtualButtons.begin(), m_virtualButtons.end());
    m_held.insert(m_tapped.begin(), m_tapped.end());
    m_tapped.clear();
    for (auto it = m_scriptButtons.begin(); it != m_scriptButtons.end();) {
        // A hold of 0.5 seconds set at clock 10.0 counts while the clock is below 10.5 and is
        // dropped at 10.5.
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
    // This needs the finished m_held. A name moved to m_consumedUp stays there for one frame, the
    // one in which its release would show.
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
