#pragma once

#include <set>
#include <string>

#include "platform/platform.h"

namespace platform {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace platform
namespace kits {
class CameraEarthquake;
}

// The robot's special moves. The HUD starts a move through the level
// manager (an animator flag); the move's clip then calls the operations
// below at its chosen frames: effects, hit volumes, camera shakes and the
// area sweep. The gun is lowered while a move plays and raised again by
// delayed calls.
class SuperPowerScript final : public platform::Behaviour {
public:
    static constexpr float kKickOpens = 1.35f;      // after KickCollider
    static constexpr float kKickCleanUp = 1.0f;     // after StopKick
    static constexpr float kEquipAfterEnd = 0.5f;
    static constexpr float kEquipAfterStart = 3.0f;
    static constexpr float kSpikesHeight = 5.2f;
    static constexpr float kEffectShown = 1.0f;
    static constexpr float kEffectLife = 1.5f;
    static constexpr float kBallImpulse = 200.0f;
    static constexpr float kBallLife = 1.5f;
    static constexpr float kSoundDelay = 0.2f;
    static constexpr float kShakerTime = 0.35f;
    static constexpr float kStompWindow = 0.6f;     // how long the stomp's hit object is out

    const platform::Template* superSonicEffect = nullptr;
    platform::Ref<platform::Object> supersonicPosition;
    platform::Ref<platform::Object> PowerKickObject;
    platform::Ref<platform::Button> PowerKickBtn;
    const platform::Template* crouchingEffect = nullptr;
    platform::Ref<platform::Object> positionTransform;
    platform::Ref<platform::Object> crouchingEffectObject;
    const platform::Template* groundSpikesEffect = nullptr;
    platform::Ref<platform::Object> groundEffectObject;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::Object> stompTrigger;
    platform::Ref<platform::ParticleSystem> novaBlue;
    platform::Ref<platform::ParticleSystem> novaBlue2;
    const platform::Template* projectile = nullptr;
    platform::Ref<platform::Object> projectilePos;
    platform::Ref<platform::Object> damageObj;
    platform::Ref<platform::ParticleSystem> lightning;
    std::string clip1;
    std::string clip2;
    platform::Ref<platform::AudioSource> source;
    platform::Ref<kits::CameraEarthquake> camShaker;

    // Read back: what the last sweep and the last spikes did.
    int sweepReceiverHits = 0;
    platform::Ref<platform::Object> lastSpikes;
    bool kicking = false;

    // Animation events.
    void KickCollider();
    void StopKick();
    void GroundSpikes();
    void CrouchingEffect();
    // Registered as "SuperSonicMode", the name the blast's class has too.
    void superSonicBlast();
    void SpawnProjectile();
    void PlayLightning();
    void DamageMethod();
    void EnableGroundEffect();
    void PlayParticle();
    void PlayParticleNew();
    void EnableEquipMode();
    void LeftFootStep() {}
    void RightFootStep() {}
    void DisableDamageObj() {}
    // Moves the level manager hands on.
    void OnStomp();
    void OnThrow();
    // Delayed-call targets.
    void LateCol();
    void LateActiveData();
    void DisableGroundEffect();
    void DisableCrouchingEffect();
    void SetAnim();
    void SetThrow();
    void DisableShaker();

protected:
    void onDisable() override;

private:
    void missing(const char* field);
    void equipActive(bool equipped);
    void shakeFor(float seconds);
    void kickCleanUp();
    platform::Sequence stompWindow();
    std::set<std::string> m_reported;
};
