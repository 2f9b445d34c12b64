#include "platform/time.h"

#include <cmath>

#include "platform/log.h"

namespace platform {

namespace {
constexpr float kMostTimeScale = 100.0f;
constexpr int kMostStepsPerFrame = static_cast<int>(Time::kMaximumDelta * kMostTimeScale / Time::kFixedStep) + 1;
}  // namespace

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("time scale must be a finite value of 0 or more; kept " + std::to_string(m_timeScale));
        return;
    }
    // Past this a frame would run thousands of fixed steps and a wait would
    // never return; nothing in the game needs more than fast-forward.
    if (scale > kMostTimeScale) {
        Log::warning("time scale " + std::to_string(scale) + " is more than " + std::to_string(static_cast<int>(kMostTimeScale)) +
                     "; " + std::to_string(static_cast<int>(kMostTimeScale)) + " is used");
        scale = kMostTimeScale;
    }
    m_timeScale = scale;
}

int Time::beginFrame(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
    ++m_frameCount;
    m_realDt = static_cast<float>(realSeconds);
    m_realTime += realSeconds;
    const double clamped = realSeconds > kMaximumDelta ? kMaximumDelta : realSeconds;
    m_dt = static_cast<float>(clamped * m_timeScale);
    m_gameTime += clamped * m_timeScale;
    m_accumulator += clamped * m_timeScale;
    int steps = 0;
    // A small tolerance so 60 Hz frames (1/60 s) line up with 0.02 s steps
    // without a step slipping a frame because of rounding.
    // At most a third of a second times the largest scale: 1,667 steps.
    while (m_accumulator + 1e-7 >= kFixedStep && steps < kMostStepsPerFrame) {
        m_accumulator -= kFixedStep;
        ++steps;
    }
    if (steps == kMostStepsPerFrame) m_accumulator = 0;
    if (m_accumulator < 0) m_accumulator = 0;
    return steps;
}

}  // namespace platform
