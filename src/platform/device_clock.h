#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The device's date and time, as the game reads it for real-world timers
// (the daily gift, the timed rewards), never for its own clocks. It is the
// operating system's clock unless a scenario sets or moves it: from then on
// it runs on from the date it was given with the run's real time, which a
// headless run simulates, so a scripted day boundary falls on the same frame
// every time.
class DeviceClock {
public:
    using Clock = std::chrono::system_clock;

    static Clock::time_point now();
    // Reads `at` now, and runs on from there.
    static void set(Clock::time_point at);
    // Moves the date on (or back, for a negative span) by that many seconds.
    static void advance(double seconds);
    // Back to the operating system's clock.
    static void reset();
    // Where an unmoved clock reads the time: tests put a fixed one in (empty
    // for the operating system's).
    static void setSource(std::function<Clock::time_point()> source);
};

}  // namespace platform
