#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/handle.h"

namespace platform {

class Component;

// Anything the animation pass advances once a frame.
class Animated {
public:
    virtual ~Animated() = default;
    virtual void animate(const Frame& frame) = 0;
};

// The animation pass: runs in the engine's slot after the late hooks, so
// poses reflect everything game code decided this frame. Players join while
// active and enabled; a disabled player is simply not advanced.
class AnimationSystem : public System {
public:
    static AnimationSystem& of(Engine& engine) { return engine.ensureSystem<AnimationSystem>(); }

    void add(Component& component, Animated& animated);
    void remove(Component& component);
    size_t count() const;

    void sceneUnloading(Scene&) override { m_entries.clear(); }
    void afterLate(Scene&, const Frame& frame) override;

private:
    struct Entry {
        Ref<Component> component;
        Animated* animated = nullptr;
    };
    std::vector<Entry> m_entries;
    void afterWalk();
    bool m_walking = false;
    bool m_dirty = false;
};

}  // namespace platform
