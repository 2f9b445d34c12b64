#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/platform.h"

// The cheer that goes with the victory dance.
class vic_sounds final : public platform::Behaviour {
public:
    std::vector<std::string> clips;
    platform::Ref<platform::AudioSource> AudioSource;

    void play_sound();
};
