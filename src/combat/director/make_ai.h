#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/director/enemy_limits.h"
#include "platform/platform.h"

class AIControll;

// The enemy director on the player's camera: every 0.1 s it writes the
// current level's limits and tries to place each enemy kind the level allows
// at a random reachable point around the camera, away from buildings, the
// player and other enemies. Cool-downs and car arrivals run on AIControll,
// which lives for the whole scene, so a camera switched off by a form change
// never leaves a gate closed or a count raised for an enemy that never came.
class MakeAI final : public platform::Behaviour {
public:
    int nodeMask = -1;
    float InstantiateTime = 2.0f;
    float vehicleTimer = 0.0f;
    float humanTimer = 0.0f;
    float enemieTimer = 0.0f;
    bool createVehicles = true;
    bool createHumans = true;
    bool createEnemies = true;
    platform::Ref<AIControll> AICScript;
    platform::Ref<platform::Object> AiVehicleCreated;
    platform::Ref<platform::Object> AIVehicle;
    float offsetDistance = 20.0f;
    int randomWay = 0;
    int counter = 0;
    int lastPoint = 0;
    platform::SequenceHandle enemyCor;
    platform::SequenceHandle crocCor;
    platform::SequenceHandle tankCor;
    platform::SequenceHandle heliCor;
    int maxEnemies = 0;
    int maxCars = 0;
    int maxCrocs = 0;
    int maxheli = 0;
    int maxTank = 0;
    int totalSpawned = 0;
    bool tank = false;
    bool croc = false;
    bool heli = false;
    bool robo = false;
    bool car = false;
    bool spawnNew = true;
    bool spawnNewCroc = true;
    bool spawnNewTank = true;
    bool spawnNewHeli = true;

    void MoveTrafficCars();
    void SetMaxEnemies();
    void AssignCam();
    platform::Sequence SpawnEnemies(const platform::Template* enemy);
    platform::Sequence SpawnEnemyCrocs(const platform::Template* enemy);
    platform::Sequence SpawnEnemyTank(const platform::Template* enemy);
    platform::Sequence SpawnEnemyHeli(const platform::Template* enemy);
    void SpawnEnemyCars(const platform::Template* enemyCar);
    // Raises both counts at once and brings the car a moment later; runs on
    // AIControll so the car comes even if this camera is switched off.
    static platform::Sequence SpawnCarWithDelay(const platform::Template* enemyCar, glm::vec3 point);
    bool CreateEnemyAI(const platform::Template* enemy);

    // A random point for `kind` as its placement figures say, or nothing when
    // the snap fails or the point is too close to a rejected tag.
    std::optional<glm::vec3> findSpawnPoint(EnemyKind kind);
    // A pick from `list` that differs from `last` whenever another usable
    // entry exists; unset entries are never picked. Null for a list with no
    // usable entry.
    static const platform::Template* pick(const std::vector<const platform::Template*>& list,
                                          const platform::Template*& last, platform::Random& random);

    // The data the director reads its tables and figures from; the game's
    // file unless a test hands it another.
    const EnemyLimits* limits = nullptr;

protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

private:
    AIControll* controll() const;
    const EnemyLimits& data() const { return limits ? *limits : EnemyLimits::game(); }
    void applyRow(const EnemyLimitRow& row);
    // The placement sequence shared by robots, crocodiles, tanks and helicopters.
    platform::Sequence place(const platform::Template* enemy, EnemyKind kind);
    bool* gateOf(EnemyKind kind);
    // One log line per content fault, not one per tick.
    void reportMissing(const std::string& what);

    const platform::Template* m_lastRobot = nullptr;
    std::vector<std::string> m_reported;
};
