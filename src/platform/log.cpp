#include "platform/log.h"

#include <cstdio>
#include <deque>
#include <fstream>

namespace platform {
namespace {

struct LogState {
    std::ofstream file;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::deque<std::string> recent;
};

LogState& state() {
    static LogState s;
    return s;
}

// Enough history for a scenario to look back over a long run without the
// memory of a soak run growing without bound.
constexpr size_t kRecentLines = 20000;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::string line = std::string("[") + levelName(level) + "] ";
    line.append(message);
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    s.recent.push_back(std::move(line));
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::openFile(const std::filesystem::path& file) {
    auto& s = state();
    if (s.file.is_open()) s.file.close();
    s.file.open(file, std::ios::app);
    if (!s.file.is_open()) {
        std::fprintf(stderr, "[warning] cannot open log file %s; logging to stderr only\n",
                     file.string().c_str());
    }
}

void Log::closeFile() { state().file.close(); }
void Log::setEcho(bool toStderr) { state().echo = toStderr; }
void Log::setEchoLevel(LogLevel level) { state().echoLevel = level; }

bool Log::contains(std::string_view text) {
    for (const auto& line : state().recent) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> Log::recent() {
    const auto& r = state().recent;
    return {r.begin(), r.end()};
}

void Log::clearRecent() { state().recent.clear(); }

}  // namespace platform
