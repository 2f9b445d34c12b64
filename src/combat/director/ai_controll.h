#pragma once

#include <array>
#include <string>
#include <vector>

#include "combat/director/enemy_limits.h"
#include "platform/platform.h"

namespace platform {
class Camera;
}
class MakeAI;

// The enemy-count singleton of a gameplay scene: the enemy templates the
// director places and the live-enemy count with its cap. Deaths lower
// currentEnemies; the director (MakeAI) raises it.
class AIControll final : public platform::Behaviour {
public:
    static platform::Ref<AIControll> manager;

    bool showStatus = true;
    int maxVehicles = 8;
    int maxHumans = 8;
    int maxEnimes = 8;
    int maxMines = 15;
    std::vector<const platform::Template*> vehiclesTemplates;
    std::vector<const platform::Template*> humansTemplates;
    std::vector<const platform::Template*> enemyTemplates;
    const platform::Template* enemyCar = nullptr;
    const platform::Template* enemyCroc = nullptr;
    std::vector<const platform::Template*> EnemyZombie;
    std::vector<const platform::Template*> EnemySpiders;
    const platform::Template* tank = nullptr;
    const platform::Template* heli = nullptr;
    const platform::Template* zombie = nullptr;
    const platform::Template* mineTemplate = nullptr;
    platform::Ref<platform::Camera> playerCamera;
    int currentVehicles = 0;
    int currentHumans = 0;
    int currentEnemies = 0;
    int currentMines = 0;
    platform::Ref<platform::Object> player;
    int frameCount = 0;
    float dt = 0.0f;
    float fps = 0.0f;
    float updateRate = 10.0f;

    // Every second: the R-key reload and the frame-rate measurement, both
    // development aids.
    void repeating();

    // A death hands its slot back; never below zero, so a double report of
    // one death cannot open room for an extra enemy.
    void releaseEnemy();

    // A placement of `kind` closes the director's gate for `seconds` of real
    // time. Kept here, where a camera switched off cannot stop it.
    void coolDown(platform::Ref<MakeAI> director, EnemyKind kind, float seconds, platform::Ref<platform::Object> enemy);
    // No director places `kind` while its cool-down runs, whichever camera
    // it sits on.
    bool kindReady(EnemyKind kind) const;

    // The status overlay's lines, in drawing order.
    std::vector<std::string> statusLines() const;

    // Whether the development aids (overlay, R reload) may run in this
    // process; the app switches them on with --dev.
    static bool devAids;

protected:
    void onAwake() override;
    void onStart() override;
    void onEnable() override;
    void onDestroy() override;
    void onGui() override;

private:
    platform::Sequence coolDownFor(platform::Ref<MakeAI> director, EnemyKind kind, float seconds,
                                   platform::Ref<platform::Object> enemy);
    std::array<double, static_cast<size_t>(EnemyKind::Count)> m_readyAt{};
};
