/*
 * Checks the log that writes each analytics event as one JSON line in a file, and the function
 * that sums such a file up. Line format and clock are tested on their own; the remaining tests
 * give each case an empty temporary folder, attach a log to an analytics service, send events and
 * read the file back. A fixed clock makes whole lines comparable. The log has to be attached
 * before events reach it, and detaching ends that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kits/analytics/analytics_file_log.h"
#include "platform/log.h"

using kits::AnalyticsFileLog;
using platform::Analytics;
using platform::ProgressionStatus;
namespace fs = std::filesystem;

namespace {

// Reads through a stream of its own, so it sees just what has been flushed. A file that cannot be
// opened gives no lines.
std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsFileLogTest : public ::testing::Test {
protected:
    AnalyticsFileLogTest() {
        platform::Log::setEcho(false);
        // Recent lines are kept for the whole process, so they are cleared to let a test count its
        // own reports.
        platform::Log::clearRecent();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Naming the folder after the test keeps tests apart, and removing it first clears what an
        // interrupted run left behind.
        dir = fs::temp_directory_path() / ("analytics-log-" + std::string(info->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AnalyticsFileLogTest() override {
        fs::remove_all(dir);
        // Echo is a process-wide setting, so it is switched back on for the tests that follow.
        platform::Log::setEcho(true);
    }
    static std::string fixedTime() { return "T"; }

    fs::path dir;
    Analytics analytics;
};

struct LineCase {
    ProgressionStatus status;
    std::string text;
    std::string line;
};

TEST(AnalyticsFileLine, IsOneJsonObjectOfTimeStatusAndText) {
    // Quotes and line breaks are escaped so that an event always stays on one line. The byte ff is
    // not valid UTF-8 and becomes the replacement character, ef bf bd.
    const std::vector<LineCase> cases = {
        {ProgressionStatus::Start, "Career Mode Level 01 Start",
         R"({"time":"T","status":"Start","text":"Career Mode Level 01 Start"})"},
        {ProgressionStatus::Complete, "done", R"({"time":"T","status":"Complete","text":"done"})"},
        {ProgressionStatus::Fail, "say \"no\"\nnow", R"({"time":"T","status":"Fail","text":"say \"no\"\nnow"})"},
        {ProgressionStatus::Start, "", R"({"time":"T","status":"Start","text":""})"},
        {ProgressionStatus::Start, "bad \xff byte", "{\"time\":\"T\",\"status\":\"Start\",\"text\":\"bad \xef\xbf\xbd byte\"}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsFileLog::lineFor({c.status, c.text}, "T"), c.line) << c.text;
    }
}

TEST(AnalyticsFileLine, UtcTimeIsIso8601WithMilliseconds) {
    const std::string now = AnalyticsFileLog::utcNow();
    // The form YYYY-MM-DDTHH:MM:SS.mmmZ has 10 + 1 + 8 + 1 + 3 + 1 = 24 characters, which puts the
    // T at index 10 and the point at 19.
    ASSERT_EQ(now.size(), 24u) << now;
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now[19], '.');
    EXPECT_EQ(now.back(), 'Z');
}

TEST_F(AnalyticsFileLogTest, EveryEventTheGameReportsIsAppendedInOrder) {
    const fs::path file = dir / "analytics.jsonl";
    {
        // The inner scope closes this stream before the log opens the file. The line must survive,
        // which shows that the log appends.
        std::ofstream earlier(file);
        earlier << R"({"time":"T","status":"Start","text":"an earlier run"})" << "\n";
    }
    AnalyticsFileLog log(file);
    log.setClock(&fixedTime);
    log.attach(analytics);
    EXPECT_EQ(AnalyticsFileLog::installed(), &log);
    analytics.progressionEvent(ProgressionStatus::Start, "one");
    // Flushed per line: readable before anything closes the file.
    EXPECT_EQ(readLines(file).size(), 2u);
    analytics.progressionEvent(ProgressionStatus::Fail, "two");

    EXPECT_EQ(readLines(file), (std::vector<std::string>{
                                   R"({"time":"T","status":"Start","text":"an earlier run"})",
                                   R"({"time":"T","status":"Start","text":"one"})",
                                   R"({"time":"T","status":"Fail","text":"two"})",
                               }));
    // Counts what this log wrote, not the three lines now in the file.
    EXPECT_EQ(log.linesWritten(), 2);
    EXPECT_EQ(analytics.events().size(), 2u) << "the service records as before";

    const auto summary = kits::summarizeAnalyticsFile(file);
    EXPECT_EQ(summary.lines, 3);
    EXPECT_EQ(summary.lastStatus, "Fail");
    EXPECT_EQ(summary.lastText, "two");
    EXPECT_TRUE(summary.allParsed);

    log.detach();
    EXPECT_EQ(AnalyticsFileLog::installed(), nullptr);
    analytics.progressionEvent(ProgressionStatus::Start, "after");
    // The event still reaches the service, but the detached log adds no fourth line.
    EXPECT_EQ(readLines(file).size(), 3u);
}

TEST_F(AnalyticsFileLogTest, AFailedWriteIsLoggedOnceAndTheGameGoesOn) {
    // The folder is deliberately not created, so opening the file in it fails.
    const fs::path missing = dir / "no-such-folder";
    const fs::path file = missing / "analytics.jsonl";
    AnalyticsFileLog log(file);
    log.attach(analytics);
    analytics.progressionEvent(ProgressionStatus::Start, "first");
    analytics.progressionEvent(ProgressionStatus::Start, "second");

    EXPECT_TRUE(log.failing());
    EXPECT_EQ(log.linesWritten(), 0);
    EXPECT_EQ(analytics.events().size(), 2u);
    // Two events failed, but a single report is expected, naming the file and the system's reason.
    int reports = 0;
    for (const auto& line : platform::Log::recent()) {
        if (line.find("analytics: cannot write") != std::string::npos) {
            ++reports;
            EXPECT_NE(line.find(file.string()), std::string::npos) << line;
            EXPECT_NE(line.find("No such file"), std::string::npos) << "the reason: " << line;
        }
    }
    EXPECT_EQ(reports, 1);

    // Once the folder is there the next event is written.
    fs::create_directories(missing);
    analytics.progressionEvent(ProgressionStatus::Complete, "third");
    // A later success clears the failing state. The two events that failed are not written
    // afterwards, so the file has one line.
    EXPECT_FALSE(log.failing());
    EXPECT_EQ(kits::summarizeAnalyticsFile(file).lastText, "third");
    EXPECT_EQ(kits::summarizeAnalyticsFile(file).lines, 1);
}

TEST_F(AnalyticsFileLogTest, SummaryOfAFileFlagsLinesThatAreNotEvents) {
    struct Case {
        std::string content;
        int lines;
        bool allParsed;
        std::string lastText;
    };
    // The text comes from the last line, not the last good one: after "not json" it is empty. An
    // object without a time, or an array, is counted as a line but clears allParsed, while an
    // empty file has nothing to fail on.
    const std::vector<Case> cases = {
        {"", 0, true, ""},
        {R"({"time":"T","status":"Start","text":"a"})" "\n", 1, true, "a"},
        {R"({"time":"T","status":"Start","text":"a"})" "\nnot json\n", 2, false, ""},
        {R"({"status":"Start","text":"a"})" "\n", 1, false, ""},
        {R"([1,2])" "\n" R"({"time":"T","status":"Start","text":"b"})" "\n", 2, false, "b"},
    };
    const fs::path file = dir / "summary.jsonl";
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before it is summed up.
        std::ofstream(file, std::ios::trunc) << c.content;
        const auto summary = kits::summarizeAnalyticsFile(file);
        EXPECT_EQ(summary.lines, c.lines) << c.content;
        EXPECT_EQ(summary.allParsed, c.allParsed) << c.content;
        EXPECT_EQ(summary.lastText, c.lastText) << c.content;
    }
    EXPECT_EQ(kits::summarizeAnalyticsFile(dir / "absent.jsonl").lines, 0);
}

}  // namespace
