/*
 * Turns each message into a level-tagged line and passes it to stderr, to the open log file and to
 * a bounded list in memory, in that order. All calls share one LogState. Before a line reaches the
 * file its size is checked, and a full file is closed, moved aside and reopened; a file that fails
 * to open or write is dropped, and the other two outputs carry on.
 */
#include "platform/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>

namespace platform {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    LogRotation rotation;
    // Taken from disk when the file is opened and raised by each successful write, so the size
    // check needs no file system call per line.
    uintmax_t bytes = 0;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    std::deque<std::string> recent;
};

// Built on first use, so logging works even from the constructors of other static objects.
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

// These go straight to stderr: the log cannot report on its own file.
void reportFileProblem(const char* what, const std::filesystem::path& file, const std::string& reason) {
    std::fprintf(stderr, "[warning] %s log file %s: %s; logging to stderr only\n", what, file.string().c_str(),
                 reason.c_str());
}

void dropFile(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

bool openAppending(LogState& s) {
    errno = 0;
    s.file = std::fopen(s.path.c_str(), "a");
    if (!s.file) {
        reportFileProblem("cannot open", s.path, std::strerror(errno));
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(s.path, ec);
    // A size that cannot be read counts as 0, which only delays rotation.
    s.bytes = ec ? 0 : size;
    return true;
}

// Rotation that fails keeps the file growing rather than losing lines.
void rotateIfFull(LogState& s) {
    // The check comes before the write, so the last line may overshoot: with a limit of 100, a
    // file at 90 still takes a 40-byte line, and the next write rotates it. A limit of 0 turns
    // rotation off.
    if (s.rotation.maxBytes == 0 || s.bytes < s.rotation.maxBytes) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(s.path, ec)) return;
    // Closed first, since on POSIX an open handle would follow the renamed file and keep filling
    // it.
    dropFile(s);
    std::string error;
    if (!Log::rotate(s.path, s.rotation.keep, error)) {
        std::fprintf(stderr, "[warning] cannot rotate log file %s: %s\n", s.path.string().c_str(), error.c_str());
    }
    openAppending(s);
}

}  // namespace

std::string Log::timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // The date and time take 19 characters, so the milliseconds are written from text + 19.
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(millis));
    return text;
}

bool Log::rotate(const std::filesystem::path& file, int keep, std::string& error) {
    namespace fs = std::filesystem;
    auto numbered = [&](int n) { return fs::path(file.string() + "." + std::to_string(n)); };
    std::error_code ec;
    if (keep <= 0) {
        fs::remove(file, ec);
        if (ec) error = file.string() + ": " + ec.message();
        return !ec;
    }
    fs::remove(numbered(keep), ec);
    if (ec) {
        error = numbered(keep).string() + ": " + ec.message();
        return false;
    }
    // Runs from the highest number down so each target name is already free. With keep = 3: file.2
    // to file.3, file.1 to file.2, then file to file.1. Gaps in the numbering are skipped.
    for (int n = keep - 1; n >= 0; --n) {
        const fs::path from = n == 0 ? file : numbered(n);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, numbered(n + 1), ec);
        if (ec) {
            error = from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::string line = std::string("[") + levelName(level) + "] ";
    line.append(message);
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file) {
        rotateIfFull(s);
    }
    // Asked again because rotation may have failed to reopen the file.
    if (s.file) {
        const std::string stamped = timestamp() + " " + line + "\n";
        errno = 0;
        // Flushing each line makes a full disk show up here and keeps the line if the process
        // crashes later.
        const bool written = std::fputs(stamped.c_str(), s.file) >= 0 && std::fflush(s.file) == 0;
        if (written) {
            s.bytes += stamped.size();
        } else {
            reportFileProblem("cannot write", s.path, errno ? std::strerror(errno) : "write failed");
            dropFile(s);
        }
    }
    // Kept whatever the echo settings are, and last, because the move empties line.
    s.recent.push_back(std::move(line));
    if (s.recent.size() > kRecentLines) s.recent.pop_front();
}

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::openFile(const std::filesystem::path& file, LogRotation rotation) {
    auto& s = state();
    dropFile(s);
    s.path = file;
    s.rotation = rotation;
    if (!openAppending(s)) return;
    rotateIfFull(s);
}

void Log::closeFile() { dropFile(state()); }
void Log::setEcho(bool toStderr) { state().echo = toStderr; }
void Log::setEchoLevel(LogLevel level) { state().echoLevel = level; }

// The level tag is part of the searched text, so "[error]" finds any error line still held.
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
