/*
 * Turns analytics events into lines of a JSON-lines file and reads such a file back as a summary.
 * attach() subscribes append(), which opens the file when first needed, has lineFor() build the
 * line, then writes and flushes it. A failure goes through fail(), which closes the file so that
 * the next event opens it afresh. s_installed points at the log attached last until that log
 * detaches, and the script properties find their file through it.
 */
#include "kits/analytics/analytics_file_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/registry.h"

namespace kits {

AnalyticsFileLog* AnalyticsFileLog::s_installed = nullptr;

AnalyticsFileLog::AnalyticsFileLog(std::filesystem::path file) : m_file(std::move(file)) {}

// Detaching comes first: the subscription holds `this`, and an event arriving after close() would
// open the file again.
AnalyticsFileLog::~AnalyticsFileLog() {
    detach();
    close();
}

// The callback captures `this`, so the old subscription goes before a new one is made. `analytics`
// must outlive the attachment, because detach() calls into it.
void AnalyticsFileLog::attach(platform::Analytics& analytics) {
    detach();
    m_analytics = &analytics;
    m_subscription = analytics.onEvent.add([this](const platform::Analytics::Event& e) { append(e); });
    s_installed = this;
}

void AnalyticsFileLog::detach() {
    if (m_analytics) m_analytics->onEvent.remove(m_subscription);
    m_analytics = nullptr;
    // A log attached later may have taken the slot, so only its current holder clears it.
    if (s_installed == this) s_installed = nullptr;
}

void AnalyticsFileLog::close() {
    if (m_out) std::fclose(m_out);
    m_out = nullptr;
}

// Returns false so append() can hand the result straight back. m_reported stays set for good,
// while m_failing is cleared by the next line that gets through.
bool AnalyticsFileLog::fail(const std::string& reason) {
    close();
    m_failing = true;
    if (!m_reported) {
        // Once per log: a full disk must not fill the game's own log too.
        platform::Log::error("analytics: cannot write " + m_file.string() + ": " + reason);
        m_reported = true;
    }
    return false;
}

bool AnalyticsFileLog::append(const platform::Analytics::Event& event) {
    if (!m_out) {
        // Cleared first because stdio need not set errno when it fails, and an old value would
        // give a false reason.
        errno = 0;
        m_out = std::fopen(m_file.string().c_str(), "ab");
        if (!m_out) return fail(errno ? std::strerror(errno) : "cannot open");
    }
    const std::string line = lineFor(event, m_clock ? m_clock() : utcNow()) + "\n";
    errno = 0;
    // fwrite may only fill the buffer, so a full disk can show up as late as fflush; both must
    // succeed before the line counts.
    if (std::fwrite(line.data(), 1, line.size(), m_out) != line.size() || std::fflush(m_out) != 0) {
        return fail(errno ? std::strerror(errno) : "short write");
    }
    m_failing = false;
    ++m_written;
    return true;
}

std::string AnalyticsFileLog::utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime has no field for milliseconds, so they are added here, padded to three digits: 7 ms
    // becomes ".007Z".
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

std::string AnalyticsFileLog::lineFor(const platform::Analytics::Event& event, const std::string& time) {
    // Keys in this order, so the file reads the same way a person scans it.
    nlohmann::ordered_json line;
    line["time"] = time;
    line["status"] = std::string(platform::progressionStatusName(event.status));
    line["text"] = event.text;
    // Texts are the game's own, but a bad byte must not cost the whole line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AnalyticsFileSummary summarizeAnalyticsFile(const std::filesystem::path& file) {
    AnalyticsFileSummary summary;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        ++summary.lines;
        // With exceptions off, a bad line comes back as a discarded value instead of throwing.
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("time") || !parsed.contains("status") ||
            !parsed.contains("text") || !parsed["status"].is_string() || !parsed["text"].is_string()) {
            summary.allParsed = false;
            // The last texts describe the last line, not the last good one: after two good lines
            // and a broken third, lines is 3 and both texts are empty.
            summary.lastStatus.clear();
            summary.lastText.clear();
            continue;
        }
        summary.lastStatus = parsed["status"].get<std::string>();
        summary.lastText = parsed["text"].get<std::string>();
    }
    return summary;
}

}  // namespace kits

namespace {

// Without an installed log this is the empty summary, whose allParsed is true.
kits::AnalyticsFileSummary installedSummary() {
    const kits::AnalyticsFileLog* log = kits::AnalyticsFileLog::installed();
    return log ? kits::summarizeAnalyticsFile(log->file()) : kits::AnalyticsFileSummary{};
}

}  // namespace

// Scripts read the installed log's file back from disk, so a check sees what
// a reader of the file would.
MECHDRIVE_CLASS_NAMED(kits::AnalyticsFileLog, "AnalyticsFileLog") {
    cls.staticProperty("installed", [] { return kits::AnalyticsFileLog::installed() != nullptr; })
        .staticProperty("lines", [] { return installedSummary().lines; })
        .staticProperty("lastStatus", [] { return installedSummary().lastStatus; })
        .staticProperty("lastText", [] { return installedSummary().lastText; })
        .staticProperty("allParsed", [] { return installedSummary().allParsed; })
        .staticProperty("writeFailing",
                        [] { return kits::AnalyticsFileLog::installed() && kits::AnalyticsFileLog::installed()->failing(); });
}
