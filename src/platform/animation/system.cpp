#include "platform/animation/system.h"

#include <algorithm>

#include "platform/component.h"

namespace platform {

void AnimationSystem::add(Component& component, Animated& animated) {
    for (auto& e : m_entries) {
        if (e.component.get() == &component) return;
    }
    m_entries.push_back({Ref<Component>(&component), &animated});
}

void AnimationSystem::remove(Component& component) {
    for (auto& e : m_entries) {
        if (e.component.get() == &component) {
            // Mid-walk the slot is only cleared, so the walk's indices stay valid.
            e.component.reset();
            e.animated = nullptr;
            m_dirty = true;
        }
    }
    if (!m_walking) afterWalk();
}

size_t AnimationSystem::count() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const Entry& e) { return e.component.alive(); }));
}

void AnimationSystem::afterWalk() {
    if (!m_dirty) return;
    std::erase_if(m_entries, [](const Entry& e) { return !e.component.alive() || !e.animated; });
    m_dirty = false;
}

void AnimationSystem::afterLate(Scene&, const Frame& frame) {
    m_walking = true;
    // Players that join during the pass (an event enabling another) wait for the next frame.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry e = m_entries[i];
        if (!e.component || !e.animated) {
            m_dirty = true;
            continue;
        }
        e.animated->animate(frame);
    }
    m_walking = false;
    afterWalk();
}

}  // namespace platform
