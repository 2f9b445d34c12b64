#pragma once

// The analytics file log: every progression event the engine's Analytics
// records is appended to a JSON-lines file as it happens,
//   {"time":"2025-01-31T09:41:07.250Z","status":"Start","text":"Level 01 Start"}
// one object a line, flushed per line so a crash loses nothing already told.
// A write that fails is logged once (the file and the reason) and the game
// carries on; later events try again.
//
//   kits::AnalyticsFileLog log(dataDir / "analytics.jsonl");
//   log.attach(engine.analytics());   // until detach() or destruction

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services.h"

namespace platform {
class Engine;
}

namespace kits {

class AnalyticsFileLog {
public:
    using Clock = std::function<std::string()>;

    explicit AnalyticsFileLog(std::filesystem::path file);
    ~AnalyticsFileLog();
    AnalyticsFileLog(const AnalyticsFileLog&) = delete;
    AnalyticsFileLog& operator=(const AnalyticsFileLog&) = delete;

    // Listens to `analytics` (one at a time) until detached.
    void attach(platform::Analytics& analytics);
    void detach();

    // Appends one event's line; false when it could not be written.
    bool append(const platform::Analytics::Event& event);

    const std::filesystem::path& file() const { return m_file; }
    int linesWritten() const { return m_written; }
    bool failing() const { return m_failing; }

    // What "time" holds; UTC wall-clock time in ISO 8601 unless replaced.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    static std::string utcNow();

    // The line for one event, without the new line.
    static std::string lineFor(const platform::Analytics::Event& event, const std::string& time);

    // The log the app installed for this run, if any.
    static AnalyticsFileLog* installed() { return s_installed; }

private:
    void close();
    bool fail(const std::string& reason);

    std::filesystem::path m_file;
    std::FILE* m_out = nullptr;
    platform::Analytics* m_analytics = nullptr;
    uint64_t m_subscription = 0;
    Clock m_clock = &AnalyticsFileLog::utcNow;
    int m_written = 0;
    bool m_failing = false;
    bool m_reported = false;
    static AnalyticsFileLog* s_installed;
};

// A summary of a JSON-lines analytics file, for scripts and tests: how many
// lines it holds and what the last one says. An absent file reads as empty.
struct AnalyticsFileSummary {
    int lines = 0;
    std::string lastStatus;
    std::string lastText;
    bool allParsed = true;  // every line is an object with time, status and text
};
AnalyticsFileSummary summarizeAnalyticsFile(const std::filesystem::path& file);

}  // namespace kits
