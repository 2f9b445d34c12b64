#pragma once

#include <string>
#include <vector>

#include "combat/damage/damage_package.h"
#include "platform/platform.h"
#include "progress/game_modes.h"

namespace platform {
class ParticleSystem;
}
class ShakeObject;

// The damage receiver of everything in a level that can be hurt. On the
// player's form (tagged "Player") it hands every hit to the level manager's
// player health and keeps nothing itself. Anything else keeps its own hit
// points and dies once: one objective step or its points, one place given
// back to the enemy director, one wreck, however many hits arrive in the
// frame of its death and by whichever path.
class DamageManager final : public platform::Behaviour {
public:
    static constexpr float kRevivedHealth = 500.0f;
    static constexpr float kMonsterHealth = 100.0f;
    static constexpr float kVehicleFormHit = 100.0f;
    static constexpr float kGunHitOnArmour = 30.0f;
    static constexpr float kArmourSliderHit = 10.0f;

    bool is_monster = false;
    bool is_traffic = false;
    bool use_below_obj = false;
    platform::Ref<platform::Object> obj_to_off_for_points_based;
    platform::Ref<platform::Object> traffic;
    std::vector<std::string> HitSound;
    const platform::Template* Effect = nullptr;
    const platform::Template* novaeffect = nullptr;
    float HP = 100.0f;
    float HPmax = 0.0f;
    platform::Ref<platform::ParticleSystem> OnFireParticle;
    // The enemy's gun: the shooter kit's gun on that object.
    platform::Ref<platform::Object> gun_script;
    const platform::Template* car_explo = nullptr;
    platform::Ref<platform::Object> tank_look_at_point;
    bool is_dead = false;
    int points_to_give = 0;
    int mode_is = progress::kCareer;
    bool isdead = false;
    bool is_Croc = false;
    bool Is_Tank = false;
    bool killedOnce = false;
    bool isFlyingHeli = false;
    bool isHeli = false;
    int myMode = progress::kCareer;
    platform::Ref<ShakeObject> camShaker;
    platform::Ref<platform::Object> myspawner;
    bool killed = false;

    void ApplyDamage(DamagePackage dm);
    void RobotShooting(float dm);
    void PlayerShooting(float dm);
    void Dead();
    void DeadTraffic();
    void KillMe();
    void ReviveThePlayer();
    void spawn_from_movementcontroller();

    // Armoured kinds ("raptor", "tank") whose hit points start at 100.
    bool isArmoured() const;

protected:
    void onStart() override;

private:
    bool isPlayer() const;
    bool playerInVehicle() const;
    void playHitSound();
    void lowerSlider(float amount);
    void fireRule();
    void die(const platform::Ref<platform::Object>& owner);
    void countKill();
    void giveBackPlace();
    void stopGun();
    void spawnWreck(const platform::Object& from);
    bool m_wrecked = false;  // the death's effects have run
};
