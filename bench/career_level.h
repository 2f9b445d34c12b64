#pragma once

// What the gameplay benchmarks share: a career level started as the player
// starts it, and enemies placed round the player as the director would.

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "combat/director/ai_controll.h"
#include "combat/enemies/enemy_fire_grounded.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "combat/director/placed_enemy.h"
#include "kits/ai_shooter/ai_shooter.h"
#include "level/game_manager.h"
#include "platform/nav/navmesh.h"
#include "platform/platform.h"

namespace bench {

inline constexpr double kFrame = 1.0 / 60.0;

// The career level `level` (0-based), chosen as the level selection leaves the store.
inline void chooseCareerLevel(int level) {
    platform::Prefs::deleteAll();
    platform::Prefs::setInt("mode_is", progress::kCareer);
    platform::Prefs::setInt("CurrentLevel", level);
}

// Runs frames until the mission dialog is up, then closes it as the player's
// press would: the clock and the enemies start.
inline bool startLevel(platform::Engine& engine) {
    for (int i = 0; i < 120; ++i) {
        engine.step(kFrame);
        GameManager* gm = GameManager::instance.get();
        if (gm && gm->missionInstructionBox && gm->missionInstructionBox->activeInHierarchy()) {
            gm->DeactiveMissionDialog();
            engine.step(kFrame);
            return true;
        }
    }
    return false;
}

inline int aliveIn(platform::Scene& scene) {
    return static_cast<int>(scene.findAll<kits::AIShooter>().size() + scene.findAll<EnemyFireGrounded>().size() +
                            scene.findAll<EnemyFireGrounded_croco>().size());
}

// `count` enemies, the kinds in turn, on the streets round the player from
// 12 to 40 metres out, counted by the director as its own.
inline int surround(platform::Scene& scene, int count, int firstKind = 0) {
    AIControll* c = AIControll::manager.get();
    GameManager* gm = GameManager::instance.get();
    if (!c || !gm || !gm->activePlayer || c->enemyTemplates.empty()) return 0;
    const std::vector<const platform::Template*> kinds{c->enemyTemplates[0], c->enemyCroc, c->tank, c->heli, c->enemyCar};
    const glm::vec3 centre = gm->activePlayer->transform().position();
    platform::NavMesh& nav = platform::NavMesh::of(scene);
    int placed = 0;
    for (int tries = 0; placed < count && tries < count * 40; ++tries) {
        const glm::vec2 dir = scene.random().insideUnitCircle();
        const float len = glm::length(dir);
        if (len < 0.05f) continue;
        const glm::vec3 want = centre + glm::vec3(dir.x / len, 0.0f, dir.y / len) * scene.random().range(12.0f, 40.0f);
        const auto hit = nav.samplePosition(want, 4.0f);
        const platform::Template* t = kinds[static_cast<size_t>(placed + firstKind) % kinds.size()];
        if (!hit || !t) continue;
        scene.spawn(*t, hit->position).addComponent<PlacedEnemy>();
        ++placed;
    }
    return placed;
}

// The level at its enemy cap at once: the director's own number of enemies
// placed round the player, the director counting them, so it ticks and
// places nothing more. False when they could not all be placed.
inline bool fillToTheCap(platform::Scene& scene) {
    AIControll* c = AIControll::manager.get();
    GameManager* gm = GameManager::instance.get();
    if (!c || !gm) return false;
    const int cap = c->maxEnimes;
    const int placed = surround(scene, cap);
    c->currentEnemies = placed;
    gm->totalEnemiesSpawned = placed;
    return placed == cap;
}

}  // namespace bench
