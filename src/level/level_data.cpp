#include "level/level_data.h"

#include <map>
#include <tuple>

#include "platform/assets.h"
#include "platform/built_in_files.h"
#include "platform/data_file.h"

using platform::DataField;
using platform::DataFile;

namespace {

// What a level's figures may be. A clock is given in seconds (the longest
// level runs about nine minutes); a reward is coins; the enemy set picks a
// row of the enemy director's tables, whose last row serves every index past
// it, so a set in the thousands is a slip, not a harder level.
constexpr float kMinTime = 1.0f, kMaxTime = 3600.0f;
constexpr int kMaxReward = 1000000;
constexpr int kMaxEnemySet = 100;
constexpr float kMinRadius = 0.5f, kMaxRadius = 50.0f;
constexpr float kMaxYaw = 360.0f;

bool readSpawn(const DataField& f, SpawnPoint& out, const LevelBounds& b) {
    if (!f.isList() || f.size() != 4) {
        f.bad(f.present() ? "is not [x, y, z, yawDeg]" : "is missing");
        return false;
    }
    SpawnPoint s;
    if (!f[0].read(s.position.x, b.min.x, b.max.x) || !f[1].read(s.position.y, b.min.y, b.max.y) ||
        !f[2].read(s.position.z, b.min.z, b.max.z) || !f[3].read(s.yawDeg, -kMaxYaw, kMaxYaw))
        return false;
    out = s;
    return true;
}

// A list of spawn points is taken whole or not at all: half the file's
// points and half the built-in ones would start the player anywhere.
void readSpawns(const DataField& field, std::vector<SpawnPoint>& out, const LevelBounds& b) {
    const DataField f = field.keeping("the built-in spawn points");
    if (!f.isList() || f.size() == 0) {
        f.bad(!f.present() ? "is missing" : f.isList() ? "has no spawn point" : "is not a list of spawn points");
        return;
    }
    std::vector<SpawnPoint> read(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (!readSpawn(f[i], read[i], b)) return;
    }
    out = std::move(read);
}

void readObjectives(const DataField& field, std::vector<ObjectiveData>& out, const LevelBounds& b, bool needed) {
    const DataField f = field.keeping("the built-in objectives");
    if (!f.isList()) {
        f.bad(f.present() ? "is not a list of objectives" : "is missing");
        return;
    }
    if (needed && f.size() == 0) {
        f.bad("has no objective");
        return;
    }
    std::vector<ObjectiveData> read(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        const DataField o = f[i];
        ObjectiveData& d = read[i];
        if (!o.isObject()) {
            o.bad("is not an objective");
            return;
        }
        if (!o["kind"].read(d.kind)) return;
        if (d.kind != "checkpoint" && d.kind != "kill") {
            o["kind"].bad("\"" + d.kind + "\" is not a known kind");
            return;
        }
        if (!o["position"].read(d.position, b.min, b.max) || !o["radius"].read(d.radius, kMinRadius, kMaxRadius)) return;
    }
    out = std::move(read);
}

// Point levels are won by points, so they may list no objective; every other
// level needs one at least.
LevelData readLevel(const DataField& f, LevelData l, const LevelBounds& b, bool objectivesNeeded) {
    if (!f.isObject()) {
        f.bad("is not a level; keeping the built-in level in its place");
        return l;
    }
    f["name"].read(l.name);
    f["missionText"].read(l.missionText, true);
    f["time"].read(l.time, kMinTime, kMaxTime);
    f["reward"].read(l.reward, 0, kMaxReward);
    f["enemySet"].read(l.enemySet, 0, kMaxEnemySet);
    readSpawns(f["spawnPoints"], l.spawnPoints, b);
    readObjectives(f["objectives"], l.objectives, b, objectivesNeeded);
    return l;
}

TrackData readTrack(const DataField& f, TrackData t, const LevelBounds& b) {
    if (!f.isObject()) {
        f.bad("is not a track; keeping the built-in track in its place");
        return t;
    }
    f["name"].read(t.name);
    const DataField path = f["path"].keeping("the built-in path");
    if (!path.isList() || path.size() < 2) {
        path.bad("needs two points or more");
    } else {
        std::vector<glm::vec3> points(path.size());
        bool ok = true;
        for (std::size_t i = 0; i < path.size() && ok; ++i) ok = path[i].read(points[i], b.min, b.max);
        if (ok) t.path = std::move(points);
    }
    readSpawns(f["spawnPoints"], t.spawnPoints, b);
    // Optional: a track without its own reward pays the level reward's default.
    // A refused one keeps the built-in track's, which the line names.
    int reward = t.reward.value_or(LevelData{}.reward);
    if (f["reward"].readIf(reward, 0, kMaxReward)) t.reward = reward;
    return t;
}

// Level i of the file reads over built-in level i; a level past the built-in
// ones over the last of them, so even a level added by hand that gets a field
// wrong still has a start and an objective.
template <class T, class Read>
std::vector<T> readList(const DataField& root, const char* key, const std::vector<T>& builtIn, Read read) {
    const DataField list = root[key];
    if (!list.isList() || list.size() == 0) {
        list.bad(!list.present()  ? "is missing; keeping the built-in levels"
                 : list.isList() ? "holds no level; keeping the built-in levels"
                                 : "is not a list of levels; keeping the built-in levels");
        return builtIn;
    }
    std::vector<T> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const T base = i < builtIn.size() ? builtIn[i] : builtIn.empty() ? T{} : builtIn.back();
        out.push_back(read(list[i], base));
    }
    return out;
}

std::optional<LevelSet> parse(const DataFile& file, const LevelBounds& b, const LevelSet& builtIn) {
    LevelSet set;
    const DataField root = file.root();
    if (!file.usable()) {
        set = builtIn;
    } else {
        const auto withObjectives = [&](const DataField& f, const LevelData& base) { return readLevel(f, base, b, true); };
        const auto byPoints = [&](const DataField& f, const LevelData& base) { return readLevel(f, base, b, false); };
        set.career = readList(root, "career", builtIn.career, withObjectives);
        set.truck = readList(root, "truck", builtIn.truck, withObjectives);
        set.point = readList(root, "point", builtIn.point, byPoints);
        set.multiplayer = readList(root, "multiplayer", builtIn.multiplayer,
                                   [&](const DataField& f, const TrackData& base) { return readTrack(f, base, b); });
        set.openWorldSpawn = builtIn.openWorldSpawn;
        readSpawn(root["openWorldSpawn"].keeping("the built-in open-world spawn"), set.openWorldSpawn, b);
    }
    if (set.career.empty() || set.truck.empty() || set.point.empty() || set.multiplayer.empty()) return std::nullopt;
    return set;
}

}  // namespace

std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& fileName, const LevelBounds& bounds,
                                      const LevelSet& builtIn) {
    return parse(DataFile::parse(text, fileName), bounds, builtIn);
}

std::optional<LevelSet> parseLevelSet(const std::string& text, const std::string& fileName, const LevelBounds& bounds) {
    return parseLevelSet(text, fileName, bounds, builtInLevelSet(bounds));
}

std::optional<LevelSet> loadLevelSet(const std::filesystem::path& file, const LevelBounds& bounds) {
    return parse(DataFile::open(file, file.empty() ? "levels.json" : file.filename().string()), bounds,
                 builtInLevelSet(bounds));
}

namespace {

using BoundsKey = std::tuple<float, float, float, float, float, float>;
BoundsKey keyOf(const LevelBounds& b) { return {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}; }

}  // namespace

const LevelSet& builtInLevelSet(const LevelBounds& bounds) {
    static std::map<BoundsKey, LevelSet> read;
    auto it = read.find(keyOf(bounds));
    if (it == read.end()) {
        const DataFile file = DataFile::parse(platform::builtInCopy("levels.json"), "the built-in levels.json");
        it = read.emplace(keyOf(bounds), parse(file, bounds, LevelSet{}).value_or(LevelSet{})).first;
    }
    return it->second;
}

std::optional<LevelSet> loadLevelSet(const LevelBounds& bounds) {
    static std::map<BoundsKey, std::optional<LevelSet>> read;
    auto it = read.find(keyOf(bounds));
    if (it == read.end()) it = read.emplace(keyOf(bounds), loadLevelSet(platform::assetPath("levels.json"), bounds)).first;
    return it->second;
}
