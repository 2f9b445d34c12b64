#pragma once

#include "platform/platform.h"

// The crocodile's wreck: shows its burst a moment after it lands and clears
// itself away after 3 s.
class Dino_Ragdoll final : public platform::Behaviour {
public:
    static constexpr float kNovaDelay = 0.1f;
    static constexpr float kLifetime = 3.0f;

    platform::Ref<platform::Object> NovaEffect;

    void PlayNova();

protected:
    void onStart() override;
};
