#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// The levels of every mode as the game's data file describes them.
struct SpawnPoint {
    glm::vec3 position{0.0f};
    float yawDeg = 0.0f;
};

// "checkpoint": reached by walking into it; "kill": done by destroying an
// enemy, its place marking where the fight is.
struct ObjectiveData {
    std::string kind = "checkpoint";
    glm::vec3 position{0.0f};
    float radius = 3.0f;
};

struct LevelData {
    std::string name;
    std::string missionText;
    float time = 0.0f;
    int reward = 500;
    int enemySet = 0;
    std::vector<SpawnPoint> spawnPoints;
    std::vector<ObjectiveData> objectives;
};

// A race track; its reward is optional in the file, and a track without one
// pays the level reward's default when it is won.
struct TrackData {
    std::string name;
    std::vector<glm::vec3> path;
    std::vector<SpawnPoint> spawnPoints;
    std::optional<int> reward;
};

struct LevelSet {
    std::vector<LevelData> career;
    std::vector<LevelData> truck;
    std::vector<LevelData> point;
    std::vector<TrackData> multiplayer;
    SpawnPoint openWorldSpawn;
};

// Reads the levels from `file`. A level with a bad entry (a wrong type, a
// negative time, no objectives or no spawn point) is left out with one log
// line naming the file and the entry; a file that cannot be read or parsed,
// or that leaves a mode with no level at all, gives nothing, with its line.
std::optional<LevelSet> loadLevelSet(const std::filesystem::path& file);
std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& fileName);
// The game's own file, "levels.json" in the assets.
std::optional<LevelSet> loadLevelSet();
