#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "combat/damage/enemy_health.h"
#include "platform/platform.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

// A gunner: turns to face the player and fires single bullets while the
// player is in range, optionally moving along a waypoint route. Its own
// health is lowered by the player's missiles.
class EnemyFireGrounded final : public platform::Behaviour, public EnemyHealth {
public:
    static constexpr float kBulletLife = 4.0f;
    static constexpr float kBlastLife = 2.0f;
    // What a gunner's death is worth in a point level.
    static constexpr int kPointsForKill = 130;

    const platform::Template* bullet = nullptr;
    platform::Ref<platform::Object> bulletSpawnLocation;
    float fireRate = 1.0f;
    float fireRateSound = 1.0f;
    std::string gunSound;
    float maxRange = 900.0f;
    float enemyHealth = 100.0f;
    float destroyEnemyAfterDeathIn = 0.75f;
    platform::Ref<platform::Object> mainCanvas;
    platform::Ref<platform::Slider> healthSlider;
    const platform::Template* blast = nullptr;
    bool useBlastOnDeath = false;
    bool lockToYaxis = true;
    bool startFire = false;
    float nextFireTime = 0.0f;
    float nextFireTimeSound = 0.0f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::Animator> anime;
    platform::Ref<platform::Object> target;
    glm::vec3 playerPos{0.0f};
    bool isInRange = false;
    bool dead = false;
    bool triggerAnime = true;

    int shotsFired = 0;  // read back

    void ReduceEnemyHealth(float damage) override;
    void StartAnimation();

protected:
    void onFrame(const platform::Frame& frame) override;
    void onCollisionEnter(const platform::Collision& collision) override;
    void onCollisionExit(const platform::Collision& collision) override;

private:
    void setMover(bool on);
};
