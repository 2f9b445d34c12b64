/*
 * Checks how level text in JSON is turned into a LevelSet and what happens to the parts that
 * cannot be used. Most tests take a good level or track, damage one spot with with(), wrap it into
 * a whole document with file() and parse it over the levels from builtIn(). They then look at the
 * values taken and at the log, which should name the file and the entry once for each thing that
 * was wrong. The last tests do the same with the game's own file and the copy built into the
 * program.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "level/level_data.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace {

using platform::Log;

// These corners are the ranges that the log lines quote: -300 to 300 for x and z, and -5 to 150
// for the height.
const LevelBounds kCity{{-300.0f, -5.0f, -300.0f}, {300.0f, 150.0f, 300.0f}};

// The tests damage this text by searching for exact pieces of it, so a change in spacing or in a
// value has to be followed in their search strings.
const std::string kLevel =
    R"({"name":"A","missionText":"Go","time":60,"reward":500,"enemySet":1,"spawnPoints":[[0,1,0,90]],)"
    R"("objectives":[{"kind":"checkpoint","position":[0,1,5],"radius":3}]})";
// Has no reward, which is allowed for a track, and a path of two points where the built-in track
// has three.
const std::string kTrack = R"({"name":"T","path":[[0,0,0],[10,0,0]],"spawnPoints":[[0,0,0,0]]})";

// Each argument is the inside of a list without its brackets: "a,b" gives two levels and an empty
// string gives an empty list. Truck, point and track default to one good entry, so a test has to
// spell out just the lists it is about.
std::string file(const std::string& career, const std::string& truck = kLevel, const std::string& point = kLevel,
                 const std::string& track = kTrack) {
    return R"({"career":[)" + career + R"(],"truck":[)" + truck + R"(],"point":[)" + point + R"(],"multiplayer":[)" +
           track + R"(],"openWorldSpawn":[1,2,3,4]})";
}

// Replaces the first match and leaves the constants alone, as the level is taken by value. The
// piece must be present: if it is not found, std::string::replace throws and the test fails
// instead of running on undamaged text.
std::string with(std::string level, const std::string& from, const std::string& to) {
    level.replace(level.find(from), from.size(), to);
    return level;
}

// Built-in levels whose every figure differs from the file's, so a test sees
// which one a level took.
const LevelSet& builtIn() {
    // Parsed once, at the first call, and shared by the tests from then on. It holds three career
    // levels and one entry in each of the other lists.
    static const LevelSet set = [] {
        const std::string level =
            R"({"name":"Built-in","missionText":"Hold","time":77,"reward":900,"enemySet":5,"spawnPoints":[[10,0,10,45]],)"
            R"("objectives":[{"kind":"kill","position":[20,1,20],"radius":4}]})";
        const std::string track = R"({"name":"Built-in track","path":[[5,0,5],[50,0,5],[50,0,50]],"spawnPoints":[[5,0,5,0]]})";
        const std::string text = R"({"career":[)" + level + "," + level + "," + level + R"(],"truck":[)" + level +
                                 R"(],"point":[)" + level + R"(],"multiplayer":[)" + track +
                                 R"(],"openWorldSpawn":[7,0,7,180]})";
        // Parsed over an empty set, so the text has to be complete by itself: there is nothing to
        // fill a gap with, and the result is dereferenced without a check.
        return *parseLevelSet(text, "built-in", kCity, LevelSet{});
    }();
    return set;
}

class LevelDataTest : public ::testing::Test {
protected:
    // The log is shared by the whole program, so each test starts with an empty one. The echo is
    // switched off for the time of the test and back on in the destructor.
    LevelDataTest() {
        Log::setEcho(false);
        Log::clearRecent();
    }
    ~LevelDataTest() override { Log::setEcho(true); }

    // Counts lines, not matches within a line. Tests compare the result with 1, so a message that
    // is logged twice fails as well as one that is missing.
    static int linesNaming(const std::string& text) {
        int n = 0;
        for (const auto& line : Log::recent()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(LevelDataTest, ReadsEveryModeOfAGoodFile) {
    const auto set = parseLevelSet(file(kLevel + "," + kLevel), "levels.json", kCity, builtIn());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->career.size(), 2u);
    EXPECT_EQ(set->career[0].missionText, "Go");
    EXPECT_EQ(set->career[0].enemySet, 1);
    EXPECT_EQ(set->career[0].spawnPoints[0].yawDeg, 90.0f);
    // Comes from [0,1,5], so a mix-up in the order of the axes would show here. In the same way
    // the yaw of 90 above is the fourth number of its spawn point.
    EXPECT_EQ(set->career[0].objectives[0].position.z, 5.0f);
    EXPECT_EQ(set->multiplayer[0].path.size(), 2u);
    EXPECT_EQ(set->openWorldSpawn.yawDeg, 4.0f);
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
}

// The second career level gets one thing wrong. It stays the second level,
// the third stays the third, and only what was wrong takes the built-in
// level's value, with one line naming the file and the entry.
TEST_F(LevelDataTest, ABadFieldKeepsTheBuiltInValueOfThatLevelAndEveryLevelItsPlace) {
    // The line may be just the start of the expected message. The function checks the built-in
    // value and mostly also a neighbouring value from the file, so replacing the whole level for
    // one bad field would fail.
    struct Case {
        const char* what;
        std::string level;
        const char* line;
        std::function<bool(const LevelData&)> builtInTaken;
    };
    const auto time = [](const LevelData& l) { return l.time == 77.0f && l.reward == 500; };
    const auto reward = [](const LevelData& l) { return l.reward == 900 && l.time == 60.0f; };
    // One bad spawn point replaces the whole list, so a single entry at (10, 0, 10) is expected
    // even where the file listed two.
    const auto spawns = [](const LevelData& l) {
        return l.spawnPoints.size() == 1 && l.spawnPoints[0].position == glm::vec3(10, 0, 10) && l.reward == 500;
    };
    const auto objectives = [](const LevelData& l) {
        return l.objectives.size() == 1 && l.objectives[0].kind == "kill" && l.spawnPoints[0].yawDeg == 90.0f;
    };
    // Some rows guard conversions: 4294967306 is 2^32 + 10 and would turn into an allowed reward
    // of 10 if it were cut to 32 bits before the range check. 1e308 is a valid double but too
    // large for a float, so it has to be compared before it is narrowed.
    const Case cases[] = {
        {"a time below 0", with(kLevel, "\"time\":60", "\"time\":-5"), "career[1].time: -5 is outside 1..3600; keeping 77", time},
        {"a time of 0", with(kLevel, "\"time\":60", "\"time\":0"), "career[1].time: 0 is outside 1..3600; keeping 77", time},
        {"a time as text", with(kLevel, "\"time\":60", "\"time\":\"60\""), "career[1].time: is a text, not a number; keeping 77", time},
        {"a time of 1e308", with(kLevel, "\"time\":60", "\"time\":1e308"), "career[1].time: 1e+308 is outside 1..3600", time},
        {"a reward past 32 bits", with(kLevel, "\"reward\":500", "\"reward\":4294967306"),
         "career[1].reward: 4294967306 is outside 0..1000000; keeping 900", reward},
        {"a reward below 0", with(kLevel, "\"reward\":500", "\"reward\":-1"), "career[1].reward: -1 is outside", reward},
        {"a reward as a fraction", with(kLevel, "\"reward\":500", "\"reward\":5.5"),
         "career[1].reward: 5.5 is not a whole number; keeping 900", reward},
        {"an enemy set below 0", with(kLevel, "\"enemySet\":1", "\"enemySet\":-1"),
         "career[1].enemySet: -1 is outside 0..100; keeping 5",
         [](const LevelData& l) { return l.enemySet == 5 && l.reward == 500; }},
        {"a mission text missing", with(kLevel, R"("missionText":"Go",)", ""),
         "career[1].missionText: is missing; keeping \"Hold\"",
         [](const LevelData& l) { return l.missionText == "Hold" && l.name == "A"; }},
        {"a spawn point far outside the city", with(kLevel, "[[0,1,0,90]]", "[[1e308,1,0,90]]"),
         "career[1].spawnPoints[0][0]: 1e+308 is outside -300..300; keeping the built-in spawn points", spawns},
        {"a spawn point under the ground", with(kLevel, "[[0,1,0,90]]", "[[0,1,0,90],[0,-40,0,0]]"),
         "career[1].spawnPoints[1][1]: -40 is outside -5..150; keeping the built-in spawn points", spawns},
        {"a short spawn point", with(kLevel, "[[0,1,0,90]]", "[[0,1,0]]"),
         "career[1].spawnPoints[0]: is not [x, y, z, yawDeg]; keeping the built-in spawn points", spawns},
        {"no spawn point", with(kLevel, "[[0,1,0,90]]", "[]"), "career[1].spawnPoints: has no spawn point; keeping the built-in spawn points", spawns},
        {"an objective outside the city", with(kLevel, "[0,1,5]", "[0,1,5000]"),
         "career[1].objectives[0].position: [0,1,5000] is outside [-300, -5, -300]..[300, 150, 300]; keeping the built-in "
         "objectives",
         objectives},
        {"an objective of no size", with(kLevel, "\"radius\":3", "\"radius\":0"),
         "career[1].objectives[0].radius: 0 is outside 0.5..50; keeping the built-in objectives", objectives},
        {"an unknown objective", with(kLevel, "\"checkpoint\"", "\"dance\""),
         "career[1].objectives[0].kind: \"dance\" is not a known kind; keeping the built-in objectives", objectives},
        {"no objective", with(kLevel, R"([{"kind":"checkpoint","position":[0,1,5],"radius":3}])", "[]"),
         "career[1].objectives: has no objective; keeping the built-in objectives", objectives},
        {"not a level at all", "17", "career[1]: is not a level; keeping the built-in level in its place",
         [](const LevelData& l) { return l.name == "Built-in" && l.time == 77.0f && l.reward == 900; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clearRecent();
        // The third level gets a name of its own, so the test can tell if it moved up into the
        // place of the damaged one.
        const std::string third = with(kLevel, "\"name\":\"A\"", "\"name\":\"C\"");
        const auto set = parseLevelSet(file(kLevel + "," + c.level + "," + third), "levels.json", kCity, builtIn());
        ASSERT_TRUE(set);
        ASSERT_EQ(set->career.size(), 3u) << "no level is left out";
        EXPECT_EQ(set->career[2].name, "C") << "the levels after keep their numbers";
        EXPECT_TRUE(c.builtInTaken(set->career[1])) << "the built-in value of that level is used";
        // Together with the check below, this shows that the one line logged is the expected one
        // and that nothing else was reported.
        EXPECT_EQ(Log::recent().size(), 1u) << "one line, not one per field";
        EXPECT_EQ(linesNaming(std::string("levels.json: ") + c.line), 1) << c.line;
    }
}

TEST_F(LevelDataTest, TruckPointAndTrackLevelsKeepTheirPlacesTheSameWay) {
    const std::string badTruck = with(kLevel, "\"time\":60", "\"time\":-1");
    const std::string badPoint = with(kLevel, "[[0,1,0,90]]", "[[0,1,-1e9,90]]");
    const std::string badTrack = with(kTrack, "[10,0,0]", "[10,0,1e308]");
    // One fault each in the truck, point and track lists, with a good entry behind the bad truck
    // and the bad track, so a shift in either list would be seen.
    const auto set = parseLevelSet(file(kLevel, badTruck + "," + kLevel, badPoint, badTrack + "," + kTrack), "levels.json",
                                   kCity, builtIn());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->truck.size(), 2u);
    EXPECT_EQ(set->truck[0].time, 77.0f);
    EXPECT_EQ(set->truck[1].time, 60.0f);
    ASSERT_EQ(set->point.size(), 1u);
    EXPECT_EQ(set->point[0].spawnPoints[0].position, glm::vec3(10, 0, 10));
    ASSERT_EQ(set->multiplayer.size(), 2u);
    // The file's first path point was fine, yet the path is replaced as a unit: three points are
    // expected, not a mix of both. The name is still the file's.
    EXPECT_EQ(set->multiplayer[0].path.size(), 3u) << "the built-in path, whole";
    EXPECT_EQ(set->multiplayer[0].name, "T");
    // Past the built-in tracks a track reads over the last of them.
    EXPECT_EQ(set->multiplayer[1].path.size(), 2u);
    EXPECT_EQ(linesNaming("levels.json: truck[0].time: -1 is outside 1..3600; keeping 77"), 1);
    EXPECT_EQ(linesNaming("levels.json: point[0].spawnPoints[0][2]: -1000000000.0 is outside"), 1);
    EXPECT_EQ(linesNaming("levels.json: multiplayer[0].path[1]: [10,0,1e+308] is outside"), 1);
    // Three faults, three lines: the good entries after the bad ones must not log anything.
    EXPECT_EQ(Log::recent().size(), 3u);
}

TEST_F(LevelDataTest, OnlyAPointLevelMayListNoObjective) {
    // The same empty list goes to a truck level and a point level, so the different results come
    // from the mode alone.
    const std::string empty = with(kLevel, R"([{"kind":"checkpoint","position":[0,1,5],"radius":3}])", "[]");
    const auto set = parseLevelSet(file(kLevel, empty, empty), "levels.json", kCity, builtIn());
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->point[0].objectives.empty());
    ASSERT_EQ(set->truck.size(), 1u);
    EXPECT_EQ(set->truck[0].objectives.size(), 1u) << "a truck level needs one: the built-in ones stand in";
    EXPECT_EQ(linesNaming("truck[0].objectives: has no objective"), 1);
}

// A track's reward is optional: read when given, absent when not (the race
// then pays the default), and a bad one keeps the built-in track's with a line.
TEST_F(LevelDataTest, ATrackMayGiveItsReward) {
    const std::string paid = with(kTrack, R"("name":"T",)", R"("name":"T","reward":750,)");
    // The first track has no reward and the second has 750, so an absent value must neither become
    // 0 nor be taken from the neighbour.
    auto set = parseLevelSet(file(kLevel, kLevel, kLevel, kTrack + "," + paid), "levels.json", kCity, builtIn());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->multiplayer.size(), 2u);
    EXPECT_FALSE(set->multiplayer[0].reward.has_value());
    EXPECT_EQ(set->multiplayer[1].reward, 750);
    for (const auto& [bad, line] : {std::pair{"-5", "multiplayer[1].reward: -5 is outside"},
                                    std::pair{"7.5", "multiplayer[1].reward: 7.5"}}) {
        Log::clearRecent();
        const std::string track = with(kTrack, R"("name":"T",)", std::string(R"("name":"T","reward":)") + bad + ",");
        set = parseLevelSet(file(kLevel, kLevel, kLevel, kTrack + "," + track), "levels.json", kCity, builtIn());
        ASSERT_TRUE(set);
        ASSERT_EQ(set->multiplayer.size(), 2u) << bad << ": the track keeps its place";
        // The built-in track gives no reward either, so keeping its value leaves the reward
        // absent. The track itself stays in the list.
        EXPECT_FALSE(set->multiplayer[1].reward.has_value()) << bad;
        EXPECT_EQ(linesNaming(line), 1) << line;
    }
}

TEST_F(LevelDataTest, AModeOrAFileThatCannotServeKeepsTheBuiltInLevels) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    };
    // In these rows nothing of the career list can be used, so its three built-in levels are
    // expected with a single line. A broken list is treated as a whole and not level by level.
    const Case cases[] = {
        {"bad JSON", "{\"career\": [", "levels.json: the file: is not valid JSON; every built-in value is kept"},
        {"not an object", "[1, 2]", "levels.json: the file: is not a JSON object; every built-in value is kept"},
        {"career not a list", with(file(kLevel), R"("career":[)" + kLevel + "]", R"("career":3)"),
         "levels.json: career: is not a list of levels; keeping the built-in levels"},
        {"career empty", file(""), "levels.json: career: holds no level; keeping the built-in levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clearRecent();
        const auto set = parseLevelSet(c.text, "levels.json", kCity, builtIn());
        ASSERT_TRUE(set);
        // The count of three comes from builtIn(), while the file texts hold one career level at
        // most, so it proves where the list came from.
        ASSERT_EQ(set->career.size(), 3u);
        EXPECT_EQ(set->career[0].name, "Built-in");
        EXPECT_EQ(Log::recent().size(), 1u);
        EXPECT_EQ(linesNaming(c.line), 1) << c.line;
    }
    Log::clearRecent();
    // No fallback is passed here, so the levels come from the program's own built-in set, which is
    // why at least 40 are expected and not three.
    const auto set = loadLevelSet(std::filesystem::path("no/such/levels.json"), kCity);
    ASSERT_TRUE(set) << "the built-in levels stand in for a missing file";
    EXPECT_GE(set->career.size(), 40u);
    EXPECT_EQ(linesNaming("levels.json: the file: is missing"), 1);
    // Nothing to fall back on: nothing, not an empty mode.
    EXPECT_FALSE(parseLevelSet("[]", "levels.json", kCity, LevelSet{}));
}

// Reads the whole file into a string. If it cannot be opened the string is empty, and the JSON
// parse in the test below then throws.
std::string gameFile() {
    std::ifstream in(platform::assetPath("levels.json"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own file with one level broken by hand: "Level no 4" still plays
// level 4 and the fortieth level is still there to be reached.
TEST_F(LevelDataTest, ABrokenLevelOfTheGamesFileLeavesEveryOtherLevelAtItsNumber) {
    nlohmann::json j = nlohmann::json::parse(gameFile());
    const std::size_t count = j["career"].size();
    ASSERT_GE(count, 40u);
    // Index 2 is "Level 3" and loses everything, so its name and text must come from the built-in
    // copy. Index 3 is "Level 4" and loses two fields, so its time and spawn points are replaced.
    j["career"][2] = "broken";
    j["career"][3]["time"] = -1;
    j["career"][3]["spawnPoints"][0][0] = 1e308;
    const LevelSet& shipped = builtInLevelSet(kCity);
    const auto set = parseLevelSet(j.dump(), "levels.json", kCity);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->career.size(), count);
    EXPECT_EQ(set->career[2].name, "Level 3");
    EXPECT_EQ(set->career[2].missionText, shipped.career[2].missionText);
    EXPECT_EQ(set->career[3].name, "Level 4");
    EXPECT_EQ(set->career[3].time, shipped.career[3].time);
    EXPECT_EQ(set->career[3].spawnPoints[0].position, shipped.career[3].spawnPoints[0].position);
    EXPECT_EQ(set->career[4].name, "Level 5");
    EXPECT_EQ(set->career[count - 1].name, "Level " + std::to_string(count));
    // One line for the level that is no level, one for the time and one for the spawn points make
    // three.
    EXPECT_EQ(linesNaming("levels.json: career["), 3);
}

TEST_F(LevelDataTest, TheGamesOwnFileReadsWithoutALineAndIsTheBuiltInCopy) {
    const auto set = loadLevelSet(platform::assetPath("levels.json"), kCity);
    ASSERT_TRUE(set);
    // The game's file has to keep to every range and kind the parser checks, since a single
    // complaint would leave a line here.
    EXPECT_TRUE(Log::recent().empty()) << Log::recent().front();
    EXPECT_GE(set->career.size(), 40u);
    EXPECT_GE(set->truck.size(), 8u);
    EXPECT_GE(set->point.size(), 24u);
    EXPECT_GE(set->multiplayer.size(), 4u);
    const LevelSet& shipped = builtInLevelSet(kCity);
    EXPECT_TRUE(Log::recent().empty()) << "the built-in copy reads cleanly too";
    // Asserted before the loop, which uses one index for both lists and would otherwise read past
    // the end of a shorter built-in copy.
    ASSERT_EQ(shipped.career.size(), set->career.size()) << "the build's copy is the file (rebuild after editing it)";
    for (std::size_t i = 0; i < set->career.size(); ++i) {
        EXPECT_EQ(shipped.career[i].name, set->career[i].name);
        EXPECT_EQ(shipped.career[i].time, set->career[i].time);
    }
}

}  // namespace
