#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
class AudioSource;
}  // namespace platform

// One lamp of a siren light bar: a beam its manager turns, or a lamp that
// blinks while `flicker` is set.
class CopLight final : public platform::Behaviour {
public:
    static constexpr float kBlink = 0.08f;  // seconds on, then as long off

    bool rotation = false;
    bool flickering = false;
    bool flicker = false;

    // Whether a blinking lamp shows this frame.
    bool lit() const { return !flicker || m_phase < kBlink; }

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    void show(bool shown);
    float m_phase = 0.0f;
    bool m_shown = true;
};

// A police-style light bar worked by the F key: a tap steps the siren mode
// (0 off, 1 lamps on and beams turning, 2 faster beams and blinking lamps,
// then off again), holding the key past `countDown` sounds the horn until it
// is let go. On touch devices, without the key, the bar stays dark and still.
class LightManager final : public platform::Behaviour {
public:
    std::vector<platform::Ref<CopLight>> LightList;
    float rotationsPerMinute = 50.0f;
    float rotationsPerMinute2 = 70.0f;
    float downTime = 0.0f;
    float pressTime = 0.0f;
    float countDown = 0.2f;
    bool horn = false;
    float mode = 0.0f;  // 0 idle, 1 key down, 2 horn sounding, 3 a tap was taken
    int sirenMode = 0;
    std::vector<platform::Ref<platform::Object>> lights;  // the lamp objects below lightParent
    platform::Ref<platform::Object> lightParent;
    platform::Ref<platform::AudioSource> Sound;

    // What a tap does: the next siren mode, its log line and its lamps.
    void stepSiren();

protected:
    void onAwake() override;
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void switchLights(bool on);
};
