#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class AudioSource;
class Object;
}  // namespace platform

// Keeps a fast gun's sound from stacking up: a shot sounds only when
// `fireRateSound` has passed since the last one; a minigun's barrel spins
// on each.
class GunsClipSoundManager final : public platform::Behaviour {
public:
    static platform::Ref<GunsClipSoundManager> instance;

    float nextFireTime = 0.0f;
    float nextFireTimeSound = 0.0f;
    float fireRateSound = 0.2f;
    platform::Ref<platform::AudioSource> sound;
    std::string gunSound;
    platform::Ref<platform::Object> frontRotater;
    bool isMiniGun = false;
    bool is_ai = false;
    int soundsPlayed = 0;

    void soundPlay();

protected:
    void onEnable() override;
};
