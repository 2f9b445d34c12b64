#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

// The two clocks. Game time is real time times the global scale; nothing in
// the game reads the OS clock: the windowed loop feeds real frame lengths,
// headless runs and tests feed simulated ones.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    // A long stall (a debugger, a slow load) must not become one giant game step.
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    // Delays reach the engine as floats a designer wrote (0.1f, 0.2f); those
    // sit a few billionths of a second above the decimal they spell, enough
    // to push a call due "at 0.2 s" of 60 Hz frames to the frame after. They
    // are read to the microsecond.
    static double delaySeconds(float seconds) { return std::round(static_cast<double>(seconds) * 1e6) / 1e6; }

    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale);

    double gameTime() const { return m_gameTime; }
    double realTime() const { return m_realTime; }
    float deltaTime() const { return m_dt; }
    float realDeltaTime() const { return m_realDt; }
    uint64_t frameCount() const { return m_frameCount; }
    double fixedTime() const { return m_fixedTime; }
    // Game seconds since the current scene started.
    double timeSinceSceneLoad() const { return m_gameTime - m_sceneStart; }

    // Starts a frame `realSeconds` long; returns the number of fixed steps due.
    int beginFrame(double realSeconds);
    void consumeFixedStep() { m_fixedTime += kFixedStep; }
    void markSceneStart() { m_sceneStart = m_gameTime; }
    void reset() { *this = Time(); }

private:
    float m_timeScale = 1.0f;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    double m_fixedTime = 0.0;
    double m_accumulator = 0.0;
    double m_sceneStart = 0.0;
    float m_dt = 0.0f;
    float m_realDt = 0.0f;
    uint64_t m_frameCount = 0;
};

}  // namespace platform
