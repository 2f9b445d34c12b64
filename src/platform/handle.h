/*
 * Pairs an object with a slot and a generation, so a Ref can check that its target still lives
 * before handing out the raw pointer. A Ref copies the pair when it is set and compares it with
 * the shared table on each read, so no object needs a list of its refs. It owns nothing and does
 * not extend a lifetime.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

// Every object and component owns a slot in one table; destroying it bumps the
// slot's generation, so a reference kept across frames reads as absent
// instead of dangling.
class Trackable {
public:
    Trackable();
    // A copy would carry the same slot, and two destructors would then free it twice.
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable();

    uint32_t handleSlot() const { return m_slot; }
    uint32_t handleGeneration() const { return m_generation; }

    // The first owner of a fresh slot has generation 1, its destruction makes that 2 and the next
    // owner gets 3, so the first owner's pair no longer matches.
    static bool alive(uint32_t slot, uint32_t generation) {
        return slot < generations().size() && generations()[slot] == generation;
    }
    static size_t liveCount();

private:
    static std::vector<uint32_t>& generations();
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        // Going through get() means a dead source gives an empty ref, not a stale one.
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        m_ptr = target;
        if (target) {
            const Trackable* t = target;
            m_slot = t->handleSlot();
            m_generation = t->handleGeneration();
        } else {
            m_slot = m_generation = 0;
        }
    }

    T* get() const { return (m_ptr && Trackable::alive(m_slot, m_generation)) ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    // Check the ref first: get() is null once the target is gone.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* m_ptr = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

}  // namespace platform
