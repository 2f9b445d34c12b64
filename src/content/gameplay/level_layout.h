#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/gameplay/city_plan.h"

// The levels of every mode, placed in the city: where the player starts,
// where the checkpoints stand, how long the clock gives and what a win pays.
// What the levels file holds (assets/levels.json) is this, written out.
namespace content {

struct LevelSpawn {
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;  // the way the player faces, 0 = +Z
};

struct LevelCheckpoint {
    glm::vec3 position{0.0f};
    float radius = 4.0f;
    // "checkpoint": reached by walking into it; "kill": one enemy destroyed,
    // the place marking where the fight is.
    std::string kind = "checkpoint";
};

struct LevelLayout {
    std::string name;
    std::string missionText;
    float time = 0.0f;  // seconds on the clock
    int reward = 500;
    int enemySet = 0;
    std::vector<LevelSpawn> spawnPoints;
    std::vector<LevelCheckpoint> objectives;
};

struct TrackLayout {
    std::string name;
    std::vector<glm::vec3> path;  // a closed loop: the last point runs back to the first
    std::vector<LevelSpawn> spawnPoints;
    int reward = 500;  // coins for winning the race
};

struct LevelSet {
    std::vector<LevelLayout> career, truck, point;
    std::vector<TrackLayout> multiplayer;
    LevelSpawn openWorldSpawn;
};

// Length of the walkable way between two points, or nothing when one cannot
// be reached from the other. The game's comes from the navigation mesh.
using PathLength = std::function<std::optional<float>(const glm::vec3& from, const glm::vec3& to)>;

struct LevelRules {
    int careerLevels = 40, truckLevels = 8, pointLevels = 24, tracks = 4;
    float walkSpeed = 4.0f;    // m/s a robot keeps up between fights, with stops
    float driveSpeed = 10.0f;  // m/s a truck keeps through junctions
    float fightSeconds = 20.0f;  // per checkpoint, for the enemies met there
    // Clock time over travel time: generous at the first level, tight at the last.
    float firstSpare = 2.2f, lastSpare = 1.35f;
    // Path length between consecutive checkpoints, first level to last.
    float firstLeg = 70.0f, lastLeg = 230.0f;
    int baseReward = 500;
    int lastCareerEnemySet = 29;
};

// Deterministic: the same plan, rules and path lengths give the same levels.
LevelSet generateLevels(const CityPlan& plan, const PathLength& pathLength, const LevelRules& rules = {});

// The levels file's form (see the game's docs on assets/levels.json).
nlohmann::ordered_json levelsToJson(const LevelSet& levels);

// Career levels won by kills instead of checkpoints: every fifth from the
// eleventh on.
bool isKillLevel(int level);

// How many checkpoints a level needs: one in the first career level, rising
// to five; two to four in the truck levels.
int careerObjectiveCount(int level, int levels);
int truckObjectiveCount(int level, int levels);
// The share of the clock over travel time a level leaves, falling from the
// first level's to the last's.
float spareFactor(int level, int levels, const LevelRules& rules);

}  // namespace content
