/*
 * Checks how many enemies of each kind the director allows, first through SetMaxEnemies on the
 * game's own tables and then through the parser that reads such tables from JSON. The GameTables
 * tests go through after(), which writes the prefs, builds a director whose counts hold a marker
 * number, runs one selection and hands back a snapshot; a count still at the marker was left alone
 * by its row. The EnemyLimitsFile tests need no director and look at the parsed rows directly. The
 * recent log is shared by all of them, so the parser tests empty it before they look for a
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "combat/enemy_limits.h"
#include "combat/make_ai.h"
#include "director_fixture.h"
#include "platform/assets.h"
#include "platform/log.h"

using namespace platform;
using combat_ai_test::DirectorTest;

namespace {

// Matches by substring over all the recent lines, so a line left by an earlier step counts too.
// Clear the log first wherever the absence of a message, or its coming from the latest call,
// matters.
bool logged(const std::string& part) {
    const auto lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The director's fields after one SetMaxEnemies, from the game's own tables.
struct Limits {
    // Filled by position, both from the director in after() and in the expected values below, so
    // the order of these members must stay in step with both.
    int maxEnemies, maxCars, maxCrocs, maxheli, maxTank;
    bool tank, heli, robo, croc;
};

class GameTables : public DirectorTest {
protected:
    // Runs one selection on a newly built director. A flag given here is set to 1 and never put
    // back to 0, so a caller that runs several cases has to clear the flags between them.
    Limits after(int mode, const char* flag, int index) {
        Prefs::setInt("mode_is", mode);
        if (flag) Prefs::setInt(flag, 1);
        // The counts start at 77, a number that no row below holds, so a count the selection skips
        // can be told from one it writes, a written zero included.
        build([](MakeAI& m, AIControll&) {
            m.createEnemies = false;
            // Editor values, kept wherever a row has a dash.
            m.maxEnemies = m.maxCars = m.maxCrocs = m.maxheli = m.maxTank = 77;
        });
        director->limits = nullptr;  // the game's file
        gm->CurrentNoForEnemy = index;
        director->SetMaxEnemies();
        // The fields are copied out as plain values, so a result stays good after the next call
        // builds another director.
        return {director->maxEnemies, director->maxCars, director->maxCrocs, director->maxheli, director->maxTank,
                director->tank, director->heli, director->robo, director->croc};
    }
};

}  // namespace

// Samples the tables across modes and variants. Career index 7 gives 10 robots at most, 7
// helicopters and 3 tanks; the same index with TitanMode gives 0 helicopters and 6 tanks. A wanted
// 77 means that the count must not have been written.
TEST_F(GameTables, EachModeAndIndexWritesItsRow) {
    const struct {
        int mode;
        // Null runs the mode with neither variant switched on.
        const char* flag;
        int index;
        Limits want;
    } cases[] = {
        // Career: level 2 places crocodiles (13) but robots only if content switched them on.
        {0, nullptr, 2, {5, 0, 13, 77, 77, false, false, false, true}},
        {0, nullptr, 3, {4, 0, 0, 77, 13, true, false, false, true}},
        {0, nullptr, 6, {6, 77, 2, 77, 77, false, false, false, true}},
        {0, nullptr, 7, {10, 0, 0, 7, 3, true, true, false, true}},
        {0, nullptr, 18, {0, 0, 4, 5, 5, true, true, false, true}},
        {0, nullptr, 25, {4, 0, 3, 4, 4, true, true, true, true}},
        // Past the table, and below it, the last row.
        {0, nullptr, 30, {50, 0, 3, 4, 4, false, false, false, true}},
        {0, nullptr, 95, {50, 0, 3, 4, 4, false, false, false, true}},
        {0, nullptr, -4, {50, 0, 3, 4, 4, false, false, false, true}},
        // Titan replaces a few career rows and keeps the rest.
        {0, "TitanMode", 3, {4, 0, 0, 77, 3, true, false, false, true}},
        {0, "TitanMode", 7, {10, 0, 0, 0, 6, true, true, false, true}},
        {0, "TitanMode", 9, {7, 0, 0, 4, 77, false, true, true, true}},
        // Zombie mode has a table of its own.
        {0, "ZombieMode", 0, {6, 0, 0, 0, 0, false, false, true, true}},
        {0, "ZombieMode", 2, {7, 0, 0, 77, 77, false, false, true, true}},
        {0, "ZombieMode", 16, {10, 0, 0, 6, 77, false, true, true, true}},
        {0, "ZombieMode", 40, {11, 0, 0, 0, 0, false, false, false, true}},
        // Truck levels: no robots, crocodiles, helicopters or tanks; cars as content set.
        {2, nullptr, 5, {0, 77, 0, 0, 0, false, false, false, true}},
        // Point levels: a hundred robots and nothing else.
        {3, nullptr, 5, {100, 77, 0, 0, 0, false, false, true, true}},
        // Multiplayer writes nothing but the crocodile flag.
        {1, nullptr, 5, {77, 77, 77, 77, 77, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + (c.flag ? c.flag : "") + " index " + std::to_string(c.index));
        // Both flags go back to 0 before each case because after() only switches them on. Without
        // this the Titan cases would leave TitanMode set while the Zombie ones run.
        Prefs::setInt("ZombieMode", 0);
        Prefs::setInt("TitanMode", 0);
        const Limits got = after(c.mode, c.flag, c.index);
        EXPECT_EQ(got.maxEnemies, c.want.maxEnemies);
        EXPECT_EQ(got.maxCars, c.want.maxCars);
        EXPECT_EQ(got.maxCrocs, c.want.maxCrocs);
        EXPECT_EQ(got.maxheli, c.want.maxheli);
        EXPECT_EQ(got.maxTank, c.want.maxTank);
        EXPECT_EQ(got.tank, c.want.tank);
        EXPECT_EQ(got.heli, c.want.heli);
        EXPECT_EQ(got.robo, c.want.robo);
        EXPECT_EQ(got.croc, c.want.croc);
    }
}

// The three tables row by row (a range of rows by its two ends), as the
// game's file gives them. A dash of the tables (the editor value kept) is
// -1; flags are 1 where a row switches them on.
TEST_F(GameTables, EachVariantsTableRowByRow) {
    // There is no crocodile flag here: it is expected on for all the rows, so the loop checks it
    // once without a column.
    struct Row {
        int index, maxEnemies, maxCars, maxCrocs, maxheli, maxTank, tank, heli, robo;
    };
    // Rows 19 and 29 are the two ends of one range and hold the same values; the indices between
    // them are not run. Row 30 is the one that larger indices fall back to.
    const Row career[] = {
        {0, 4, 0, 0, 0, 0, 0, 0, 1},     {1, 6, 0, 0, -1, -1, 0, 0, 1},   {2, 5, 0, 13, -1, -1, 0, 0, 0},
        {3, 4, 0, 0, -1, 13, 1, 0, 0},   {4, 6, 0, 0, 3, 0, 0, 1, 0},     {5, 7, 0, 3, -1, -1, 0, 0, 0},
        {6, 6, -1, 2, -1, -1, 0, 0, 0},  {7, 10, 0, 0, 7, 3, 1, 1, 0},    {8, 6, 0, 3, -1, -1, 0, 0, 0},
        {9, 7, 0, 0, 4, -1, 0, 1, 1},    {10, 8, 0, 3, 3, -1, 0, 1, 1},   {11, 10, 0, 0, -1, 4, 1, 0, 1},
        {12, 11, 0, 3, -1, -1, 0, 0, 1}, {13, 8, 0, 5, -1, 5, 1, 0, 0},   {14, 20, 0, 0, 0, -1, 0, 0, 1},
        {15, 6, 0, 0, -1, 6, 1, 0, 1},   {16, 6, 0, 0, 6, -1, 0, 1, 1},   {17, 5, 0, 4, -1, 4, 1, 0, 1},
        {18, 0, 0, 4, 5, 5, 1, 1, 0},    {19, 4, 0, 3, 4, 4, 1, 1, 1},    {29, 4, 0, 3, 4, 4, 1, 1, 1},
        {30, 50, 0, 3, 4, 4, 0, 0, 0},
    };
    // Only the rows checked under Titan are listed, not the career rows it keeps. Index 4, for
    // one, loses the career row's 3 helicopters and gets robots instead, while row 30 is the same
    // in both.
    const Row titan[] = {
        {1, 6, 0, 0, -1, -1, 0, 0, 1},  {2, 5, 0, 5, -1, -1, 0, 0, 0}, {3, 4, 0, 0, -1, 3, 1, 0, 0},
        {4, 6, 0, 0, 0, 0, 0, 0, 1},    {5, 7, 0, 0, -1, -1, 0, 0, 1}, {6, 6, -1, 4, -1, -1, 0, 0, 0},
        {7, 10, 0, 0, 0, 6, 1, 1, 0},   {8, 6, 0, 3, -1, -1, 0, 0, 1}, {9, 7, 0, 0, 4, -1, 0, 1, 1},
        {30, 50, 0, 3, 4, 4, 0, 0, 0},
    };
    // A flag and its count are separate values: row 7 switches tanks and helicopters on although
    // both of their limits are 0, so neither can be worked out from the other.
    const Row zombie[] = {
        {0, 6, 0, 0, 0, 0, 0, 0, 1},     {1, 7, 0, 0, -1, -1, 0, 0, 1},   {2, 7, 0, 0, -1, -1, 0, 0, 1},
        {3, 8, 0, 0, -1, 0, 1, 0, 1},    {4, 6, 0, 0, 0, 0, 0, 1, 1},     {5, 8, 0, 0, -1, -1, 0, 0, 1},
        {6, 8, -1, 0, -1, -1, 0, 0, 1},  {7, 5, 0, 0, 0, 0, 1, 1, 1},     {8, 8, 0, 0, -1, -1, 0, 0, 1},
        {9, 9, 0, 0, 0, -1, 0, 1, 1},    {10, 9, 0, 0, 0, -1, 0, 1, 1},   {11, 7, 0, 0, -1, 0, 1, 0, 1},
        {12, 9, 0, 0, -1, -1, 0, 0, 1},  {13, 8, 0, 0, -1, 0, 1, 0, 0},   {14, 9, 0, 0, 0, -1, 0, 0, 1},
        {15, 10, 0, 0, -1, 0, 1, 0, 1},  {16, 10, 0, 0, 6, -1, 0, 1, 1},  {17, 8, 0, 0, -1, 0, 1, 0, 1},
        {18, 9, 0, 0, 0, 0, 1, 1, 0},    {19, 11, 0, 0, 0, 0, 1, 1, 1},   {29, 11, 0, 0, 0, 0, 1, 1, 1},
        {30, 11, 0, 0, 0, 0, 0, 0, 0},
    };
    // The spans let tables of different lengths share one loop. They only point at the arrays
    // above, which must therefore live as long as the loop runs.
    const struct {
        const char* flag;
        std::span<const Row> rows;
    } variants[] = {{nullptr, career}, {"TitanMode", titan}, {"ZombieMode", zombie}};
    // Turns a dash into the marker that after() put in, and lets a real zero through. Career row 6
    // has -1 for cars and so expects 77, while row 5 has 0 and expects 0.
    auto kept = [](int v) { return v < 0 ? 77 : v; };
    for (const auto& v : variants) {
        for (const Row& r : v.rows) {
            SCOPED_TRACE(std::string(v.flag ? v.flag : "career") + " index " + std::to_string(r.index));
            Prefs::setInt("ZombieMode", 0);
            Prefs::setInt("TitanMode", 0);
            const Limits got = after(0, v.flag, r.index);
            EXPECT_EQ(got.maxEnemies, kept(r.maxEnemies));
            EXPECT_EQ(got.maxCars, kept(r.maxCars));
            EXPECT_EQ(got.maxCrocs, kept(r.maxCrocs));
            EXPECT_EQ(got.maxheli, kept(r.maxheli));
            EXPECT_EQ(got.maxTank, kept(r.maxTank));
            EXPECT_EQ(got.tank, r.tank == 1);
            EXPECT_EQ(got.heli, r.heli == 1);
            EXPECT_EQ(got.robo, r.robo == 1);
            EXPECT_TRUE(got.croc);
        }
    }
}

// Counts are overwritten by each selection but flags pile up. Row 7 switches tanks and helicopters
// on; row 0 has neither, yet both stay on while robots join them and the limit drops from 10 to 4.
// This is why the table tests need a fresh director for each row.
TEST_F(GameTables, FlagsAreOnlyEverSwitchedOn) {
    after(0, nullptr, 7);  // tank and heli on
    // The second selection is called directly, as going through after() again would build a new
    // director and lose the flags under test.
    gm->CurrentNoForEnemy = 0;
    director->SetMaxEnemies();
    EXPECT_TRUE(director->tank);
    EXPECT_TRUE(director->heli);
    EXPECT_TRUE(director->robo);
    EXPECT_EQ(director->maxEnemies, 4);
}

TEST_F(GameTables, AnIndexBelowTheTablesIsNamedOnceAndTakesTheLastRow) {
    after(0, nullptr, -3);
    // With the selection inside after() this makes six with the same bad index, and still only one
    // line may be logged.
    for (int i = 0; i < 5; ++i) director->SetMaxEnemies();
    const auto lines = Log::recent();
    // Counted rather than searched with logged(), which would pass just as well on six copies of
    // the line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("enemy-set index -3 is outside the tables") != std::string::npos; }),
              1);
    EXPECT_EQ(director->maxEnemies, 50);
    // Past the tables is the designed last row, not a fault.
    Log::clearRecent();
    gm->CurrentNoForEnemy = 44;
    director->SetMaxEnemies();
    // The line for index -3 holds the same words, so this check depends on the log having been
    // emptied after the first half.
    EXPECT_FALSE(logged("outside the tables"));
}

TEST(EnemyLimitsFile, TheGameFileReadsWithoutAComplaint) {
    Log::setEcho(false);
    Log::clearRecent();
    const auto path = assetPath("enemy_director.json");
    ASSERT_FALSE(path.empty());
    const auto limits = EnemyLimits::load(path);
    ASSERT_TRUE(limits);
    // The streamed text is evaluated only when the check fails, and then the log holds at least
    // the line that was found, so back() has something to return.
    EXPECT_FALSE(logged("enemy_director.json")) << Log::recent().back();
    EXPECT_FLOAT_EQ(limits->of(EnemyKind::Croc).clearance, 10.0f);
    // The vectors are compared element by element, so the order of the tags in the file counts as
    // well as their names.
    EXPECT_EQ(limits->of(EnemyKind::Croc).rejectedTags, (std::vector<std::string>{"Buildings", "Player"}));
    EXPECT_FLOAT_EQ(limits->of(EnemyKind::Robot).coolDown, 2.5f);
    Log::setEcho(true);
}

// Each case puts one faulty list in the career table and a sound one in the zombie table. The
// parse must still succeed, log a line that names the entry, and leave the faulty rows at zero
// instead of dropping the whole file.
TEST(EnemyLimitsFile, ABadEntryIsNamedAndItsRowsPlaceNothing) {
    // Covers all the rows, 0 to 29 by range and the rest by the open end. It serves as the zombie
    // table and also completes the career list in the last case.
    const std::string good = R"({"rows":"0-29","maxEnemies":3,"robo":true},{"rows":"30+","maxEnemies":9})";
    const struct {
        const char* name;
        std::string career;
        const char* line;   // what the log names
        // An index into the expanded table, not into the JSON list: entry 0 with rows 0-29 spreads
        // over thirty rows, so any index from 0 to 29 can stand for it.
        int badRow;         // a row that must place nothing, -1 for none
    } cases[] = {
        {"a text for a number", R"({"rows":"0-29","maxEnemies":"many"},{"rows":"30+"})", "career[0].maxEnemies", 4},
        {"a negative limit", R"({"rows":"0-29","maxTank":-1},{"rows":"30+"})", "career[0].maxTank", 12},
        {"a flag that is not a flag", R"({"rows":"0-29","robo":1},{"rows":"30+"})", "career[0].robo", 0},
        {"a range backwards", R"({"rows":"29-0"},{"rows":"30+"})", "career[0].rows \"29-0\"", 7},
        {"a missing row", R"({"rows":"0-28"},{"rows":"30+"})", "career has no row 29", 29},
        {"a row twice", R"({"rows":"0-29"},{"rows":"29"},{"rows":"30+"})", "gives row 29 twice", -1},
        {"no rows key", R"({"from":0},)" + good, "career[0] has no \"rows\"", -1},
    };
    Log::setEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearRecent();
        const std::string text = R"({"career":[)" + c.career + R"(],"zombie":[)" + good + R"(],"titan":[]})";
        const auto limits = EnemyLimits::parse(text, "enemy_director.json");
        ASSERT_TRUE(limits);
        EXPECT_TRUE(logged("enemy_director.json: ")) << "no line names the file";
        EXPECT_TRUE(logged(c.line)) << "no line names the entry";
        if (c.badRow >= 0) {
            const EnemyLimitRow& row = limits->career[static_cast<size_t>(c.badRow)];
            // The limits are optional, and an empty one would read as -1 here. The check therefore
            // asks for a written 0, not for a blank that would keep the editor value.
            EXPECT_EQ(row.maxEnemies.value_or(-1), 0);
            EXPECT_EQ(row.maxCrocs.value_or(-1), 0);
            EXPECT_FALSE(row.robo);
        }
        // The other table is untouched by a bad career entry.
        EXPECT_EQ(limits->zombie[3].maxEnemies.value_or(-1), 3);
    }
    Log::clearRecent();
    // Text that is not JSON at all gives no result, unlike a bad entry, which costs only its own
    // rows.
    EXPECT_FALSE(EnemyLimits::parse("{ not json", "enemy_director.json"));
    EXPECT_TRUE(logged("enemy_director.json: not a JSON object"));
    Log::setEcho(true);
}

// Three kinds of bad placement are fed in: a negative radius, a single text where a list of tags
// belongs, and a kind left out. Each is named in the log, and the built-in figures stand, 175 for
// the crocodile's radius and three rejected tags for the tank.
TEST(EnemyLimitsFile, BadPlacementFiguresKeepTheDirectorsOwn) {
    Log::setEcho(false);
    Log::clearRecent();
    const auto limits = EnemyLimits::parse(
        R"({"career":[{"rows":"0-30"}],"zombie":[{"rows":"0-30"}],
            "placement":{"croc":{"radius":-5},"tank":{"rejectedTags":"Player"}}})",
        "enemy_director.json");
    ASSERT_TRUE(limits);
    EXPECT_TRUE(logged("placement.croc.radius"));
    EXPECT_TRUE(logged("placement.tank.rejectedTags"));
    EXPECT_TRUE(logged("placement.robot is missing"));
    EXPECT_FLOAT_EQ(limits->of(EnemyKind::Croc).radius, 175.0f);
    EXPECT_EQ(limits->of(EnemyKind::Tank).rejectedTags.size(), 3u);
    Log::setEcho(true);
}
