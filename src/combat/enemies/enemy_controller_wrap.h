#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {
class Animator;
}

// On an AI-shooter enemy: mirrors the kit's health into a bar, relays the
// level manager's player-changed notifications to the AI's detection, holds
// its fire once the level is over, and does the death accounting, effects
// and the hen drop.
class EnemyControllerWrap final : public platform::Behaviour {
public:
    static constexpr int kPointsForKill = 130;
    static constexpr float kDestroyDelay = 0.75f;

    float c_Health = 100.0f;
    float maxHealth = 100.0f;
    platform::Ref<platform::Object> h_canvas;
    const platform::Template* NovaEffect = nullptr;
    platform::Ref<platform::Image> Health_Bar;
    std::string hit_sound;
    std::string death_sound;
    platform::Ref<platform::Animator> my_animator;
    bool is_dead = false;
    bool henSpawned = false;
    const platform::Template* hen = nullptr;
    platform::Ref<platform::Object> henPos;

    void Damage(float D);
    void AddTarget();
    void OffDetection();
    void Died();
    void destroy();

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    void subscribe();
    uint64_t m_openId = 0;
    uint64_t m_removeId = 0;
    bool m_subscribed = false;
};
