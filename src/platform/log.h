#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// How big the log file may grow before it is moved aside (file → file.1 →
// file.2 …), and how many moved-aside files are kept.
struct LogRotation {
    uintmax_t maxBytes = 1024 * 1024;
    int keep = 3;
};

// The game's log: every line goes to stderr (unless silenced) and to the log
// file in the data directory once one is opened. The most recent lines stay in
// memory so scenario files and tests can ask what was written.
//
// Lines in the file carry the local time to the millisecond, so the lines of
// two runs (or two processes) that share a file can be told apart; stderr and
// the in-memory lines stay without it, so what tests compare does not depend
// on the clock.
class Log {
public:
    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Opens (appending) the log file, rotating it first when it is already at
    // its size; a file that cannot be opened or written is reported on stderr
    // with the path and the OS's reason, and logging carries on without it.
    static void openFile(const std::filesystem::path& file, LogRotation rotation = {});
    static void closeFile();
    static void setEcho(bool toStderr);
    // Lines below this level are kept in memory but not echoed to stderr.
    static void setEchoLevel(LogLevel level);

    static bool contains(std::string_view text);
    static std::vector<std::string> recent();
    static void clearRecent();

    // Moves file.(keep-1) → file.keep … file → file.1, dropping the oldest.
    // False (and the reason in `error`) when a move fails.
    static bool rotate(const std::filesystem::path& file, int keep, std::string& error);
    // "2024-05-01 18:03:07.412": local time, to the millisecond.
    static std::string timestamp();
};

}  // namespace platform
