#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace platform

// A story character: a guitar player or a sweeper who reacts to the
// player's attacks (animator trigger "React"); the sweeper's broom becomes a
// sword and its stomp (an animation event) costs a near player 100 health.
class NpcHandler final : public platform::Behaviour {
public:
    static constexpr float kStompRadius = 15.0f;
    static constexpr float kStompDamage = 100.0f;

    bool isGuitar = false;
    bool sweeper = false;
    platform::Ref<platform::AudioSource> source;
    std::string clip;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::Object> guitar;
    int playerLayer = ~0;  // layer mask the stomp reaches
    bool damaged = false;
    platform::Ref<platform::ParticleSystem> stompParticle;
    platform::Ref<platform::Object> broom;
    platform::Ref<platform::Object> sword;
    bool playDialog = false;

    int stomps = 0;  // read back: players struck by stomps

    void React();
    void PlayVO();
    void EnableGuitar();
    void Damage();
    void SwitchWeapons();
    void PlayParticle();

protected:
    void onStart() override;
};
