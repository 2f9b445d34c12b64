#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The game's log: every line goes to stderr (unless silenced) and to the log
// file in the data directory once one is opened. The most recent lines stay in
// memory so scenario files and tests can ask what was written.
class Log {
public:
    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Opens (appending) the log file; a file that cannot be opened is reported
    // on stderr and logging carries on without it.
    static void openFile(const std::filesystem::path& file);
    static void closeFile();
    static void setEcho(bool toStderr);
    // Lines below this level are kept in memory but not echoed to stderr.
    static void setEchoLevel(LogLevel level);

    static bool contains(std::string_view text);
    static std::vector<std::string> recent();
    static void clearRecent();
};

}  // namespace platform
