#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "kits/tween/tween.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/sequence.h"

namespace platform {
class Object;
}

// A one-shot effect set up by the designers: as the scene starts, up to three
// tweens on `target` (its own object when empty), one per slot whose code is
// 1 move, 2 rotate or 3 scale (0 none). The first slot, when it is one, also
// plays the object's sound after `delay`.
class TweenEffectGenerator final : public platform::Behaviour {
public:
    static constexpr int kNone = 0;
    static constexpr int kMove = 1;
    static constexpr int kRotate = 2;
    static constexpr int kScale = 3;

    platform::Ref<platform::Object> target;
    int effectType1 = 0;
    int effectType2 = 0;
    int effectType3 = 0;
    glm::vec3 movePosition{0.0f};
    glm::vec3 scaleVector{1.0f};
    std::string angle = "y";  // the rotation key: x, y or z
    float angleRotaion = 0.0f;
    float speed = 0.0f;
    float time_ = 1.0f;
    float delay = 0.0f;
    kits::LoopType looptype = kits::LoopType::None;
    kits::EaseType easeType = kits::EaseType::Linear;
    bool isLocal = false;

protected:
    void onStart() override;

private:
    void startEffect(int code, const char* field, platform::Object& on);
    platform::Sequence soundAfterDelay();
};

// A there-and-back mover (a lift): each time it is enabled it goes from
// wherever it stands to `newpos` over `time_` seconds, waits 0.2 s and comes
// back to `oldPos` over `time_`. A new trip cancels the one under way, so a
// re-enable mid-trip never turns back early.
class TweenShuttleController final : public platform::Behaviour {
public:
    static constexpr float kPause = 0.2f;

    float time_ = 2.0f;
    platform::Ref<platform::Object> oldPos;
    platform::Ref<platform::Object> newpos;

    // The way back, called `time_` after the trip starts.
    void _Update();

protected:
    void onEnable() override;
    void onDisable() override;
};
