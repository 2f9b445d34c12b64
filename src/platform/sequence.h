#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Scheduler;

// What a suspended sequence is waiting for.
struct WaitState {
    enum class Kind { Started, GameTime, RealTime, NextFrame, EndOfFrame, Sequence, Until };
    Kind kind = Kind::Started;
    double until = 0.0;
    uint64_t frame = 0;
    uint64_t sequence = 0;
    std::function<bool()> predicate;
};

// A timed sequence: a coroutine owned by a behaviour. Write it as a member
// returning `Sequence` and `co_await` one of the waits below; start it with
// Behaviour::startSequence.
class Sequence {
public:
    struct promise_type {
        WaitState wait;
        Scheduler* scheduler = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (m_handle) m_handle.destroy();
    }

    Handle release() { return std::exchange(m_handle, {}); }
    bool valid() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle;
};

// Names a running sequence. Stopping a finished or unknown one is a no-op.
// `co_await`ing a handle waits until that sequence has finished.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

namespace detail {
double schedulerGameTime(Scheduler* s);
double schedulerRealTime(Scheduler* s);
uint64_t schedulerFrame(Scheduler* s);

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        WaitState w = std::move(state);
        Scheduler* s = h.promise().scheduler;
        w.frame = detail::schedulerFrame(s);
        if (w.kind == WaitState::Kind::GameTime) w.until += detail::schedulerGameTime(s);
        if (w.kind == WaitState::Kind::RealTime) w.until += detail::schedulerRealTime(s);
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time (stops while the time scale is 0). Resumes no earlier
// than the next frame, even for 0.
inline detail::WaitAwaiter waitGame(double seconds) {
    return {{WaitState::Kind::GameTime, seconds, 0, 0, {}}};
}
// Seconds of real time: keeps running while the game is paused.
inline detail::WaitAwaiter waitReal(double seconds) {
    return {{WaitState::Kind::RealTime, seconds, 0, 0, {}}};
}
inline detail::WaitAwaiter nextFrame() { return {{WaitState::Kind::NextFrame, 0, 0, 0, {}}}; }
// After every frame hook, late hook and draw of this frame.
inline detail::WaitAwaiter endOfFrame() { return {{WaitState::Kind::EndOfFrame, 0, 0, 0, {}}}; }
// Checked once a frame, from the next frame on.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WaitState::Kind::Until, 0, 0, 0, std::move(condition)}};
}

inline detail::WaitAwaiter operator co_await(SequenceHandle h) {
    return {{WaitState::Kind::Sequence, 0, 0, h.id, {}}};
}

}  // namespace platform
