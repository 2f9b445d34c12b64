/*
 * Lays out levels and tracks on the city's road grid and turns them into JSON. Lane starts and
 * checkpoint places are gathered first; then the career, truck and point lists are filled in that
 * order from one shared StartPicker, so each list depends on what the earlier ones used up. An
 * objective level takes a start, chains checkpoints from it, and derives its text and clock from
 * that chain. The pathLength callback measures the ways and gives no value where there is none.
 * Nothing is drawn at random, and a list may end early if the starts run out.
 */
#include "content/gameplay/level_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace content {

namespace {

constexpr float kCheckpointHeight = 1.0f;  // a checkpoint's centre over the road
constexpr float kTrackHeight = 0.5f;
constexpr float kApart = 30.0f;  // no two places of one level closer than this

float lerp(float a, float b, float t) { return a + (b - a) * t; }
// 0 for the first level and 1 for the last, so level 5 of 11 gives 0.5. A list of a single level
// gives 0 instead of dividing by zero.
float progress(int level, int levels) { return levels > 1 ? static_cast<float>(level) / static_cast<float>(levels - 1) : 0.0f; }

// Degrees from +Z towards +X, the same convention as the yaws in laneStarts. The result is brought
// into 0 to 360: facing -X, atan2 gives -90 and this returns 270.
float yawOf(const glm::vec3& direction) {
    float yaw = std::atan2(direction.x, direction.z) * 57.2957795f;
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// The way along a square grid, where going round the corner costs both sides: 30 east and 40 north
// is 70, against a flatDistance of 50.
float blocksDistance(const glm::vec3& a, const glm::vec3& b) { return std::abs(a.x - b.x) + std::abs(a.z - b.z); }

// A start on the right-hand lane in the middle of each road segment, facing
// along it, both ways.
std::vector<LevelSpawn> laneStarts() {
    // Four starts per segment, so neighbours in the list are neighbours in the city; StartPicker
    // strides through it for that reason. The total is kRoads * (kRoads - 1) * 4.
    std::vector<LevelSpawn> out;
    for (int line = 0; line < CityPlan::kRoads; ++line) {
        for (int seg = 0; seg + 1 < CityPlan::kRoads; ++seg) {
            const float c = CityPlan::roadCentre(line);
            const float mid = (CityPlan::roadCentre(seg) + CityPlan::roadCentre(seg + 1)) * 0.5f;
            const float lane = CityPlan::kLaneOffset;
            // North–south road: heading +Z keeps to x + lane; heading −Z to x − lane.
            out.push_back({{c + lane, 0.0f, mid}, 0.0f});
            out.push_back({{c - lane, 0.0f, mid}, 180.0f});
            // East–west road: heading +X keeps to z − lane; heading −X to z + lane.
            out.push_back({{mid, 0.0f, c - lane}, 90.0f});
            out.push_back({{mid, 0.0f, c + lane}, 270.0f});
        }
    }
    return out;
}

// Where a checkpoint may stand: junctions, quarter points of every road
// segment, and the open blocks.
std::vector<glm::vec3> checkpointPlaces(const CityPlan& plan) {
    // The order matters in ties: chainFrom keeps the first of equally good places, so junctions
    // win over road points and those over open blocks.
    std::vector<glm::vec3> out;
    for (int i = 0; i < CityPlan::kRoads; ++i) {
        for (int j = 0; j < CityPlan::kRoads; ++j) out.push_back(CityPlan::intersection(i, j));
    }
    for (int line = 0; line < CityPlan::kRoads; ++line) {
        for (int seg = 0; seg + 1 < CityPlan::kRoads; ++seg) {
            for (const float f : {0.25f, 0.5f, 0.75f}) {
                const float along = lerp(CityPlan::roadCentre(seg), CityPlan::roadCentre(seg + 1), f);
                out.push_back({CityPlan::roadCentre(line), 0.0f, along});
                out.push_back({along, 0.0f, CityPlan::roadCentre(line)});
            }
        }
    }
    for (const glm::vec3& open : plan.openGround()) out.push_back(open);
    return out;
}

const char* const kNumbers[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight"};
// The bound of 8 must match the last entry of kNumbers. Numbers outside the table are written in
// digits.
std::string numberWord(int n) { return n >= 0 && n <= 8 ? kNumbers[n] : std::to_string(n); }
// count(1, "stop", "stops") gives "one stop" and count(3, ...) gives "three stops".
std::string count(int n, const std::string& one, const std::string& many) {
    return numberWord(n) + " " + (n == 1 ? one : many);
}
// Changes only a first letter from a to z; an empty text or one that already starts with a capital
// comes back as it was.
std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Phrases for the mission texts: `in` already carries its preposition, while `from` and `to` are
// bare district names. For objective levels `from` is the start's district and the other two the
// last checkpoint's.
struct Places {
    std::string in, from, to;
};

// The texts repeat every ten levels. From level 10 on, levels divisible by 5 take killText
// instead, so cases 0 and 5 serve only levels 0 and 5. Some cases have a separate wording for n ==
// 1, where "all" or "the last" would make no sense.
std::string careerText(int level, int n, const Places& p) {
    switch (level % 10) {
        case 0: return "Reach the " + (n == 1 ? std::string("beacon ") : numberWord(n) + std::string(" beacons ")) + p.in + " before the clock runs out.";
        case 1: return "Enemy scouts are closing in on " + p.to + ". Touch " + count(n, "checkpoint", "checkpoints") + " and keep moving.";
        case 2:
            if (n == 1) return "The radio mast " + p.in + " has gone quiet. Reach it and switch it back on before time is up.";
            return "The radio masts " + p.in + " have gone quiet. Reach " + (n == 2 ? std::string("both") : "all " + numberWord(n)) + " and switch them back on before time is up.";
        case 3:
            if (p.from == p.to) return "Carry the signal across " + p.to + ": " + count(n, "relay point", "relay points") + ", no time to waste.";
            return "Carry the signal from " + p.from + " to " + p.to + ": " + count(n, "relay point", "relay points") + ", no time to waste.";
        case 4: return "Drones are mapping " + p.to + ". Smash through " + count(n, "marker", "markers") + " before they finish.";
        case 5: return "Transform, drive, fight: clear " + count(n, "waypoint", "waypoints") + " " + p.in + " against the clock.";
        case 6:
            if (n == 1) return "A convoy left " + p.from + " without you. Catch it at its checkpoint " + p.in + ".";
            return "A convoy left " + p.from + " without you. Follow it through " + count(n, "checkpoint", "checkpoints") + " and catch it at the last, " + p.in + ".";
        case 7: return "Clear the way for the evacuation " + p.in + ": " + count(n, "rally point", "rally points") + ", one clock.";
        case 8: return "Sweep " + p.to + " and light " + count(n, "beacon", "beacons") + " for the air patrol.";
        default: return "The hardest beacon to reach stands " + p.in + ". Get to it in time, in " + count(n, "stop", "stops") + ".";
    }
}

std::string killText(int level, int n, const Places& p) {
    // Kill levels come every five, so dividing by 5 first moves on one text each time: level 10
    // gives case 2, level 15 case 0 and level 20 case 1.
    switch ((level / 5) % 3) {
        case 0: return "Enemies have taken " + p.to + ". Destroy " + count(n, "of them", "of them") + " before the clock runs out.";
        case 1: return "Hunt down " + count(n, "enemy", "enemies") + " " + p.in + ". Every wreck counts.";
        default: return "Break the siege " + p.in + ": " + count(n, "kill", "kills") + " against the clock.";
    }
}

std::string truckText(int level, int n, const Places& p) {
    switch (level % 4) {
        case 0: return "Haul the load from " + p.from + " to " + count(n, "drop point", "drop points") + " " + p.in + ". Mind the corners.";
        case 1: return "The depot " + p.in + " is waiting on you: deliver to " + count(n, "stop", "stops") + " before the clock runs out.";
        case 2: return "Fuel for " + p.to + "! Drive the tanker through " + count(n, "checkpoint", "checkpoints") + " without losing time.";
        default: return "Rush hour " + p.in + ". Thread the truck through " + count(n, "gate", "gates") + " before it ends.";
    }
}

// Quotes no number, since the layout made by pointLevels sets no point target.
std::string pointText(int level, const Places& p) {
    switch (level % 4) {
        case 0: return "Hold " + p.from + ": destroy enemies until you reach the points this level asks for.";
        case 1: return "Enemies are pouring into " + p.from + ". Every kill scores; reach the target before the clock runs out.";
        case 2: return "Show " + p.from + " who runs these streets: rack up the points with every wreck.";
        default: return "A points hunt " + p.in + ". Fight, transform and keep scoring until the target is yours.";
    }
}

// The checkpoints of one level and the summed path length from the start through them, which the
// clock is worked out from. No checkpoints means that no chain was found.
struct Chain {
    std::vector<LevelCheckpoint> checkpoints;
    float travel = 0.0f;
};

// Checkpoints one after another, each about `leg` along the way from the
// last place, none near another place of the level. Empty when the start
// reaches too few places.
Chain chainFrom(const glm::vec3& start, int n, float leg, float radius, const std::vector<glm::vec3>& places,
                const PathLength& pathLength) {
    Chain chain;
    // The start counts as taken, so no checkpoint lands within kApart of it.
    std::vector<glm::vec3> taken{start};
    glm::vec3 at = start;
    for (int k = 0; k < n; ++k) {
        float bestError = std::numeric_limits<float>::max(), bestLength = 0.0f;
        int best = -1;
        for (size_t i = 0; i < places.size(); ++i) {
            const glm::vec3& p = places[i];
            // Streets run on a grid, so the way is about the blocks' distance:
            // ask the mesh only about places that could be near the leg.
            const float blocks = blocksDistance(at, p);
            // For a leg of 100 only places 50 to 150 away by blocks go on. This test and the next
            // are plain arithmetic and run before pathLength, which is asked once for each place
            // that passes both.
            if (blocks < 0.5f * leg || blocks > 1.5f * leg) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const glm::vec3& t) { return flatDistance(t, p) < kApart; })) continue;
            const std::optional<float> length = pathLength(at, p);
            if (!length) continue;
            // The best place is the one whose real path is nearest to the leg, whether shorter or
            // longer.
            const float error = std::abs(*length - leg);
            if (error < bestError) {
                bestError = error;
                bestLength = *length;
                best = static_cast<int>(i);
            }
        }
        // The choice is greedy and isn't taken back: one step without a candidate drops the whole
        // chain, and the caller tries another start.
        if (best < 0) return {};
        at = places[static_cast<size_t>(best)];
        taken.push_back(at);
        // Only the stored checkpoint is raised. `at` stays on the ground, so the next path is
        // measured from road level.
        chain.checkpoints.push_back({at + glm::vec3(0.0f, kCheckpointHeight, 0.0f), radius});
        chain.travel += bestLength;
    }
    return chain;
}

// With a step of 5, 121 becomes 125 and 120 stays 120.
float roundUp(float seconds, float step) { return std::ceil(seconds / step) * step; }

// The next start of the lane starts not used yet, stepping through them in
// an order that spreads consecutive levels over the city.
class StartPicker {
public:
    // m_starts must stay declared above m_used: members are set up in declaration order, and the
    // flags take their count from the vector already moved in.
    explicit StartPicker(std::vector<LevelSpawn> starts) : m_starts(std::move(starts)), m_used(m_starts.size(), false) {}
    // Gives each index at most once. With 288 starts the order would be 11, 64, 117, 170, 223,
    // 276, 41 and so on. Because the stride shares no factor with the count, n tries visit every
    // index, so an empty result means that all are used. The cursor carries on between calls and
    // between the lists.
    std::optional<size_t> next() {
        const size_t n = m_starts.size();
        for (size_t tries = 0; tries < n; ++tries) {
            const size_t i = (m_cursor * kStride + 11) % n;
            ++m_cursor;
            if (!m_used[i]) {
                m_used[i] = true;
                return i;
            }
        }
        return std::nullopt;
    }
    const LevelSpawn& operator[](size_t i) const { return m_starts[i]; }
    size_t size() const { return m_starts.size(); }

private:
    static constexpr size_t kStride = 53;  // prime to the count of starts, so every start comes up once
    std::vector<LevelSpawn> m_starts;
    std::vector<bool> m_used;
    size_t m_cursor = 0;
};

std::vector<LevelLayout> objectiveLevels(const char* prefix, int levels, bool truck, const LevelRules& rules, StartPicker& starts,
                                        const std::vector<glm::vec3>& places, const PathLength& pathLength) {
    std::vector<LevelLayout> out;
    for (int level = 0; level < levels; ++level) {
        const float u = progress(level, levels);
        const int n = truck ? truckObjectiveCount(level, levels) : careerObjectiveCount(level, levels);
        // Trucks get legs 1.4 times as long as a walking level at the same point of its list.
        const float leg = lerp(rules.firstLeg, rules.lastLeg, u) * (truck ? 1.4f : 1.0f);
        Chain chain;
        LevelSpawn spawn;
        // Both count functions give at least 1, so an empty chain can only mean failure. A start
        // that fails stays marked as used and isn't offered to later levels.
        while (chain.checkpoints.empty()) {
            const std::optional<size_t> start = starts.next();
            if (!start) return out;  // the city has run out of starts
            spawn = starts[*start];
            chain = chainFrom(spawn.position, n, leg, truck ? 6.0f : 4.0f, places, pathLength);
        }
        LevelLayout l;
        l.name = std::string(prefix) + " " + std::to_string(level + 1);
        const glm::vec3 last = chain.checkpoints.back().position;
        const Places p{CityPlan::inDistrict(last), CityPlan::districtName(spawn.position), CityPlan::districtName(last)};
        const bool kills = !truck && isKillLevel(level);
        l.missionText = capitalised(truck ? truckText(level, n, p) : kills ? killText(level, n, p) : careerText(level, n, p));
        const float speed = truck ? rules.driveSpeed : rules.walkSpeed;
        const float perCheckpoint = truck ? rules.fightSeconds * 0.5f : rules.fightSeconds;
        // Travel time plus a share per checkpoint, stretched by the spare factor before rounding.
        // For example 300 m at 5 m/s and three checkpoints of 10 s make 90 s; a factor of 1.4
        // gives 126, and the clock shows 130.
        l.time = roundUp((chain.travel / speed + perCheckpoint * static_cast<float>(n)) * spareFactor(level, levels, rules), 5.0f);
        l.reward = rules.baseReward + level * (truck ? 150 : 100);
        // Trucks use one set per level. Career levels are spread over sets 0 to
        // lastCareerEnemySet: with a last set of 9, the middle level (u = 0.5) gives 4.5, rounded
        // to 5.
        l.enemySet = truck ? level : static_cast<int>(std::lround(u * static_cast<float>(rules.lastCareerEnemySet)));
        l.spawnPoints = {spawn};
        // Moved only now, because the text and the clock above still need the chain. Kind is
        // changed below for kill levels alone; the others keep the default.
        l.objectives = std::move(chain.checkpoints);
        if (kills)
            for (auto& o : l.objectives) o.kind = "kill";
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<LevelLayout> pointLevels(int levels, const LevelRules& rules, StartPicker& starts, const std::vector<LevelSpawn>& lanes,
                                     const PathLength& pathLength) {
    constexpr size_t kStarts = 4;
    std::vector<LevelLayout> out;
    for (int level = 0; level < levels; ++level) {
        std::vector<LevelSpawn> spawns;
        // Repeats until a first start has enough others round it. Each try replaces the whole
        // group, so a failed one leaves nothing behind.
        while (spawns.size() < kStarts) {
            const std::optional<size_t> start = starts.next();
            if (!start) return out;
            spawns = {starts[*start]};
            // More starts in the same quarter, each reachable from the first.
            for (const LevelSpawn& s : lanes) {
                if (spawns.size() == kStarts) break;
                const float d = flatDistance(s.position, spawns[0].position);
                // Between 30 m and 90 m from the first start; the next line keeps the extra ones
                // 30 m from each other as well.
                if (d < kApart || d > 90.0f) continue;
                if (std::any_of(spawns.begin(), spawns.end(), [&](const LevelSpawn& t) { return flatDistance(t.position, s.position) < kApart; })) continue;
                // Only whether a way exists matters here; its length is ignored.
                if (pathLength(spawns[0].position, s.position)) spawns.push_back(s);
            }
        }
        LevelLayout l;
        l.name = "Points " + std::to_string(level + 1);
        const Places p{CityPlan::inDistrict(spawns[0].position), CityPlan::districtName(spawns[0].position), CityPlan::districtName(spawns[0].position)};
        l.missionText = capitalised(pointText(level, p));
        // The points to reach rise by 200 a level; the clock rises more slowly.
        l.time = 150.0f + 10.0f * static_cast<float>(level);
        l.reward = rules.baseReward + 100 * level;
        l.enemySet = level;
        l.spawnPoints = std::move(spawns);
        out.push_back(std::move(l));
    }
    return out;
}

// Loops round rectangles of the road grid, in junction indices
// (west, south, east, north), driven anticlockwise seen from above.
constexpr std::array<std::array<int, 4>, 4> kTracks{{{1, 1, 4, 4}, {4, 3, 7, 7}, {0, 0, 8, 3}, {2, 5, 6, 8}}};
// In step with kTracks: both are indexed by the same remainder, so a new loop needs a name at the
// same position.
const char* const kTrackNames[] = {"Downtown Loop", "Uptown Circuit", "Harbour Run", "Heights Ring"};

TrackLayout track(int index, const LevelRules& rules) {
    const auto& r = kTracks[static_cast<size_t>(index) % kTracks.size()];
    TrackLayout t;
    t.name = kTrackNames[static_cast<size_t>(index) % kTracks.size()];
    auto at = [](int i, int j) { return CityPlan::intersection(i, j) + glm::vec3(0.0f, kTrackHeight, 0.0f); };
    // Each side leaves out its last corner, which the next side begins with, so no junction is
    // listed twice. The first track gives three points a side, 12 in all. The closing stretch back
    // to the first point is implied.
    for (int i = r[0]; i < r[2]; ++i) t.path.push_back(at(i, r[1]));
    for (int j = r[1]; j < r[3]; ++j) t.path.push_back(at(r[2], j));
    for (int i = r[2]; i > r[0]; --i) t.path.push_back(at(i, r[3]));
    for (int j = r[3]; j > r[1]; --j) t.path.push_back(at(r[0], j));
    // A grid of six behind the first junction's exit, two abreast.
    const glm::vec3 dir = glm::normalize(t.path[1] - t.path[0]);
    const glm::vec3 side{dir.z, 0.0f, -dir.x};
    for (int row = 0; row < 3; ++row) {
        for (const float lane : {-2.5f, 2.5f}) {
            // Rows at 30, 23 and 16 m past the first junction, front row first, so the first two
            // spawn points are at the head of the grid.
            glm::vec3 p = t.path[0] + dir * (30.0f - 7.0f * static_cast<float>(row)) + side * lane;
            p.y = 0.0f;
            t.spawnPoints.push_back({p, yawOf(dir)});
        }
    }
    // A longer lap pays more: 50 coins for every 100 m of it.
    float lap = 0.0f;
    // The remainder brings the last point back to the first, so the closing stretch counts. A lap
    // of 1240 m rounds to 12 hundreds and adds 600 coins.
    for (size_t i = 0; i < t.path.size(); ++i) lap += glm::distance(t.path[i], t.path[(i + 1) % t.path.size()]);
    t.reward = rules.baseReward + 50 * static_cast<int>(std::round(lap / 100.0f));
    return t;
}

// Rounds to the nearest tenth, which keeps positions to about 10 cm.
nlohmann::ordered_json number(float v) { return std::round(v * 10.0f) / 10.0f; }
// The braces build a JSON array in x, y, z order; spawn4 adds the yaw as a fourth value.
nlohmann::ordered_json point3(const glm::vec3& p) { return {number(p.x), number(p.y), number(p.z)}; }
nlohmann::ordered_json spawn4(const LevelSpawn& s) { return {number(s.position.x), number(s.position.y), number(s.position.z), number(s.yawDegrees)}; }

nlohmann::ordered_json levelJson(const LevelLayout& l) {
    // An ordered object, so keys come out in the order they are set here.
    nlohmann::ordered_json j;
    j["name"] = l.name;
    j["missionText"] = l.missionText;
    j["time"] = number(l.time);
    j["reward"] = l.reward;
    j["enemySet"] = l.enemySet;
    j["spawnPoints"] = nlohmann::ordered_json::array();
    for (const auto& s : l.spawnPoints) j["spawnPoints"].push_back(spawn4(s));
    // Set to an array before the loop, so a point level, which has no objectives, still gets an
    // empty list under this key.
    j["objectives"] = nlohmann::ordered_json::array();
    for (const auto& o : l.objectives) {
        nlohmann::ordered_json c;
        c["kind"] = o.kind;
        c["position"] = point3(o.position);
        c["radius"] = number(o.radius);
        j["objectives"].push_back(c);
    }
    return j;
}

}  // namespace

// Zero-based: levels 10, 15, 20 and so on, which the names show as Level 11, 16 and 21.
bool isKillLevel(int level) { return level >= 10 && level % 5 == 0; }

// Adding 0.5 before the cast rounds to the nearest whole number, so the count grows from 1 to 5
// over the list. At progress 0.3 it is 1.2 + 0.5, cut to 1, so two objectives.
int careerObjectiveCount(int level, int levels) { return 1 + static_cast<int>(progress(level, levels) * 4.0f + 0.5f); }
// The same rounding, from 2 stops up to 4.
int truckObjectiveCount(int level, int levels) { return 2 + static_cast<int>(progress(level, levels) * 2.0f + 0.5f); }
// How much longer than the estimated time a level's clock runs, sliding from firstSpare to
// lastSpare.
float spareFactor(int level, int levels, const LevelRules& rules) { return lerp(rules.firstSpare, rules.lastSpare, progress(level, levels)); }

LevelSet generateLevels(const CityPlan& plan, const PathLength& pathLength, const LevelRules& rules) {
    LevelSet set;
    const std::vector<LevelSpawn> lanes = laneStarts();
    const std::vector<glm::vec3> places = checkpointPlaces(plan);
    // The picker takes its own copy of the lanes, as pointLevels still needs the full list.
    // Swapping the calls below would give the lists different starts.
    StartPicker starts(lanes);
    set.career = objectiveLevels("Level", rules.careerLevels, false, rules, starts, places, pathLength);
    set.truck = objectiveLevels("Truck", rules.truckLevels, true, rules, starts, places, pathLength);
    set.point = pointLevels(rules.pointLevels, rules, starts, lanes, pathLength);
    for (int i = 0; i < rules.tracks; ++i) set.multiplayer.push_back(track(i, rules));
    // The open world starts on the avenue south of downtown's middle, facing in.
    const float c = CityPlan::roadCentre(CityPlan::kRoads / 2);
    // Half a block short of the middle junction, in the lane that laneStarts uses for heading +Z,
    // hence the yaw of 0.
    set.openWorldSpawn = {{c + CityPlan::kLaneOffset, 0.0f, c - CityPlan::kPitch * 0.5f}, 0.0f};
    return set;
}

nlohmann::ordered_json levelsToJson(const LevelSet& levels) {
    nlohmann::ordered_json j;
    // The pairs hold pointers, so the lists aren't copied. All three share the format of
    // levelJson; tracks have a path and no clock, so they are written separately.
    for (const auto& [key, list] : {std::pair{"career", &levels.career}, std::pair{"truck", &levels.truck}, std::pair{"point", &levels.point}}) {
        j[key] = nlohmann::ordered_json::array();
        for (const auto& l : *list) j[key].push_back(levelJson(l));
    }
    j["multiplayer"] = nlohmann::ordered_json::array();
    for (const auto& t : levels.multiplayer) {
        nlohmann::ordered_json m;
        m["name"] = t.name;
        m["path"] = nlohmann::ordered_json::array();
        for (const auto& p : t.path) m["path"].push_back(point3(p));
        m["spawnPoints"] = nlohmann::ordered_json::array();
        for (const auto& s : t.spawnPoints) m["spawnPoints"].push_back(spawn4(s));
        m["reward"] = t.reward;
        j["multiplayer"].push_back(m);
    }
    j["openWorldSpawn"] = spawn4(levels.openWorldSpawn);
    return j;
}

}  // namespace content
