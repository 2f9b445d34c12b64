#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/platform.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

// Crocodiles (tagged "raptor") and tanks (tagged "tank"): they patrol with
// AI_custom, stop and fire volleys from every muzzle while the player is in
// range, and take their damage through their DamageManager, which lowers
// the health slider kept here. A tank turns its turret to the aim point the
// player's form offers and fires only once the turret is on it.
class EnemyFireGrounded_croco final : public platform::Behaviour {
public:
    static constexpr float kTurretDegreesPerSecond = 25.0f;
    static constexpr float kWheelDegreesPerSecond = 100.0f;
    static constexpr float kOnTargetDegrees = 0.05f;

    bool is_crocodile = true;
    const platform::Template* bullet = nullptr;
    platform::Ref<platform::Object> target;
    std::vector<platform::Ref<platform::Object>> bulletSpawnLocation;
    float fireRate = 1.0f;
    float fireRateSound = 1.0f;
    std::string gunSound;
    std::string DeathSound;
    float maxRange = 400.0f;
    float enemyHealth = 100.0f;
    platform::Ref<platform::Object> mainCanvas;
    platform::Ref<platform::Slider> healthSlider;
    platform::Ref<platform::Object> DeadEffect;
    platform::Ref<platform::Object> DeadModel;
    platform::Ref<platform::Animator> anime;
    glm::vec3 playerPos{0.0f};
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::Object> upper_part;
    bool dead = false;
    bool lockToY = true;
    bool isInRange = false;
    bool startFire = false;
    bool triggerAnime = true;
    float walkSpeed = 0.0f;
    float nextFireTime = 0.0f;
    float nextFireTimeSound = 0.0f;
    bool on_position = false;
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Ref<platform::Object> look_target;
    bool NewTank = false;
    std::vector<platform::Ref<platform::Object>> wheels;
    platform::Ref<platform::AudioSource> DinoSound;

    int volleysFired = 0;  // read back: volleys since the start

    void chane_slider(float value);
    void ReduceHealth(float damage);
    void PlaySOund();

    // 2 × acos(min(|dot|, 1)) in degrees: the turret's angle to a rotation.
    static float angleBetween(const glm::quat& a, const glm::quat& b);

protected:
    void onStart() override;
    void onDisable() override;
    void onFrame(const platform::Frame& frame) override;
    void onAnimatorMove() override;

private:
    void volley(float now);
    void aimTurret(float dt);
    void setAnim(const char* name, bool on);
    float m_lastDt = 0.0f;
};
