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

// The ground a level may place anything on: every spawn point, objective
// and track point must lie inside this box. The game's is the city's
// (`content::cityLevelBounds`).
struct LevelBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Reads the levels from `file`, over the built-in levels (the copy of
// levels.json this build shipped). Every level keeps its place, so the
// numbering never shifts: a bad field of a level (a wrong type, a time of 0
// or less, a negative count, a point outside `bounds`) is one log line
// naming the file and the entry, and keeps the built-in value of that
// level; a bad spawn point, objective or track point keeps that level's
// built-in list. A mode that is missing or empty, or a file that cannot be
// read or parsed, keeps the built-in levels, with its line. Nothing only
// when the built-in levels are missing as well.
std::optional<LevelSet> loadLevelSet(const std::filesystem::path& file, const LevelBounds& bounds);
std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& fileName, const LevelBounds& bounds);
// The same over the given built-in levels (tests, and the built-in copy
// itself, which reads over nothing).
std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& fileName, const LevelBounds& bounds,
                                      const LevelSet& builtIn);
// The built-in levels, read once per bounds.
const LevelSet& builtInLevelSet(const LevelBounds& bounds);
// The game's own file, "levels.json" in the assets, read once per run (its
// lines are written once).
std::optional<LevelSet> loadLevelSet(const LevelBounds& bounds);
