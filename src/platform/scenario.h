#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace platform {

class Engine;

// Plays a scenario file against the running game: one command a line, `#`
// comments, blank-separated tokens, double-quoted strings. The format is
// documented in docs/scenarios.md.
class ScenarioRunner {
public:
    struct Token {
        std::string text;
        bool quoted = false;
    };
    struct Command {
        int line = 0;
        std::vector<Token> tokens;
        std::vector<Command> body;     // repeat … until
        std::vector<Token> condition;  // the until expectation
    };

    ScenarioRunner(Engine& engine, std::ostream& out);

    // Reads and parses; syntax errors are reported as failures of their line.
    bool loadFile(const std::filesystem::path& file);
    bool loadText(const std::string& text, std::string fileName = "<text>");
    // Runs every command; returns true when nothing failed. Prints failures
    // and the closing "N passed, N failed" line.
    bool run();

    int passed() const { return m_passed; }
    int failed() const { return m_failed; }
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

private:
    struct Check {
        bool ok = false;
        std::string expected;
        std::string got;
        bool malformed = false;
    };
    void execute(const Command& c);
    void settle();
    void fail(int line, const std::string& expected, const std::string& got);
    void pass() { ++m_passed; }
    Check evaluate(const std::vector<Token>& t, size_t from);
    void frames(int n);
    std::optional<ObjectRef> resolveObject(const std::string& written, std::string& error);
    bool parseValue(const Token& token, ValueType type, Value& out, std::string& error);

    Engine& m_engine;
    std::ostream& m_out;
    std::string m_file;
    std::vector<Command> m_commands;
    int m_passed = 0;
    int m_failed = 0;
};

}  // namespace platform
