#include "level/level_data.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets.h"
#include "platform/log.h"

using nlohmann::json;

namespace {

// One bad entry: what the log line says.
struct Bad {
    std::string what;
};

float number(const json& j, const std::string& where) {
    if (!j.is_number()) throw Bad{where + " is not a number"};
    return j.get<float>();
}

int integer(const json& j, const std::string& where) {
    if (!j.is_number_integer()) throw Bad{where + " is not a whole number"};
    return j.get<int>();
}

std::string textOf(const json& j, const std::string& where) {
    if (!j.is_string()) throw Bad{where + " is not a text"};
    return j.get<std::string>();
}

const json& member(const json& j, const char* key, const std::string& where) {
    if (!j.is_object()) throw Bad{where + " is not an object"};
    auto it = j.find(key);
    if (it == j.end()) throw Bad{where + " has no \"" + key + "\""};
    return *it;
}

glm::vec3 point3(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw Bad{where + " is not [x, y, z]"};
    return {number(j[0], where), number(j[1], where), number(j[2], where)};
}

SpawnPoint spawn(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 4) throw Bad{where + " is not [x, y, z, yawDeg]"};
    return {{number(j[0], where), number(j[1], where), number(j[2], where)}, number(j[3], where)};
}

std::vector<SpawnPoint> spawns(const json& j, const std::string& where) {
    if (!j.is_array() || j.empty()) throw Bad{where + " has no spawn point"};
    std::vector<SpawnPoint> out;
    for (size_t i = 0; i < j.size(); ++i) out.push_back(spawn(j[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

// Point levels are won by points, so they may list no objective; every other
// level needs one at least.
LevelData level(const json& j, const std::string& where, bool objectivesNeeded) {
    LevelData l;
    l.name = textOf(member(j, "name", where), where + ".name");
    l.missionText = textOf(member(j, "missionText", where), where + ".missionText");
    l.time = number(member(j, "time", where), where + ".time");
    if (l.time <= 0.0f) throw Bad{where + ".time is not above 0"};
    l.reward = integer(member(j, "reward", where), where + ".reward");
    if (l.reward < 0) throw Bad{where + ".reward is negative"};
    l.enemySet = integer(member(j, "enemySet", where), where + ".enemySet");
    if (l.enemySet < 0) throw Bad{where + ".enemySet is negative"};
    l.spawnPoints = spawns(member(j, "spawnPoints", where), where + ".spawnPoints");
    const json& objectives = member(j, "objectives", where);
    if (!objectives.is_array()) throw Bad{where + ".objectives is not a list"};
    if (objectivesNeeded && objectives.empty()) throw Bad{where + ".objectives has no objective"};
    for (size_t i = 0; i < objectives.size(); ++i) {
        const std::string at = where + ".objectives[" + std::to_string(i) + "]";
        ObjectiveData o;
        o.kind = textOf(member(objectives[i], "kind", at), at + ".kind");
        if (o.kind != "checkpoint" && o.kind != "kill") throw Bad{at + ".kind \"" + o.kind + "\" is not a known kind"};
        o.position = point3(member(objectives[i], "position", at), at + ".position");
        o.radius = number(member(objectives[i], "radius", at), at + ".radius");
        if (o.radius <= 0.0f) throw Bad{at + ".radius is not above 0"};
        l.objectives.push_back(o);
    }
    return l;
}

TrackData track(const json& j, const std::string& where) {
    TrackData t;
    t.name = textOf(member(j, "name", where), where + ".name");
    const json& path = member(j, "path", where);
    if (!path.is_array() || path.size() < 2) throw Bad{where + ".path needs two points or more"};
    for (size_t i = 0; i < path.size(); ++i) t.path.push_back(point3(path[i], where + ".path[" + std::to_string(i) + "]"));
    t.spawnPoints = spawns(member(j, "spawnPoints", where), where + ".spawnPoints");
    if (j.contains("reward")) {
        t.reward = integer(j["reward"], where + ".reward");
        if (*t.reward < 0) throw Bad{where + ".reward is negative"};
    }
    return t;
}

void fail(const std::string& file, const std::string& what) { platform::Log::error("level data " + file + ": " + what); }

template <class T, class Read>
bool readList(const json& root, const char* key, const std::string& file, std::vector<T>& out, Read read) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        fail(file, std::string("\"") + key + "\" is not a list of levels");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        try {
            out.push_back(read((*it)[i], where));
        } catch (const Bad& bad) {
            fail(file, bad.what + "; the level is left out");
        }
    }
    if (out.empty()) {
        fail(file, std::string("\"") + key + "\" holds no valid level");
        return false;
    }
    return true;
}

}  // namespace

std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        fail(file, std::string("not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
    if (!root.is_object()) {
        fail(file, "the top level is not an object");
        return std::nullopt;
    }
    LevelSet set;
    const auto withObjectives = [](const json& j, const std::string& where) { return level(j, where, true); };
    const auto byPoints = [](const json& j, const std::string& where) { return level(j, where, false); };
    bool ok = readList(root, "career", file, set.career, withObjectives);
    ok = readList(root, "truck", file, set.truck, withObjectives) && ok;
    ok = readList(root, "point", file, set.point, byPoints) && ok;
    ok = readList(root, "multiplayer", file, set.multiplayer, track) && ok;
    try {
        set.openWorldSpawn = spawn(member(root, "openWorldSpawn", "the file"), "openWorldSpawn");
    } catch (const Bad& bad) {
        fail(file, bad.what);
        ok = false;
    }
    if (!ok) return std::nullopt;
    return set;
}

std::optional<LevelSet> loadLevelSet(const std::filesystem::path& file) {
    const std::string name = file.empty() ? std::string("levels.json") : file.string();
    std::ifstream in(file);
    if (file.empty() || !in) {
        fail(name, "cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseLevelSet(text.str(), name);
}

std::optional<LevelSet> loadLevelSet() { return loadLevelSet(platform::assetPath("levels.json")); }
