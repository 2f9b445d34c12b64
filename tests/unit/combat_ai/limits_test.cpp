/*
 * Checks the director's enemy limits from two sides. The GameTables tests write mode and variant
 * into Prefs, build a scene, set CurrentNoForEnemy, call SetMaxEnemies and compare the director's
 * fields with the expected row. The EnemyLimitsFile tests skip the director: they load the game's
 * file or parse text broken on purpose, then check both the rows that come back and the complaint
 * lines left in Log. Prefs and Log are shared by all the tests, so flags are zeroed and the log
 * cleared before a result is read from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "combat/director/enemy_limits.h"
#include "combat/director/make_ai.h"
#include "director_fixture.h"
#include "platform/assets.h"
#include "platform/log.h"

using namespace platform;
using combat_ai_test::DirectorTest;

namespace {

// Searches by substring over whatever lines Log still holds, so an expected line may be cut short.
// A line left by an earlier step matches just as well, hence the Log::clearRecent calls before a
// check.
bool logged(const std::string& part) {
    const auto lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The director's fields after one SetMaxEnemies, from the game's own tables.
struct Limits {
    // Filled by position, both in after() and in the case lists, so the order of these fields must
    // stay in step with both.
    int maxEnemies, maxCars, maxCrocs, maxheli, maxTank;
    bool tank, heli, robo, croc;
};

class GameTables : public DirectorTest {
protected:
    // Leaves the director as one SetMaxEnemies call made it. The Prefs are written before the
    // scene is built and the index just before the call. The flag is only ever raised here, so the
    // caller has to zero both variant flags first when it runs several cases.
    Limits after(int mode, const char* flag, int index) {
        Prefs::setInt("mode_is", mode);
        if (flag) Prefs::setInt(flag, 1);
        // No row in these tests holds 77, so reading 77 back shows that the row left the field
        // alone. A zero could not show that, because many rows write 0 themselves.
        build([](MakeAI& m, AIControll&) {
            m.createEnemies = false;
            // Editor values, kept wherever a row has a dash.
            m.maxEnemies = m.maxCars = m.maxCrocs = m.maxheli = m.maxTank = 77;
        });
        director->limits = nullptr;  // the game's file
        // Read by SetMaxEnemies at the moment of the call, so it has to be set first; a later
        // change takes effect only with another call.
        gm->CurrentNoForEnemy = index;
        director->SetMaxEnemies();
        return {director->maxEnemies, director->maxCars, director->maxCrocs, director->maxheli, director->maxTank,
                director->tank, director->heli, director->robo, director->croc};
    }
};

}  // namespace

// Samples rows that differ in kind: dashes, both flags on, out-of-range indexes, the variants and
// the other modes. Career index 3 expects maxheli 77 (a dash) and maxTank 13, while Titan index 3
// expects maxTank 3, which shows the variant's row was used. The croc flag is true in every case,
// even where maxCrocs is 0, so the flag alone does not mean that crocodiles will be placed.
TEST_F(GameTables, EachModeAndIndexWritesItsRow) {
    const struct {
        int mode;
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
        // Without this the ZombieMode 1 left by the index 40 case would still be set when the
        // truck case runs, and a Titan case would leak into the zombie cases after it.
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
    // Plain ints, so that -1 can mark a dash. After the index the columns run in the order of
    // Limits; croc has no column because it is expected true for every row.
    struct Row {
        int index, maxEnemies, maxCars, maxCrocs, maxheli, maxTank, tank, heli, robo;
    };
    // Rows 19 and 29 are the two ends of one range and carry the same figures. This loop does not
    // visit 20 to 28; index 25 is covered by the test above.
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
    // Rows 1, 9 and 30 equal the career ones, so they pass whichever table is read; the other rows
    // are what tell the two apart. Row 2, for one, has 5 crocodiles here against 13 in career.
    // Index 0 and 10 to 29 are not listed and so not checked for Titan.
    const Row titan[] = {
        {1, 6, 0, 0, -1, -1, 0, 0, 1},  {2, 5, 0, 5, -1, -1, 0, 0, 0}, {3, 4, 0, 0, -1, 3, 1, 0, 0},
        {4, 6, 0, 0, 0, 0, 0, 0, 1},    {5, 7, 0, 0, -1, -1, 0, 0, 1}, {6, 6, -1, 4, -1, -1, 0, 0, 0},
        {7, 10, 0, 0, 0, 6, 1, 1, 0},   {8, 6, 0, 3, -1, -1, 0, 0, 1}, {9, 7, 0, 0, 4, -1, 0, 1, 1},
        {30, 50, 0, 3, 4, 4, 0, 0, 0},
    };
    // A flag and its limit are separate columns and neither follows from the other: row 4 switches
    // heli on while maxheli is 0.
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
    // The tables differ in length, so a span lets one loop walk all three. The spans only borrow
    // the arrays above, which must outlive the loop.
    const struct {
        const char* flag;
        std::span<const Row> rows;
    } variants[] = {{nullptr, career}, {"TitanMode", titan}, {"ZombieMode", zombie}};
    // Turns a dash into the editor value: -1 gives 77, while 0 and 13 stay as they are. The 77
    // must match the one that after() sets.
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
            // A 0 in the table expects false, which holds only because after() starts from a
            // director with its flags off: SetMaxEnemies itself does not clear a flag that is
            // already on.
            EXPECT_EQ(got.tank, r.tank == 1);
            EXPECT_EQ(got.heli, r.heli == 1);
            EXPECT_EQ(got.robo, r.robo == 1);
            EXPECT_TRUE(got.croc);
        }
    }
}

// The second call runs on the same director, without a new build. Career row 0 switches on robo
// alone, so tank and heli can only be left over from row 7. The limits are replaced instead:
// maxEnemies goes from 10 to 4.
TEST_F(GameTables, FlagsAreOnlyEverSwitchedOn) {
    after(0, nullptr, 7);  // tank and heli on
    gm->CurrentNoForEnemy = 0;
    director->SetMaxEnemies();
    EXPECT_TRUE(director->tank);
    EXPECT_TRUE(director->heli);
    EXPECT_TRUE(director->robo);
    EXPECT_EQ(director->maxEnemies, 4);
}

// One call inside after() and five in the loop make six lookups with the same bad index, and one
// line in the log.
TEST_F(GameTables, AnIndexBelowTheTablesIsNamedOnceAndTakesTheLastRow) {
    after(0, nullptr, -3);
    for (int i = 0; i < 5; ++i) director->SetMaxEnemies();
    // Counted rather than looked up with logged(), which could not tell one line from six.
    const auto lines = Log::recent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("enemy-set index -3 is outside the tables") != std::string::npos; }),
              1);
    EXPECT_EQ(director->maxEnemies, 50);
    // Past the tables is the designed last row, not a fault.
    Log::clearRecent();
    // Index 44 lies above the last row, 30. The log was cleared first, because the line about -3
    // would still match the text searched for below.
    gm->CurrentNoForEnemy = 44;
    director->SetMaxEnemies();
    EXPECT_FALSE(logged("outside the tables"));
}

TEST(EnemyLimitsFile, TheGameFileReadsWithoutAComplaint) {
    Log::setEcho(false);
    Log::clearRecent();
    const auto path = assetPath("enemy_director.json");
    ASSERT_FALSE(path.empty());
    const auto limits = EnemyLimits::load(path);
    ASSERT_TRUE(limits);
    // The streamed message is evaluated only when the check fails, and then a matching line
    // exists, so back() has a line to return.
    EXPECT_FALSE(logged("enemy_director.json")) << Log::recent().back();
    // These figures repeat what enemy_director.json holds, so changing them in the file means
    // changing them here too.
    EXPECT_FLOAT_EQ(limits->of(EnemyKind::Croc).clearance, 10.0f);
    EXPECT_EQ(limits->of(EnemyKind::Croc).rejectedTags, (std::vector<std::string>{"Buildings", "Player"}));
    EXPECT_FLOAT_EQ(limits->of(EnemyKind::Robot).coolDown, 2.5f);
    Log::setEcho(true);
}

// Compares each limit and flag of the row, dashes included. maxEnemies and maxTank are optionals:
// two empty ones are equal, and an empty one never equals a number, not even 0.
bool sameRow(const EnemyLimitRow& a, const EnemyLimitRow& b) {
    return a.maxEnemies == b.maxEnemies && a.maxCars == b.maxCars && a.maxCrocs == b.maxCrocs && a.maxheli == b.maxheli &&
           a.maxTank == b.maxTank && a.tank == b.tank && a.heli == b.heli && a.robo == b.robo;
}

// Each case breaks the career table one way. The line names the file and the
// entry, the row at fault keeps the built-in row (the shipped table), and the
// rest of the file still counts.
TEST(EnemyLimitsFile, ABadEntryIsNamedAndItsRowsKeepTheBuiltInOnes) {
    // Covers rows 0 to 30 without a gap. It is the zombie table in every case, and its 3 is the
    // figure that the check on zombie[3] looks for.
    const std::string good = R"({"rows":"0-29","maxEnemies":3,"robo":true},{"rows":"30+","maxEnemies":9})";
    const EnemyLimits& shipped = EnemyLimits::builtIn();
    // Looks at one field only, since a bad value costs just that field. The entry's other fields
    // are still taken from the text, so the row as a whole need not equal the built-in one.
    const auto enemies = [](const EnemyLimitRow& r, const EnemyLimitRow& b) { return r.maxEnemies == b.maxEnemies; };
    const struct {
        const char* name;
        std::string career;
        const char* line;  // what the log says after "enemy_director.json: "
        int row;           // a row that must take the built-in figure, -1 for none
        // A bad field is checked on its own, while a bad or missing row range costs the whole row
        // and calls for sameRow. The maxTank case also wants maxEnemies empty: the entry omits it,
        // and an omitted field is a dash, not a fallback. Null goes with row -1 and is never
        // called.
        bool (*kept)(const EnemyLimitRow& read, const EnemyLimitRow& builtIn);
    } cases[] = {
        {"a text for a number", R"({"rows":"0-29","maxEnemies":"many"},{"rows":"30+"})",
         "career[0].maxEnemies: is a text, not a whole number; keeping 4", 4, enemies},
        {"a limit past 32 bits", R"({"rows":"0-29","maxEnemies":4294967306},{"rows":"30+"})",
         "career[0].maxEnemies: 4294967306 is outside 0..1000; keeping 4", 0, enemies},
        {"a negative limit", R"({"rows":"0-29","maxTank":-1},{"rows":"30+"})", "career[0].maxTank: -1 is outside 0..1000", 3,
         [](const EnemyLimitRow& r, const EnemyLimitRow& b) { return r.maxTank == b.maxTank && !r.maxEnemies; }},
        {"a flag that is not a flag", R"({"rows":"0-29","robo":1},{"rows":"30+"})",
         "career[0].robo: is a number, not true or false", 0,
         [](const EnemyLimitRow& r, const EnemyLimitRow& b) { return r.robo == b.robo && r.robo; }},
        {"an 11-digit row", R"({"rows":"12345678901"},{"rows":"0-29"},{"rows":"30+"})",
         "career[0].rows: \"12345678901\" is not a row or a range of rows in 0-30; the entry is left out", -1, nullptr},
        {"a row past the tables", R"({"rows":"0-31"},{"rows":"30+"})", "career[0].rows: \"0-31\" is not a row", 7, sameRow},
        {"a range backwards", R"({"rows":"29-0"},{"rows":"30+"})", "career[0].rows: \"29-0\" is not a row", 7, sameRow},
        {"a missing row", R"({"rows":"0-28"},{"rows":"30+"})", "career: has no row 29; keeping the built-in row", 29, sameRow},
        {"a row twice", R"({"rows":"0-29"},{"rows":"29"},{"rows":"30+"})", "career[1]: gives row 29 twice", -1, nullptr},
        {"no rows key", R"({"from":0},)" + good, "career[0]: has no \"rows\"", -1, nullptr},
        {"not a list", "", "career: is not a list of rows; keeping the built-in rows", 13, sameRow},
    };
    Log::setEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearRecent();
        // An empty career text marks the case that is not a list: it becomes "career":7, a bare
        // number. The other texts are wrapped in brackets to make a list of entries.
        const std::string career = c.career.empty() ? std::string("7") : "[" + c.career + "]";
        const std::string text = R"({"career":)" + career + R"(,"zombie":[)" + good + R"(],"titan":[]})";
        const auto limits = EnemyLimits::parse(text, "enemy_director.json");
        ASSERT_TRUE(limits);
        EXPECT_TRUE(logged(std::string("enemy_director.json: ") + c.line)) << (Log::recent().empty() ? "" : Log::recent()[0]);
        if (c.row >= 0) {
            const auto r = static_cast<size_t>(c.row);
            EXPECT_TRUE(c.kept(limits->career[r], shipped.career[r])) << "row " << c.row;
        }
        // The other table is untouched by a bad career entry.
        EXPECT_EQ(limits->zombie[3].maxEnemies.value_or(-1), 3);
    }
    // The shipped rows the cases lean on: a wrapped 4294967306 would read 10.
    EXPECT_EQ(shipped.career[0].maxEnemies.value_or(-1), 4);
    // The negative-limit case reads row 3, and 13 there means that keeping the built-in figure
    // cannot be confused with a dash or a zero.
    EXPECT_EQ(shipped.career[3].maxTank.value_or(-1), 13);
    EXPECT_FALSE(shipped.career[2].robo);
    // Text that cannot be read at all still yields a usable object. The complaint then names the
    // whole file instead of an entry.
    Log::clearRecent();
    const auto limits = EnemyLimits::parse("{ not json", "enemy_director.json");
    ASSERT_TRUE(limits) << "the built-in tables stand in";
    EXPECT_TRUE(sameRow(limits->career[7], shipped.career[7]));
    EXPECT_TRUE(logged("enemy_director.json: the file: is not valid JSON"));
    Log::setEcho(true);
}

// Three faults in one placement block: a negative radius, a text where a list of tags belongs, and
// no robot entry at all. Each is named by its path, and one does not stop the others from being
// found.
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
    EXPECT_TRUE(logged("placement.robot: is missing; keeping the built-in figures"));
    // The rejected -5 gives way to the built-in 175; it is not clamped to 0.
    EXPECT_FLOAT_EQ(limits->of(EnemyKind::Croc).radius, 175.0f);
    EXPECT_EQ(limits->of(EnemyKind::Tank).rejectedTags.size(), 3u);
    Log::setEcho(true);
}
