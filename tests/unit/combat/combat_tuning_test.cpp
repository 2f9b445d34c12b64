#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "combat/combat_tuning.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace mdtest {
namespace {

using platform::Log;

class TuningTest : public ::testing::Test {
protected:
    TuningTest() {
        Log::setEcho(false);
        Log::clearRecent();
    }
    ~TuningTest() override { Log::setEcho(true); }

    CombatTuning loadText(const std::string& text) {
        std::ofstream(dir / "combat.json") << text;
        return CombatTuning::load(dir / "combat.json");
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : Log::recent())
            if (line.find("combat tuning") != std::string::npos) out.push_back(line);
        return out;
    }

    TempDir dir;
};

TEST_F(TuningTest, TheGamesFileHoldsTheDesignedFiguresWithoutComplaint) {
    const CombatTuning t = CombatTuning::load(platform::assetPath("combat.json"));
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(t.byLevel(t.bullet, 9), 10);
    EXPECT_EQ(t.byLevel(t.missile, 9), 46);
    EXPECT_EQ(t.byLevel(t.enemyMissileParticle, 9), 26);
    EXPECT_EQ(t.byLevel(t.bullet, 3), 4);
    EXPECT_EQ(t.byLevel(t.bullet, -5), 4) << "a nonsense level counts as the first";
    EXPECT_NEAR(t.enemyMissileRobotPerLevel * 20.0f, 1.05f, 1e-5f);
    EXPECT_EQ(t.robotGuns.size(), 6u) << "one for each gun the robot gun shop sells";
    EXPECT_EQ(t.carGuns.size(), 3u);
}

TEST_F(TuningTest, EachBadEntryIsNamedOnceAndKeepsItsDefault) {
    struct Case {
        const char* text;
        const char* named;
    };
    const CombatTuning defaults;
    const Case cases[] = {
        {R"({"playerDamage": {"levelsPerStep": 4, "perStep": 3, "bullet": "four", "missile": 40, "ray": 4,
             "robotHealth": 4, "enemyMissileParticle": 20, "enemyMissileContact": 5,
             "enemyMissileRobotPerLevel": 0.05, "aiShooterPerLevel": 0.75},
            "missile": {"damage": 150, "fireRate": 1, "speed": 70}})",
         "playerDamage.bullet is not a whole number"},
        {R"({"playerDamage": {"levelsPerStep": 0}})", "playerDamage.levelsPerStep is out of range"},
        {R"({"robotGuns": [{"damage": -3, "fireRate": 0.1, "range": 1}]})", "robotGuns[0].damage is out of range"},
        {R"({"carGuns": [{"damage": 3, "fireRate": 0, "speed": 1}]})", "carGuns[0].fireRate is out of range"},
        {R"({"missile": {"damage": 3, "fireRate": 1}})", "missile.speed is missing"},
        {"[1, 2]", "is not a JSON object"},
        {"{ not json", "is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        Log::clearRecent();
        const CombatTuning t = loadText(c.text);
        int naming = 0;
        for (const auto& line : errors()) {
            naming += line.find(c.named) != std::string::npos ? 1 : 0;
            EXPECT_NE(line.find("combat.json"), std::string::npos) << line;
        }
        EXPECT_EQ(naming, 1);
        EXPECT_EQ(t.bullet, defaults.bullet);
        EXPECT_EQ(t.levelsPerStep, defaults.levelsPerStep);
        EXPECT_FLOAT_EQ(t.robotGuns[0].damage, defaults.robotGuns[0].damage);
        EXPECT_FLOAT_EQ(t.carGuns[0].fireRate, defaults.carGuns[0].fireRate);
        EXPECT_FLOAT_EQ(t.missileGun.speed, defaults.missileGun.speed);
    }
}

TEST_F(TuningTest, AMissingFileKeepsEveryDefault) {
    const CombatTuning t = CombatTuning::load(dir / "absent.json");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("absent.json: cannot be read"), std::string::npos);
    EXPECT_EQ(t.byLevel(t.missile, 9), 46);
}

}  // namespace
}  // namespace mdtest
