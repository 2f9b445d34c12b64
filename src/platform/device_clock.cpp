/*
 * Tells the date either straight from a source clock or, once moved, as a stored base plus the
 * engine real time that has passed since. The functions share one State: set writes base and
 * realAtBase together, and advance is a now followed by a set. reset just clears the moved flag,
 * so an installed source stays.
 */
#include "platform/device_clock.h"

#include <cmath>

#include "platform/engine.h"

namespace platform {
namespace {

struct State {
    std::function<DeviceClock::Clock::time_point()> source;
    bool moved = false;
    DeviceClock::Clock::time_point base{};
    double realAtBase = 0.0;  // the run's real time when `base` was read
};

State& state() {
    static State s;
    return s;
}

// With no engine this is 0, so a date set and read without one stands still.
double realTime() {
    Engine* e = Engine::current();
    return e ? e->time().realTime() : 0.0;
}

DeviceClock::Clock::time_point sourceNow() {
    const State& s = state();
    return s.source ? s.source() : DeviceClock::Clock::now();
}

}  // namespace

DeviceClock::Clock::time_point DeviceClock::now() {
    const State& s = state();
    if (!s.moved) return sourceNow();
    const auto since = std::chrono::duration<double>(realTime() - s.realAtBase);
    return s.base + std::chrono::duration_cast<Clock::duration>(since);
}

void DeviceClock::set(Clock::time_point at) {
    State& s = state();
    s.moved = true;
    s.base = at;
    s.realAtBase = realTime();
}

void DeviceClock::advance(double seconds) {
    // NaN would pass both comparisons below unheld and reach the conversion to clock ticks.
    if (!std::isfinite(seconds)) return;
    // Held within 1970..2191, well inside what the clock's ticks can count.
    constexpr double kLatest = 7.0e9;
    const double at = std::chrono::duration<double>(now().time_since_epoch()).count() + seconds;
    const double held = at < 0 ? 0 : at > kLatest ? kLatest : at;
    set(Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(held))));
}

void DeviceClock::reset() {
    State& s = state();
    s.moved = false;
}

void DeviceClock::setSource(std::function<Clock::time_point()> source) { state().source = std::move(source); }

}  // namespace platform
