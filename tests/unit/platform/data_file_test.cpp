/*
 * Checks that a JSON settings file can replace a built-in value only with one of the right type
 * and range. A test parses text or opens a file, walks from root() to a field and reads it into a
 * variable that already holds the built-in value; a refusal leaves the variable alone and logs one
 * line, which the tests compare word for word. The log is shared by the whole process, so the
 * fixture and the refusal loops empty its recent lines before counting. The last two tests cover
 * whole numbers parsed from text and the copies of data files built into the program.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/built_in_files.h"
#include "platform/data_file.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

using platform::DataFile;
using platform::Log;

class DataFileTest : public ::testing::Test {
protected:
    // Echo is switched off for the test and back on in the destructor, since the setting is static
    // and would carry over to later tests.
    DataFileTest() {
        Log::setEcho(false);
        Log::clearRecent();
    }
    ~DataFileTest() override { Log::setEcho(true); }

    // The lines as the reader wrote them, without the level in front.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        // rfind from position 0 matches only at the start, and the prefix is 8 characters long. A
        // line of another level keeps its prefix, so it fails the exact comparisons.
        for (std::string line : Log::recent()) out.push_back(line.rfind("[error] ", 0) == 0 ? line.substr(8) : line);
        return out;
    }
};

// One field of each kind, written every wrong way a hand or a tool gets it:
// the line names the file and the entry, and the built-in value stays.
TEST_F(DataFileTest, AValueOutOfItsRangeOrOfAnotherTypeKeepsTheBuiltInOneWithOneLine) {
    struct Case {
        const char* written;  // the field's value as the file writes it
        const char* why;      // what the line says after "f.json: n: "
    };
    // 5.5 lies in 0..100 and is refused for its fraction, while 2.5e3 is whole (2500) and is
    // refused for its range.
    const Case wholeNumbers[] = {
        {"4294967306", "4294967306 is outside 0..100; keeping 7"},  // not 10, as 32 bits would wrap it
        {"18446744073709551615", "18446744073709551615 is outside 0..100; keeping 7"},
        {"-1", "-1 is outside 0..100; keeping 7"},
        {"101", "101 is outside 0..100; keeping 7"},
        {"5.5", "5.5 is not a whole number; keeping 7"},
        {"1e30", "1e+30 is outside 0..100; keeping 7"},
        {"2.5e3", "2500.0 is outside 0..100; keeping 7"},
        {"\"12\"", "is a text, not a whole number; keeping 7"},
        {"null", "is null, not a whole number; keeping 7"},
        {"[1]", "is a list, not a whole number; keeping 7"},
        {"true", "is true or false, not a whole number; keeping 7"},
    };
    for (const Case& c : wholeNumbers) {
        SCOPED_TRACE(c.written);
        Log::clearRecent();
        // The value is pasted in as it stands, so the "12" case carries its own quotes to become a
        // JSON text.
        const DataFile f = DataFile::parse(std::string(R"({"n": )") + c.written + "}", "f.json");
        int n = 7;
        EXPECT_FALSE(f.root()["n"].read(n, 0, 100));
        EXPECT_EQ(n, 7);
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0], std::string("f.json: n: ") + c.why);
    }
    const Case numbers[] = {
        {"1e308", "1e+308 is outside 1..3600; keeping 90"},
        {"0", "0 is outside 1..3600; keeping 90"},
        {"-5", "-5 is outside 1..3600; keeping 90"},
        {"\"60\"", "is a text, not a number; keeping 90"},
    };
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.written);
        Log::clearRecent();
        const DataFile f = DataFile::parse(std::string(R"({"level": {"n": )") + c.written + "}}", "f.json");
        float time = 90.0f;
        EXPECT_FALSE(f.root()["level"]["n"].read(time, 1.0f, 3600.0f));
        EXPECT_EQ(time, 90.0f);
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_EQ(lines()[0], std::string("f.json: level.n: ") + c.why);
    }
}

TEST_F(DataFileTest, AValueInsideItsRangeIsTakenWithNoLine) {
    const DataFile f = DataFile::parse(
        R"({"count": 100, "whole": 500.0, "big": 9007199254740993, "time": 0.5, "on": true, "name": "Level 4",
            "at": [1, 2, 3], "list": [{"n": 3}]})",
        "f.json");
    // These start away from what the file holds, so a read that returned true without storing
    // would show.
    int count = 0, whole = 0, n = 0;
    std::int64_t big = 0;
    float time = 0.0f;
    bool on = false;
    std::string name;
    glm::vec3 at{0.0f};
    // 100 is the top of its range, as 3 is for the z of "at" and for n below: the limits are
    // inclusive.
    EXPECT_TRUE(f.root()["count"].read(count, 0, 100));
    EXPECT_TRUE(f.root()["whole"].read(whole, 0, 1000));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; it comes back exact only if it
    // never passes through one.
    EXPECT_TRUE(f.root()["big"].read(big, 0, std::int64_t{1} << 60));
    EXPECT_TRUE(f.root()["time"].read(time, 0.1f, 1.0f));
    EXPECT_TRUE(f.root()["on"].read(on));
    EXPECT_TRUE(f.root()["name"].read(name));
    EXPECT_TRUE(f.root()["at"].read(at, glm::vec3(-3.0f), glm::vec3(3.0f)));
    EXPECT_TRUE(f.root()["list"][0]["n"].read(n, 0, 3));
    EXPECT_EQ(count, 100);
    EXPECT_EQ(whole, 500);
    EXPECT_EQ(big, 9007199254740993);
    EXPECT_FLOAT_EQ(time, 0.5f);
    EXPECT_TRUE(on);
    EXPECT_EQ(name, "Level 4");
    EXPECT_EQ(at, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(n, 3);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(lines().empty()) << lines().front();
    EXPECT_EQ(f.faults(), 0);
}

TEST_F(DataFileTest, APointOutsideItsBoxOrMissingAndAWholeThatFallsBackTogetherAreOneLineEach) {
    const DataFile f = DataFile::parse(
        R"({"spawn": [1e308, 0, 0], "short": [1, 2], "points": [[0, 0, 0], [0, 999, 0], [5000, 0, 0]]})", "levels.json");
    glm::vec3 spawn{1.0f, 2.0f, 3.0f};
    // Three failed reads share one variable; it still holds 1, 2, 3 after each, which is what
    // their lines say is kept.
    EXPECT_FALSE(f.root()["spawn"].read(spawn, glm::vec3(-300.0f), glm::vec3(300.0f)));
    EXPECT_FALSE(f.root()["short"].read(spawn, glm::vec3(-300.0f), glm::vec3(300.0f)));
    EXPECT_FALSE(f.root()["absent"].read(spawn, glm::vec3(-300.0f), glm::vec3(300.0f)));
    EXPECT_EQ(spawn, glm::vec3(1.0f, 2.0f, 3.0f));
    // A list read as one whole: the first refusal ends it and names what is kept.
    const auto points = f.root()["points"].keeping("the built-in path");
    glm::vec3 p{0.0f};
    bool ok = true;
    // points[0] is read, points[1] fails on 999 > 300 and ends the loop, so points[2] with its
    // 5000 adds no line.
    for (std::size_t i = 0; i < points.size() && ok; ++i) ok = points[i].read(p, glm::vec3(-300.0f), glm::vec3(300.0f));
    EXPECT_FALSE(ok);
    const std::vector<std::string> expected{
        "levels.json: spawn: [1e+308,0,0] is outside [-300, -300, -300]..[300, 300, 300]; keeping [1, 2, 3]",
        "levels.json: short: is not [x, y, z]; keeping [1, 2, 3]",
        "levels.json: absent: is missing; keeping [1, 2, 3]",
        "levels.json: points[1]: [0,999,0] is outside [-300, -300, -300]..[300, 300, 300]; keeping the built-in path",
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(f.faults(), 4);
}

TEST_F(DataFileTest, AFieldThatMayBeLeftOutSaysNothingWhenAbsentButStillRefusesABadValue) {
    const DataFile f = DataFile::parse(R"({"raise": -2})", "enemy_director.json");
    float raise = 5.0f, snap = 50.0f;
    EXPECT_FALSE(f.root()["snap"].readIf(snap, 0.5f, 1000.0f));
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(f.root()["raise"].readIf(raise, 0.0f, 100.0f));
    EXPECT_EQ(raise, 5.0f);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "enemy_director.json: raise: -2 is outside 0..100; keeping 5");
}

TEST_F(DataFileTest, AFileThatCannotServeIsOneLineAndEveryReadKeepsItsValueQuietly) {
    mdtest::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the file is opened below.
    std::ofstream(dir / "broken.json") << "{ \"time\": ";
    std::ofstream(dir / "list.json") << "[1, 2]";
    struct Case {
        DataFile file;
        const char* line;
    };
    // A braced list is evaluated left to right, so the faults are logged in this order and can be
    // compared with expected below. The line comes from opening or parsing; the reads in the loop
    // add none.
    Case cases[] = {
        {DataFile::open(dir / "broken.json"), "broken.json: the file: is not valid JSON; every built-in value is kept"},
        {DataFile::open(dir / "list.json"), "list.json: the file: is not a JSON object; every built-in value is kept"},
        {DataFile::open(dir / "absent.json", "combat.json"), "combat.json: the file: is missing; every built-in value is kept"},
        {DataFile::parse("", "empty.json"), "empty.json: the file: is not valid JSON; every built-in value is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(c.file.usable());
        int n = 3;
        EXPECT_FALSE(c.file.root()["time"].read(n, 0, 10));
        EXPECT_EQ(n, 3);
    }
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.line);
    EXPECT_EQ(lines(), expected);
    // Settings the game writes on first use are no fault while absent.
    Log::clearRecent();
    EXPECT_FALSE(DataFile::open(dir / "window.json", "window.json", true).usable());
    EXPECT_TRUE(lines().empty());
}

TEST(ParseWhole, TakesDigitsInsideTheRangeAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> read;
    };
    const Case cases[] = {
        {"19", 19},           {"0", 0},         {"30", 30},           {"31", std::nullopt},
        {"12345678901", std::nullopt},          {"99999999999999999999999", std::nullopt},
        {"-5", std::nullopt}, {"", std::nullopt}, {"+3", std::nullopt}, {" 3", std::nullopt},
        {"3 ", std::nullopt}, {"1e3", std::nullopt}, {"0x1f", std::nullopt}, {"7a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 0 and 30 are both accepted, 31 is not. The two long numbers overflow 32 and 64 bits and
        // must be refused rather than wrapped.
        EXPECT_EQ(platform::parseWhole(c.text, 0, 30), c.read);
    }
    // The same text was refused above for lying under 0, not for its sign.
    EXPECT_EQ(platform::parseWhole("-5", -10, 10), -5);
}

TEST(BuiltInCopy, HoldsTheShippedDataFilesWhoseBuiltInValuesAreData) {
    for (const char* name : {"levels.json", "enemy_director.json"}) {
        SCOPED_TRACE(name);
        const std::string_view text = platform::builtInCopy(name);
        ASSERT_FALSE(text.empty());
        // Only the first character is checked: a JSON object begins with a brace.
        EXPECT_EQ(text.front(), '{');
    }
    EXPECT_TRUE(platform::builtInCopy("no-such.json").empty());
}

}  // namespace
