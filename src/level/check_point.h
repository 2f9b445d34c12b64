#pragma once

#include "platform/platform.h"

namespace platform {
class AudioSource;
}

// An objective reached by walking or driving into its trigger volume. It
// counts once, and only while it is the objective shown.
class CheckPoint final : public platform::Behaviour {
public:
    platform::Ref<platform::AudioSource> audioSource;
    bool reached = false;

protected:
    void onTriggerEnter(platform::Collider& other) override;
};

// Whether a collider belongs to the player: its object, or the body it
// hangs from, is tagged "Player".
bool isPlayerCollider(const platform::Collider& other, const char* tag = "Player");
