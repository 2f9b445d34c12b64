#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "combat/damage/enemy_health.h"
#include "platform/platform.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider;
class NavMeshAgent;
}  // namespace platform
class GameManager;

// A zombie, or with IsThisSpider a titan spider: chases the player's current
// form on its agent, attacks in range (the attack clip's events open and
// close the punch volume; a spider fires rounds as well), keeps its own
// health and bar, and reports its death once.
class ZombieHandler final : public platform::Behaviour, public EnemyHealth {
public:
    static platform::Ref<ZombieHandler> instance;
    static constexpr float kPunch = 30.0f;
    static constexpr float kFullHealth = 100.0f;
    static constexpr float kZombieRemoval = 5.0f;
    static constexpr float kSpiderRemoval = 0.05f;
    static constexpr float kFinalBlowDelay = 0.5f;
    static constexpr float kGroanVolume = 0.5f;

    float fireRate = 1.0f;
    float fireRateSound = 1.5f;
    std::string AttackSound;
    float maxRange = 4.0f;  // squared
    platform::Ref<platform::Object> target;
    float enemyHealth = kFullHealth;
    platform::Ref<platform::Object> mainCanvas;
    platform::Ref<platform::Image> healthSlider;
    bool isAlive = true;
    bool startFire = false;
    float nextFireTime = 0.0f;
    float nextFireTimeSound = 0.0f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::Animator> anime;
    glm::vec3 playerPos{0.0f};
    bool isInRange = false;
    bool dead = false;
    bool triggerAnime = true;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::Object> bloodEffect;
    // A zombie lights it where it falls; a spider leaves it behind, let go
    // at the spot it died on, to play out on its own.
    platform::Ref<platform::Object> DieEffect;
    platform::Ref<platform::BoxCollider> PunchCollider;
    platform::Ref<platform::AudioSource> VoSource;
    std::vector<std::string> VoClips;
    bool IsThisSpider = false;
    const platform::Template* BulletObj = nullptr;
    platform::Ref<platform::Object> BulletSpawnPoint;
    platform::Ref<platform::Object> TempTarget;
    std::vector<std::string> m_AnimatorClipInfo;

    // Read back for tests and scripts: rounds fired, deaths reported.
    int shotsFired = 0;
    int deathsReported = 0;

    void ReduceEnemyHealth(float damage) override;
    void GetTarget();
    void AttackNow();
    void OffAttack();
    void EnemyDied();
    void PlayRandomSounds();
    void ApplyDamgae();

protected:
    void onAwake() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame(const platform::Frame& frame) override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void stopAttacking(bool run);
    void closePunch();
    void subscribe();
    void reportMissing() const;
    platform::Ref<GameManager> m_notifier;
    uint64_t m_targetSub = 0;
    bool m_subscribed = false;
    bool m_startedOnce = false;
};
