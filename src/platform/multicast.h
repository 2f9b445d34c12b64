#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace platform {

// A list of callbacks the game raises for its own notifications (a new
// player to target, a target gone). Subscribing returns an id to unsubscribe
// with; a subscriber tied to a component is dropped once that component is
// gone, so a destroyed listener is never called. Raising is safe while
// callbacks subscribe or unsubscribe: those changes count from the next raise.
template <class... Args>
class Multicast {
public:
    using Callback = std::function<void(Args...)>;

    uint64_t add(Callback callback) { return addEntry(std::move(callback), {}, false); }
    template <class Owner>
    uint64_t add(Owner& owner, Callback callback) {
        const Trackable& t = owner;
        return addEntry(std::move(callback), {t.handleSlot(), t.handleGeneration()}, true);
    }
    void remove(uint64_t id) {
        for (auto& e : m_entries) {
            if (e.id == id) e.removed = true;
        }
        compactIfIdle();
    }
    void clear() {
        for (auto& e : m_entries) e.removed = true;
        compactIfIdle();
    }
    size_t count() const {
        size_t n = 0;
        for (const auto& e : m_entries) n += live(e) ? 1 : 0;
        return n;
    }
    bool empty() const { return count() == 0; }

    void operator()(Args... args) { raise(args...); }
    void raise(Args... args) {
        ++m_raising;
        const size_t n = m_entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!live(m_entries[i])) continue;
            Callback cb = m_entries[i].callback;  // the list may grow while it runs
            cb(args...);
        }
        --m_raising;
        compactIfIdle();
    }

private:
    struct OwnerKey {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };
    struct Entry {
        uint64_t id;
        Callback callback;
        OwnerKey owner;
        bool owned;
        bool removed = false;
    };
    static bool live(const Entry& e) {
        return !e.removed && (!e.owned || Trackable::alive(e.owner.slot, e.owner.generation));
    }
    uint64_t addEntry(Callback cb, OwnerKey owner, bool owned) {
        const uint64_t id = m_nextId++;
        m_entries.push_back({id, std::move(cb), owner, owned, false});
        return id;
    }
    void compactIfIdle() {
        if (m_raising) return;
        std::erase_if(m_entries, [](const Entry& e) { return !live(e); });
    }

    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    int m_raising = 0;
};

}  // namespace platform
