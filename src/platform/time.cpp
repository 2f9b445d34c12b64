#include "platform/time.h"

#include <cmath>

#include "platform/log.h"

namespace platform {

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("time scale must be a finite value of 0 or more; kept " + std::to_string(m_timeScale));
        return;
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
    while (m_accumulator + 1e-7 >= kFixedStep) {
        m_accumulator -= kFixedStep;
        ++steps;
    }
    if (m_accumulator < 0) m_accumulator = 0;
    return steps;
}

}  // namespace platform
