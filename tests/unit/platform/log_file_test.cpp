/*
 * Checks the log's file output: the form of its lines, rotation by size, appending to an earlier
 * run's file and carrying on when the file cannot be opened. The tests go through static functions
 * of Log, so the open file and the echo flag are shared between them, and the fixture resets both.
 * Where a test reads the log file back, it closes the log first, so that it sees the finished
 * file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/log.h"
#include "support/temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test writes its own file and leaves the log as the other tests expect
// it: no file, echo on.
class LogFile : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    // Runs before the fixture's members are destroyed, so the log lets go of its file before dir
    // goes away.
    void TearDown() override {
        Log::closeFile();
        Log::setEcho(true);
    }
    mdtest::TempDir dir{"mechdrive-log"};
};

}  // namespace

TEST_F(LogFile, EveryLineInTheFileCarriesTheLocalTimeToTheMillisecond) {
    const auto file = dir / "mechdrive.log";
    Log::openFile(file);
    Log::info("first");
    Log::warning("second");
    Log::closeFile();
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 2u);
    // regex_match has to cover the whole line, so extra text before the date or after the message
    // fails too.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(info|warning)\] (first|second))");
    for (const auto& line : written) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    // What scenarios look up stays free of the clock.
    EXPECT_EQ(Log::recent().back(), "[warning] second");
}

TEST_F(LogFile, AFullFileMovesAsideAndOnlyTheNewestKeptFilesStay) {
    const auto file = dir / "mechdrive.log";
    // Each line is about 40 bytes, so a 100-byte file holds three of them.
    Log::openFile(file, LogRotation{100, 3});
    for (int i = 0; i < 30; ++i) Log::info("line " + std::to_string(100 + i));
    Log::closeFile();

    for (const char* kept : {"mechdrive.log", "mechdrive.log.1", "mechdrive.log.2", "mechdrive.log.3"}) {
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
        // The bound is above the 100-byte limit because the line that crosses the limit stays in
        // the file: three lines come to about 120 bytes.
        EXPECT_LT(fs::file_size(dir / kept), 200u) << kept;
    }
    EXPECT_FALSE(fs::exists(dir / "mechdrive.log.4"));
    // The newest line is in the live file; each older file holds older lines.
    EXPECT_NE(slurp(file).find("line 129"), std::string::npos);
    auto firstNumber = [&](const std::string& name) {
        const auto text = slurp(dir / name);
        return std::stoi(text.substr(text.find("line ") + 5, 3));
    };
    EXPECT_GT(firstNumber("mechdrive.log"), firstNumber("mechdrive.log.1"));
    EXPECT_GT(firstNumber("mechdrive.log.1"), firstNumber("mechdrive.log.2"));
    EXPECT_GT(firstNumber("mechdrive.log.2"), firstNumber("mechdrive.log.3"));
    EXPECT_EQ(slurp(dir / "mechdrive.log.3").find("line 100"), std::string::npos) << "the oldest lines are dropped";
}

TEST_F(LogFile, AFileAlreadyAtItsSizeIsMovedAsideWhenOpened) {
    const auto file = dir / "mechdrive.log";
    // The temporary stream closes at the end of the statement, so all 151 bytes are in the file
    // before openFile looks at it.
    std::ofstream(file) << std::string(150, 'x') << "\n";
    std::ofstream(dir / "mechdrive.log.1") << "older run\n";
    Log::openFile(file, LogRotation{100, 3});
    Log::info("this run");
    Log::closeFile();
    EXPECT_EQ(lines(file).size(), 1u);
    EXPECT_NE(slurp(file).find("this run"), std::string::npos);
    EXPECT_EQ(slurp(dir / "mechdrive.log.1").substr(0, 150), std::string(150, 'x'));
    // What was in .1 has moved up to .2 to make room, not been overwritten.
    EXPECT_EQ(slurp(dir / "mechdrive.log.2"), "older run\n");
}

TEST_F(LogFile, ASmallFileIsAppendedTo) {
    const auto file = dir / "mechdrive.log";
    std::ofstream(file) << "earlier run\n";
    // The 12 bytes already there are far below the limit of 1000, so no rotation is due.
    Log::openFile(file, LogRotation{1000, 3});
    Log::info("this run");
    Log::closeFile();
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "earlier run");
    EXPECT_FALSE(fs::exists(dir / "mechdrive.log.1"));
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsReportedWithTheReasonAndLoggingGoesOn) {
    const auto file = dir / "mechdrive.log";
    fs::create_directory(file);  // a folder where the file should be
    ::testing::internal::CaptureStderr();
    Log::openFile(file);
    Log::info("still kept in memory");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
    EXPECT_TRUE(Log::contains("still kept in memory"));
    EXPECT_TRUE(fs::is_directory(file)) << "a folder in the way is never rotated away";
}
