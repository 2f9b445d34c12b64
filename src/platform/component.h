#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/value.h"

namespace platform {

class Object;
class Scene;
class Transform;
struct ClassInfo;
class Collider;   // physics
struct Collision;  // physics

// Anything attached to an object. Its scene drives the life cycle: awake once,
// the first time the object is active in the hierarchy (a disabled component
// too); enabled and disabled as activation and the enabled flag change;
// destroyed, right after its last disable and only if it woke, when it or its
// object is destroyed (at the end of a frame) or the scene unloads.
// Behaviours also start, see below.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    // Components come from slabs of their own, one size class each, so the
    // behaviours a frame walks sit next to each other instead of between
    // their objects; a scene of 100 000 behaviours otherwise spreads its
    // frame hooks over more memory than the caches and the page tables hold.
    // Main thread only, like the handle table every component registers in.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    Object& object() const { return *m_object; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The registered class of this component (nullptr for unregistered types).
    const ClassInfo* classInfo() const;
    std::string className() const;

    // Calls a registered operation of this component by name. Returns false
    // (and logs) when there is no such operation or the argument does not fit.
    bool call(std::string_view op, const Value& arg = {});
    bool callWith(std::string_view op, std::span<const Value> args, Value* result = nullptr);
    bool hasOperation(std::string_view op) const;

protected:
    virtual void onAwake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Scene;
    friend struct Hooks;
    Object* m_object = nullptr;
    mutable const ClassInfo* m_class = nullptr;
    mutable bool m_classLooked = false;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableFired = false;
    bool m_removed = false;
};

// The per-frame hooks a behaviour may have; the scene keeps one list of
// behaviours for each.
enum class HookKind : uint8_t { Frame, Physics, Late };
inline constexpr size_t kHookKinds = 3;

// A component with game logic: start, frame hooks, timed sequences, delayed
// calls.
class Behaviour : public Component {
public:
    // Timed sequences. The sequence runs at once up to its first wait.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle handle);
    void stopAllSequences();
    bool sequenceRunning(SequenceHandle handle) const;

    // Delayed calls of a registered operation by name, in game time.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float period);
    void cancelInvoke(std::string_view op);
    void cancelInvoke();
    bool isInvoking(std::string_view op) const;
    bool isInvoking() const;

protected:
    // Once, before the behaviour's first frame or physics hook: in the first
    // start pass after it was enabled (the scene runs one as a frame begins
    // and after each fixed step), so every awake of a scene load has run by
    // then. A behaviour disabled again before that pass starts after its next
    // enable instead.
    virtual void onStart() {}
    // The default hooks take the behaviour off the scene's per-frame lists
    // the first time they run, so behaviours without them cost nothing.
    virtual void onFrame(const Frame& frame);
    virtual void onPhysicsStep(const Frame& step);
    virtual void onLateFrame(const Frame& frame);
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onAnimatorMove() {}
    virtual void onAnimatorIK(int) {}
    virtual void onGui() {}

private:
    friend class Scene;
    friend struct Hooks;
    // Index in the scene's list of each hook kind, -1 when not listed.
    std::array<int, kHookKinds> m_hookSlot{-1, -1, -1};
    // Set once a default hook ran: the behaviour never joins that list again.
    std::array<bool, kHookKinds> m_hookUnused{};
    bool m_started = false;
    bool m_startQueued = false;
};

// How engine services (physics contacts, animation, the GUI pass) reach the
// protected hooks of behaviours.
struct Hooks {
    static void triggerEnter(Behaviour& b, Collider& other) { b.onTriggerEnter(other); }
    static void triggerExit(Behaviour& b, Collider& other) { b.onTriggerExit(other); }
    static void triggerStay(Behaviour& b, Collider& other) { b.onTriggerStay(other); }
    static void collisionEnter(Behaviour& b, const Collision& c) { b.onCollisionEnter(c); }
    static void collisionExit(Behaviour& b, const Collision& c) { b.onCollisionExit(c); }
    static void animatorMove(Behaviour& b) { b.onAnimatorMove(); }
    static void animatorIK(Behaviour& b, int layer) { b.onAnimatorIK(layer); }
    static void gui(Behaviour& b) { b.onGui(); }
    static void frame(Behaviour& b, const Frame& f) { b.onFrame(f); }
    static void physicsStep(Behaviour& b, const Frame& f) { b.onPhysicsStep(f); }
    static void lateFrame(Behaviour& b, const Frame& f) { b.onLateFrame(f); }
};

}  // namespace platform
