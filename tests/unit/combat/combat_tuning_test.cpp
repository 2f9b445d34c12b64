/*
 * Checks what CombatTuning::load makes of combat.json in three states: the game's own file,
 * spoiled texts written to a temporary directory, and a path with no file. Each test loads a
 * tuning, compares its figures with expected or default ones, and reads the complaints back from
 * the log's recent lines. Those lines are shared state, so they are emptied before each test and
 * again before each further load whose complaints are counted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "combat/damage/combat_tuning.h"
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
        // The stream is a temporary that dies at the semicolon, so the text is flushed and the
        // file closed before load opens it. Each call overwrites the text of the one before.
        std::ofstream(dir / "combat.json") << text;
        return CombatTuning::load(dir / "combat.json");
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : Log::recent())
            if (line.rfind("[error] ", 0) == 0) out.push_back(line.substr(8));
        return out;
    }

    TempDir dir;
};

TEST_F(TuningTest, TheGamesFileHoldsTheDesignedFiguresWithoutComplaint) {
    const CombatTuning t = CombatTuning::load(platform::assetPath("combat.json"));
    // The message is built only when the check fails, and then the list has a front to read.
    EXPECT_TRUE(errors().empty()) << errors().front();
    // Level 9 holds two whole steps of four levels at 3 points each, so a bullet does 4 + 6 = 10
    // and a missile 40 + 6 = 46. Level 3 has no whole step and keeps the base of 4.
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
         "playerDamage.bullet: is a text, not a whole number; keeping 4"},
        {R"({"playerDamage": {"bullet": 3000000000}})", "playerDamage.bullet: 3000000000 is outside 0..500; keeping 4"},
        {R"({"playerDamage": {"perStep": 99999999999}})", "playerDamage.perStep: 99999999999 is outside 0..500; keeping 3"},
        {R"({"playerDamage": {"enemyMissileContact": 1e308}})",
         "playerDamage.enemyMissileContact: 1e+308 is outside 0..500; keeping 5"},
        {R"({"playerDamage": {"levelsPerStep": 0}})", "playerDamage.levelsPerStep: 0 is outside 1..100; keeping 4"},
        {R"({"robotGuns": [{"damage": -3, "fireRate": 0.1, "range": 1}]})", "robotGuns[0].damage: -3 is outside 0..10000; keeping 20"},
        {R"({"carGuns": [{"damage": 3, "fireRate": 0, "speed": 1}]})", "carGuns[0].fireRate: 0 is outside 0.01..60; keeping 0.12"},
        {R"({"missile": {"damage": 3, "fireRate": 1}})", "missile.speed: is missing; keeping 70"},
        {"[1, 2]", "is not a JSON object"},
        {"{ not json", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        Log::clearRecent();
        const CombatTuning t = loadText(c.text);
        int naming = 0;
        // A text that leaves sections out may draw further complaints, so only lines holding the
        // expected words are counted, and there must be exactly one.
        for (const auto& line : errors()) {
            naming += line.find(c.named) != std::string::npos ? 1 : 0;
            EXPECT_NE(line.find("combat.json"), std::string::npos) << line;
        }
        EXPECT_EQ(naming, 1);
        // These run after every case, whichever entry it spoils, so a bad entry must leave the
        // others' defaults alone too.
        EXPECT_EQ(t.bullet, defaults.bullet);
        EXPECT_EQ(t.perStep, defaults.perStep);
        EXPECT_FLOAT_EQ(t.enemyMissileContact, defaults.enemyMissileContact);
        EXPECT_EQ(t.levelsPerStep, defaults.levelsPerStep);
        EXPECT_FLOAT_EQ(t.robotGuns[0].damage, defaults.robotGuns[0].damage);
        EXPECT_FLOAT_EQ(t.carGuns[0].fireRate, defaults.carGuns[0].fireRate);
        EXPECT_FLOAT_EQ(t.missileGun.speed, defaults.missileGun.speed);
    }
}

TEST_F(TuningTest, AMissingFileKeepsEveryDefault) {
    const CombatTuning t = CombatTuning::load(dir / "absent.json");
    // An ASSERT, because the next line would index an empty list if nothing had been logged.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "absent.json: the file: is missing; every built-in value is kept");
    EXPECT_EQ(t.byLevel(t.missile, 9), 46);
}

}  // namespace
}  // namespace mdtest
