/*
 * Generates one full set of levels from the city plan, with a simple way finder of its own in
 * place of real navigation, and checks that the result can be played. The fixture builds the set
 * once and its tests only read it, so they can run in any order. They compare travel, clocks,
 * rewards, starts and mission texts within and across the modes, then the racing tracks and the
 * JSON form. The plain tests need no generated levels: they check the rule functions and the city
 * plan directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <sstream>
#include <string>

#include "content/gameplay/city_plan.h"
#include "content/gameplay/level_layout.h"

using namespace content;

namespace {

// Ways along the street grid, a tenth longer than the blocks' distance, and a
// fenced-off corner of the city (east of x = 150, north of z = 100) that no
// way leads into, out of or across.
bool fenced(const glm::vec3& p) { return p.x > 150.0f && p.z > 100.0f; }
// Height plays no part in the distance. From (0, 0, 0) to (30, 0, 40) the way is 1.1 * (30 + 40) =
// 77. An empty result means no way at all, which is what should keep the generator out of the
// corner.
std::optional<float> gridWay(const glm::vec3& a, const glm::vec3& b) {
    if (fenced(a) || fenced(b)) return std::nullopt;
    return 1.1f * (std::abs(a.x - b.x) + std::abs(a.z - b.z));
}

// Holds the generated levels and the rules they came from as statics, so that the expectations are
// worked out from the same numbers the generator was given.
class LevelLayoutTest : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, not before each one. A test
    // that changed the levels would change them for the tests after it.
    static void SetUpTestSuite() { s_levels = generateLevels(cityPlan(), gridWay, s_rules); }
    static inline LevelRules s_rules;
    static inline LevelSet s_levels;

    // What the clock check needs to know of a mode: how fast the player covers ground and how many
    // seconds each checkpoint takes once reached. The levels are pointed to, not copied.
    struct Mode {
        const char* name;
        const std::vector<LevelLayout>* levels;
        float speed, perCheckpoint;
    };
    // Only the modes with checkpoints are listed; point levels have none, so the tests handle them
    // apart. A truck checkpoint is allowed half the fighting time of a career one.
    static std::vector<Mode> objectiveModes() {
        return {{"career", &s_levels.career, s_rules.walkSpeed, s_rules.fightSeconds},
                {"truck", &s_levels.truck, s_rules.driveSpeed, s_rules.fightSeconds * 0.5f}};
    }
    // The way from the start through every checkpoint in order.
    static float travel(const LevelLayout& l) {
        float total = 0.0f;
        glm::vec3 at = l.spawnPoints.at(0).position;
        for (const auto& o : l.objectives) {
            // A leg with no way counts as a billion, so an unreachable checkpoint makes the time
            // check fail instead of being skipped as a leg of no length.
            total += gridWay(at, o.position).value_or(1e9f);
            at = o.position;
        }
        return total;
    }
};

// Distance on the ground plane, so two places cannot pass as far apart merely by differing in
// height.
float flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(LevelLayoutTest, MakesEveryModesLevelsAndTracks) {
    EXPECT_EQ(s_levels.career.size(), 40u);
    EXPECT_EQ(s_levels.truck.size(), 8u);
    EXPECT_EQ(s_levels.point.size(), 24u);
    ASSERT_EQ(s_levels.multiplayer.size(), 4u);
    for (const auto& l : s_levels.point) {
        SCOPED_TRACE(l.name);
        EXPECT_TRUE(l.objectives.empty());
        EXPECT_GE(l.spawnPoints.size(), 4u);
        for (const auto& sp : l.spawnPoints) EXPECT_FALSE(fenced(sp.position)) << "a start cut off from the others";
        EXPECT_GT(l.time, 0.0f);
    }
    for (const Mode& m : objectiveModes()) {
        for (const auto& l : *m.levels) {
            SCOPED_TRACE(l.name);
            EXPECT_FALSE(l.objectives.empty());
            EXPECT_EQ(l.spawnPoints.size(), 1u);
        }
    }
    EXPECT_TRUE(CityPlan::onRoad(s_levels.openWorldSpawn.position));
}

TEST_F(LevelLayoutTest, EveryCheckpointCanBeReachedFromTheLastInTheTimeGiven) {
    for (const Mode& m : objectiveModes()) {
        for (size_t i = 0; i < m.levels->size(); ++i) {
            const LevelLayout& l = (*m.levels)[i];
            SCOPED_TRACE(std::string(m.name) + " " + l.name);
            // Moves on to each checkpoint in turn, so every leg is tested from where the last one
            // ended and not from the start.
            glm::vec3 at = l.spawnPoints[0].position;
            EXPECT_FALSE(fenced(at)) << "a start from which nothing can be reached";
            for (const auto& o : l.objectives) {
                EXPECT_FALSE(fenced(o.position)) << "a checkpoint in the fenced corner";
                EXPECT_TRUE(gridWay(at, o.position).has_value());
                EXPECT_GT(o.radius, 0.0f);
                at = o.position;
            }
            const int n = static_cast<int>(l.objectives.size());
            // Seconds of travel plus seconds spent at the checkpoints. A way of 300 at speed 10
            // with two checkpoints of 20 seconds would need 30 + 2 * 20 = 70.
            const float needed = travel(l) / m.speed + m.perCheckpoint * static_cast<float>(n);
            // The clock leaves at least the level's spare share over what is needed.
            EXPECT_GE(l.time, needed * spareFactor(static_cast<int>(i), static_cast<int>(m.levels->size()), s_rules) - 1e-3f);
        }
    }
}

TEST_F(LevelLayoutTest, LaterLevelsAskMoreForMore) {
    for (const Mode& m : objectiveModes()) {
        const auto& levels = *m.levels;
        SCOPED_TRACE(m.name);
        for (size_t i = 1; i < levels.size(); ++i) {
            SCOPED_TRACE(levels[i].name);
            // Counts and enemy sets may stay level from one level to the next, but the reward has
            // to rise every time.
            EXPECT_GE(levels[i].objectives.size(), levels[i - 1].objectives.size());
            EXPECT_GE(levels[i].enemySet, levels[i - 1].enemySet);
            EXPECT_GT(levels[i].reward, levels[i - 1].reward);
        }
        EXPECT_EQ(levels.front().reward, 500);
        // The step by step checks would also pass if nothing ever grew, so the two ends are
        // compared strictly.
        EXPECT_GT(levels.back().objectives.size(), levels.front().objectives.size());
        EXPECT_GT(levels.back().enemySet, levels.front().enemySet);
        // Checkpoints farther apart: the mean leg of the last quarter beats the first quarter's.
        auto meanLeg = [&](size_t from, size_t to) {
            // Every checkpoint ends exactly one leg, so the number of objectives is the number of
            // legs. The range takes in `from` and leaves out `to`.
            float total = 0.0f;
            size_t legs = 0;
            for (size_t i = from; i < to; ++i) {
                total += travel(levels[i]);
                legs += levels[i].objectives.size();
            }
            return total / static_cast<float>(legs);
        };
        // Forty levels give quarters of 10, compared as levels 0 to 9 against 30 to 39; eight give
        // quarters of 2. The lower bound of 1 keeps a list of fewer than four from giving an empty
        // range and a division by zero.
        const size_t q = std::max<size_t>(1, levels.size() / 4);
        EXPECT_GT(meanLeg(levels.size() - q, levels.size()), 1.5f * meanLeg(0, q));
    }
    EXPECT_EQ(s_levels.career.back().enemySet, s_rules.lastCareerEnemySet);
    // Point levels are stricter than the others about enemies, with a higher set each time, while
    // their clock may stay the same but not shrink.
    for (size_t i = 1; i < s_levels.point.size(); ++i) {
        EXPECT_GT(s_levels.point[i].reward, s_levels.point[i - 1].reward);
        EXPECT_GT(s_levels.point[i].enemySet, s_levels.point[i - 1].enemySet);
        EXPECT_GE(s_levels.point[i].time, s_levels.point[i - 1].time);
    }
}

TEST(LevelRulesTest, CheckpointsRiseAndSpareTimeFalls) {
    // The last case is a list with a single level, which is first and last at once: it has to get
    // the first level's counts, with no trouble from a span of zero levels.
    const struct {
        int level, levels, career, truck;
    } cases[] = {{0, 40, 1, 2}, {10, 40, 2, 3}, {20, 40, 3, 3}, {39, 40, 5, 4}, {0, 1, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.levels));
        EXPECT_EQ(careerObjectiveCount(c.level, c.levels), c.career);
        EXPECT_EQ(truckObjectiveCount(c.level, c.levels), c.truck);
    }
    const LevelRules rules;
    EXPECT_FLOAT_EQ(spareFactor(0, 40, rules), rules.firstSpare);
    EXPECT_FLOAT_EQ(spareFactor(39, 40, rules), rules.lastSpare);
    for (int i = 1; i < 40; ++i) EXPECT_LT(spareFactor(i, 40, rules), spareFactor(i - 1, 40, rules));
    EXPECT_GT(rules.lastSpare, 1.0f) << "the last level must still be winnable";
}

TEST_F(LevelLayoutTest, EachLevelStartsSomewhereElseOnARoad) {
    // Starts of all three modes go into one list, so a career level may not share its start with a
    // truck or point level either. Where a level has several starts, only its first is compared
    // here.
    std::vector<std::pair<std::string, glm::vec3>> starts;
    for (const auto* set : {&s_levels.career, &s_levels.truck, &s_levels.point}) {
        for (const auto& l : *set) starts.emplace_back(l.name, l.spawnPoints[0].position);
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(starts[i].first);
        EXPECT_TRUE(CityPlan::onRoad(starts[i].second));
        for (size_t j = 0; j < i; ++j) EXPECT_GT(flat(starts[i].second, starts[j].second), 5.0f) << "same start as " << starts[j].first;
    }
    for (const auto* set : {&s_levels.career, &s_levels.truck, &s_levels.point}) {
        for (const auto& l : *set) {
            SCOPED_TRACE(l.name);
            // Starts and checkpoints are pooled, so the spacing also holds between a start and a
            // checkpoint, not just within each kind.
            std::vector<glm::vec3> places;
            for (const auto& s : l.spawnPoints) places.push_back(s.position);
            for (const auto& o : l.objectives) places.push_back(o.position);
            for (size_t i = 0; i < places.size(); ++i) {
                for (size_t j = 0; j < i; ++j) EXPECT_GE(flat(places[i], places[j]), 29.9f);
            }
            // A start faces along its road, one of the four ways.
            for (const auto& s : l.spawnPoints) EXPECT_EQ(std::fmod(s.yawDegrees, 90.0f), 0.0f);
        }
    }
}

TEST_F(LevelLayoutTest, MissionTextsAreSentencesAndVary) {
    for (const auto* set : {&s_levels.career, &s_levels.truck, &s_levels.point}) {
        std::set<std::string> texts;
        for (size_t i = 0; i < set->size(); ++i) {
            const std::string& t = (*set)[i].missionText;
            SCOPED_TRACE((*set)[i].name + ": " + t);
            // Has to stop the test on a failure, because front() and back() below are undefined on
            // an empty string.
            ASSERT_GT(t.size(), 20u);
            EXPECT_TRUE(t.front() >= 'A' && t.front() <= 'Z');
            EXPECT_EQ(t.back(), '.');
            EXPECT_EQ(t.find("  "), std::string::npos);
            if (i > 0) { EXPECT_NE(t, (*set)[i - 1].missionText); }
            texts.insert(t);
        }
        // Some repeats are allowed as long as they are not neighbours: 40 levels need 30 different
        // texts, 24 need 18 and 8 need 6.
        EXPECT_GE(texts.size(), set->size() * 3 / 4);
    }
    // Read as sentences: no word twice in a row ("closing in in the"), and a
    // single objective is never spoken of as many ("one mast … switch them").
    for (const auto* set : {&s_levels.career, &s_levels.truck, &s_levels.point}) {
        for (const auto& l : *set) {
            SCOPED_TRACE(l.missionText);
            std::istringstream words(l.missionText);
            std::string word, last;
            // Words are split at white space with their punctuation and capitals kept, so "in, in"
            // does not count as a repeat. `last` starts empty, which no word read here can equal.
            while (words >> word) {
                EXPECT_NE(word, last);
                last = word;
            }
            if (l.objectives.size() == 1) {
                // The spaces round " all " keep words that merely end in those letters, such as
                // "wall", from matching.
                for (const char* plural : {" them back", " all ", "the last of"}) EXPECT_EQ(l.missionText.find(plural), std::string::npos) << plural;
            }
        }
    }
    // The count in a text matches the checkpoints: "one" only for a single one.
    for (const auto& l : s_levels.career) {
        SCOPED_TRACE(l.missionText);
        // "one clock" speaks of the time and not of a checkpoint, so a text containing it is left
        // out of the count check.
        const bool saysOne = l.missionText.find(" one ") != std::string::npos && l.missionText.find("one clock") == std::string::npos;
        if (saysOne) { EXPECT_EQ(l.objectives.size(), 1u); }
        if (l.objectives.size() == 3) { EXPECT_NE(l.missionText.find("three"), std::string::npos); }
    }
}

TEST_F(LevelLayoutTest, TracksAreClosedLoopsAlongTheRoads) {
    std::set<std::string> names;
    for (const auto& t : s_levels.multiplayer) {
        SCOPED_TRACE(t.name);
        names.insert(t.name);
        ASSERT_GE(t.path.size(), 4u);
        int turns = 0;
        // The indices wrap, so the closing leg from the last point back to the first is checked
        // too. With four points, i = 3 takes points 3, 0 and 1.
        for (size_t i = 0; i < t.path.size(); ++i) {
            const glm::vec3& a = t.path[i];
            const glm::vec3& b = t.path[(i + 1) % t.path.size()];
            const glm::vec3& c = t.path[(i + 2) % t.path.size()];
            EXPECT_TRUE(CityPlan::onRoad(a));
            // Straight along one road: only x or only z changes, and the middle stays on it.
            EXPECT_TRUE((a.x == b.x) != (a.z == b.z));
            EXPECT_TRUE(CityPlan::onRoad((a + b) * 0.5f));
            // Cross product of this leg and the next on the ground plane, zero when the path runs
            // straight on. From (0, 0) to (10, 0) and on to (10, 10) it is 10 * 10 - 0 * 0 = 100,
            // a turn; on to (20, 0) it is 0. Points along a straight side therefore add no turns.
            if (((b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x)) != 0.0f) ++turns;
        }
        EXPECT_EQ(turns, 4) << "a loop round a rectangle of blocks";
        ASSERT_GE(t.spawnPoints.size(), 4u);
        const glm::vec3 firstLeg = t.path[1] - t.path[0];
        for (const auto& s : t.spawnPoints) {
            EXPECT_TRUE(CityPlan::onRoad(s.position));
            const float yaw = s.yawDegrees * 3.14159265f / 180.0f;
            // Yaw 0 looks along +z and yaw 90 along +x, so this is the dot product of the car's
            // facing with the first leg. Along a leg of (0, 0, 50), yaw 0 gives 50 and yaw 180
            // gives -50.
            EXPECT_GT(std::sin(yaw) * firstLeg.x + std::cos(yaw) * firstLeg.z, 0.0f) << "facing along the first leg";
        }
    }
    EXPECT_EQ(names.size(), s_levels.multiplayer.size());
    // A longer lap pays more, and every track pays at least a level's base reward.
    for (const auto& t : s_levels.multiplayer) EXPECT_GE(t.reward, LevelRules{}.baseReward) << t.name;
    // Includes the leg back to the first point, as a lap does.
    const auto lap = [](const TrackLayout& t) {
        float sum = 0.0f;
        for (size_t i = 0; i < t.path.size(); ++i) sum += glm::distance(t.path[i], t.path[(i + 1) % t.path.size()]);
        return sum;
    };
    const auto longest = std::max_element(s_levels.multiplayer.begin(), s_levels.multiplayer.end(),
                                          [&](const auto& a, const auto& b) { return lap(a) < lap(b); });
    // Holds every reward against that of the longest track only; the shorter tracks are not ranked
    // among themselves.
    for (const auto& t : s_levels.multiplayer) EXPECT_LE(t.reward, longest->reward) << t.name;
}

TEST_F(LevelLayoutTest, WritesTheLevelsFileForm) {
    // The ordered JSON type keeps keys in the order they were written, so the key lists below
    // check the order as well as the names. The default type would sort them.
    const nlohmann::ordered_json j = levelsToJson(s_levels);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"career", "truck", "point", "multiplayer", "openWorldSpawn"}));
    ASSERT_EQ(j["career"].size(), s_levels.career.size());
    const auto& first = j["career"][0];
    std::vector<std::string> levelKeys;
    for (const auto& [k, v] : first.items()) levelKeys.push_back(k);
    EXPECT_EQ(levelKeys, (std::vector<std::string>{"name", "missionText", "time", "reward", "enemySet", "spawnPoints", "objectives"}));
    // The number must be written as an integer: 500 passes, 500.0 does not.
    EXPECT_TRUE(first["reward"].is_number_integer());
    EXPECT_TRUE(first["enemySet"].is_number_integer());
    EXPECT_EQ(first["spawnPoints"][0].size(), 4u);
    EXPECT_EQ(first["objectives"][0]["kind"], "checkpoint");
    EXPECT_EQ(first["objectives"][0]["position"].size(), 3u);
    EXPECT_NEAR(first["objectives"][0]["position"][0].get<float>(), s_levels.career[0].objectives[0].position.x, 0.05f);
    // A level without checkpoints still writes the key, with an array as its value, so a reader
    // can loop over it without a special case.
    EXPECT_TRUE(j["point"][0]["objectives"].is_array());
    EXPECT_EQ(j["multiplayer"][0]["spawnPoints"][0].size(), 4u);
    EXPECT_EQ(j["multiplayer"][0]["reward"], s_levels.multiplayer[0].reward);
    EXPECT_EQ(j["openWorldSpawn"].size(), 4u);
}

TEST(CityPlanTest, KnowsItsRoadsBlocksAndDistricts) {
    const CityPlan& plan = cityPlan();
    EXPECT_EQ(plan.blocks().size(), static_cast<size_t>(CityPlan::kBlocks * CityPlan::kBlocks));
    // Points just inside and outside the paving: 5.9 from a road's centre line is still road, 11.1
    // from it is not. That off-road point is also kept 15 away from the centre of a crossing road,
    // since either road would make it count.
    const struct {
        glm::vec3 at;
        bool road;
    } points[] = {{CityPlan::intersection(0, 0), true},
                  {CityPlan::intersection(4, 4), true},
                  {{CityPlan::roadCentre(2) + 5.9f, 0, 10.0f}, true},
                  {{CityPlan::roadCentre(2) + 6.1f + 5.0f, 0, CityPlan::roadCentre(3) + 15.0f}, false},
                  {{CityPlan::halfExtent() + 20.0f, 0, 0}, false}};
    for (const auto& p : points) EXPECT_EQ(CityPlan::onRoad(p.at), p.road) << p.at.x << "," << p.at.z;
    // No building stands on a road, and every building is inside a block.
    for (const auto& b : plan.buildings()) {
        // Visits the four corners of the footprint, half the size to each side of the centre.
        for (const float fx : {-0.5f, 0.5f}) {
            for (const float fz : {-0.5f, 0.5f}) {
                const glm::vec3 corner = b.centre + glm::vec3(fx * b.size.x, 0, fz * b.size.z);
                EXPECT_FALSE(CityPlan::onRoad(corner));
                // Stops the test when there is no block, since the next line reads through the
                // pointer.
                ASSERT_NE(plan.blockAt(corner), nullptr);
                EXPECT_EQ(plan.blockAt(corner)->use, CityBlock::Use::Buildings);
            }
        }
    }
    EXPECT_EQ(CityPlan::districtName({0, 0, 0}), "downtown");
    // The phrase form adds "in the" only where the name needs it, so "downtown" stays as it is.
    EXPECT_EQ(CityPlan::inDistrict({0, 0, 0}), "downtown");
    EXPECT_EQ(CityPlan::inDistrict({0, 0, -CityPlan::halfExtent()}), "in the harbour");
    std::set<int> seen;
    // Block bounds are two-dimensional, with their y holding the world's z. Looking up each
    // block's centre shows that no district is left without a block.
    for (const auto& b : plan.blocks()) seen.insert(CityPlan::districtOf({(b.min.x + b.max.x) / 2, 0, (b.min.y + b.max.y) / 2}));
    EXPECT_EQ(seen.size(), static_cast<size_t>(CityPlan::kDistricts));
    EXPECT_FALSE(plan.ramps().empty());
    EXPECT_FALSE(plan.openGround().empty());
}
