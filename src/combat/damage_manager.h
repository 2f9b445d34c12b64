#pragma once

#include <string>
#include <vector>

#include "combat/damage_package.h"
#include "platform/platform.h"

namespace platform {
class ParticleSystem;
}
class ShakeObject;

// The damage receiver of everything in a level that can be hurt. On the
// player's form (tagged "Player") it hands every hit to the level manager's
// player health and keeps nothing itself.
class DamageManager final : public platform::Behaviour {
public:
    static constexpr float kRevivedHealth = 500.0f;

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
    platform::Ref<platform::Object> gun_script;
    const platform::Template* car_explo = nullptr;
    platform::Ref<platform::Object> tank_look_at_point;
    bool is_dead = false;
    int points_to_give = 0;
    int mode_is = 0;
    bool isdead = false;
    bool is_Croc = false;
    bool Is_Tank = false;
    bool killedOnce = false;
    bool isFlyingHeli = false;
    bool isHeli = false;
    int myMode = 0;
    platform::Ref<ShakeObject> camShaker;
    platform::Ref<platform::Object> myspawner;
    bool killed = false;

    void ApplyDamage(DamagePackage dm);
    void ReviveThePlayer();

protected:
    void onStart() override;

private:
    bool isPlayer() const;
};
