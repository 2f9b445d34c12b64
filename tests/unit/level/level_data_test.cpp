#include <gtest/gtest.h>

#include <string>

#include "level/level_data.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace {

const std::string kLevel =
    R"({"name":"A","missionText":"Go","time":60,"reward":500,"enemySet":1,"spawnPoints":[[0,1,0,90]],)"
    R"("objectives":[{"kind":"checkpoint","position":[0,1,5],"radius":3}]})";
const std::string kTrack = R"({"name":"T","path":[[0,0,0],[10,0,0]],"spawnPoints":[[0,0,0,0]]})";

std::string file(const std::string& career, const std::string& rest = "") {
    return R"({"career":[)" + career + R"(],"truck":[)" + kLevel + R"(],"point":[)" + kLevel +
           R"(],"multiplayer":[)" + kTrack + R"(],"openWorldSpawn":[1,2,3,4])" + rest + "}";
}

std::string with(std::string level, const std::string& from, const std::string& to) {
    level.replace(level.find(from), from.size(), to);
    return level;
}

TEST(LevelData, ReadsEveryModeOfAGoodFile) {
    const auto set = parseLevelSet(file(kLevel + "," + kLevel), "levels.json");
    ASSERT_TRUE(set);
    ASSERT_EQ(set->career.size(), 2u);
    EXPECT_EQ(set->career[0].missionText, "Go");
    EXPECT_EQ(set->career[0].enemySet, 1);
    EXPECT_EQ(set->career[0].spawnPoints[0].yawDeg, 90.0f);
    EXPECT_EQ(set->career[0].objectives[0].position.z, 5.0f);
    EXPECT_EQ(set->multiplayer[0].path.size(), 2u);
    EXPECT_EQ(set->openWorldSpawn.yawDeg, 4.0f);
}

TEST(LevelData, OnlyAPointLevelMayListNoObjective) {
    const std::string empty = with(kLevel, R"([{"kind":"checkpoint","position":[0,1,5],"radius":3}])", "[]");
    const std::string text = R"({"career":[)" + kLevel + R"(],"truck":[)" + kLevel + "," + empty + R"(],"point":[)" + empty +
                             R"(],"multiplayer":[)" + kTrack + R"(],"openWorldSpawn":[1,2,3,4]})";
    const auto set = parseLevelSet(text, "levels.json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->point.size(), 1u);
    EXPECT_TRUE(set->point[0].objectives.empty());
    EXPECT_EQ(set->truck.size(), 1u) << "a truck level with no objective is left out";
}

TEST(LevelData, ABadLevelIsLeftOutWithALineNamingIt) {
    struct Case {
        const char* what;
        std::string level;
        const char* line;
    };
    const Case cases[] = {
        {"negative time", with(kLevel, "\"time\":60", "\"time\":-5"), "career[1].time is not above 0"},
        {"time as text", with(kLevel, "\"time\":60", "\"time\":\"60\""), "career[1].time is not a number"},
        {"reward as a float", with(kLevel, "\"reward\":500", "\"reward\":5.5"), "career[1].reward is not a whole number"},
        {"no objectives", with(kLevel, R"([{"kind":"checkpoint","position":[0,1,5],"radius":3}])", "[]"),
         "career[1].objectives has no objective"},
        {"no spawn point", with(kLevel, "[[0,1,0,90]]", "[]"), "career[1].spawnPoints has no spawn point"},
        {"short spawn point", with(kLevel, "[[0,1,0,90]]", "[[0,1,0]]"), "career[1].spawnPoints[0] is not [x, y, z, yawDeg]"},
        {"no mission text", with(kLevel, R"("missionText":"Go",)", ""), "career[1] has no \"missionText\""},
        {"an unknown objective", with(kLevel, "\"checkpoint\"", "\"dance\""), R"(career[1].objectives[0].kind "dance" is not a known kind)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Log::clearRecent();
        const auto set = parseLevelSet(file(kLevel + "," + c.level), "levels.json");
        ASSERT_TRUE(set);
        EXPECT_EQ(set->career.size(), 1u);
        EXPECT_TRUE(platform::Log::contains(std::string("levels.json: ") + c.line)) << c.line;
    }
}

// A track's reward is optional: read when given, absent when not (the race
// then pays the default), and a bad one leaves the track out.
TEST(LevelData, ATrackMayGiveItsReward) {
    const std::string paid = with(kTrack, R"("name":"T",)", R"("name":"T","reward":750,)");
    auto set = parseLevelSet(with(file(kLevel), kTrack, kTrack + "," + paid), "levels.json");
    ASSERT_TRUE(set);
    ASSERT_EQ(set->multiplayer.size(), 2u);
    EXPECT_FALSE(set->multiplayer[0].reward.has_value());
    EXPECT_EQ(set->multiplayer[1].reward, 750);
    for (const auto& [bad, line] : {std::pair{"-5", "multiplayer[1].reward is negative"},
                                    std::pair{"7.5", "multiplayer[1].reward is not a whole number"}}) {
        platform::Log::clearRecent();
        const std::string track = with(kTrack, R"("name":"T",)", std::string(R"("name":"T","reward":)") + bad + ",");
        set = parseLevelSet(with(file(kLevel), kTrack, kTrack + "," + track), "levels.json");
        ASSERT_TRUE(set);
        EXPECT_EQ(set->multiplayer.size(), 1u) << bad;
        EXPECT_TRUE(platform::Log::contains(line)) << line;
    }
}

TEST(LevelData, AFileThatCannotServeGivesNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    };
    const Case cases[] = {
        {"bad JSON", "{\"career\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "the top level is not an object"},
        {"career not a list", R"({"career":3})", "\"career\" is not a list of levels"},
        {"every career level bad", file(with(kLevel, "\"time\":60", "\"time\":0")), "\"career\" holds no valid level"},
        {"no open-world spawn", with(file(kLevel), R"(,"openWorldSpawn":[1,2,3,4])", ""), "has no \"openWorldSpawn\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Log::clearRecent();
        EXPECT_FALSE(parseLevelSet(c.text, "levels.json"));
        EXPECT_TRUE(platform::Log::contains(c.line)) << c.line;
    }
    platform::Log::clearRecent();
    EXPECT_FALSE(loadLevelSet(std::filesystem::path("no/such/levels.json")));
    EXPECT_TRUE(platform::Log::contains("no/such/levels.json: cannot be read"));
}

TEST(LevelData, TheGamesOwnFileLoads) {
    const auto set = loadLevelSet();
    ASSERT_TRUE(set);
    EXPECT_GE(set->career.size(), 40u);
    EXPECT_GE(set->truck.size(), 8u);
    EXPECT_GE(set->point.size(), 24u);
    EXPECT_GE(set->multiplayer.size(), 4u);
}

}  // namespace
