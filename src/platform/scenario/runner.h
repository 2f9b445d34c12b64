#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scenario/finder.h"
#include "platform/scenario/script.h"

namespace platform {

class Engine;

namespace scenario {

class Runner;

// The outcome of an expectation: whether it holds, what the line asked for
// and what the game had. A malformed one is a failure that waiting cannot mend.
struct Check {
    bool ok = false;
    std::string expected;
    std::string got;
    bool malformed = false;
};

// One line being run: its words after the command name, and the runner.
class Step {
public:
    Step(Runner& runner, const Command& command, size_t first) : m_runner(runner), m_command(command), m_first(first) {}

    Runner& runner() const { return m_runner; }
    Engine& engine() const;
    const Finder& finder() const;
    const Command& command() const { return m_command; }
    size_t count() const { return m_command.tokens.size() - m_first; }
    const Token& token(size_t i) const { return m_command.tokens[m_first + i]; }
    const std::string& word(size_t i) const { return token(i).text; }
    std::span<const Token> tokens() const { return std::span<const Token>(m_command.tokens).subspan(m_first); }
    std::string written() const { return join(m_command.tokens, m_first); }

    // A failing line: what it needed, what it found.
    void fail(const std::string& expected, const std::string& got) const;
    // A number of seconds, at most a simulated day (longer is a typo).
    bool seconds(size_t i, double& out) const;

private:
    Runner& m_runner;
    const Command& m_command;
    size_t m_first;
};

// A command: its name, its argument shape as the docs give it (`NAME
// SECONDS`, `[ARGS…]` optional or repeated), and the function that runs it.
struct CommandRow {
    std::string_view name;
    std::string_view shape;
    void (*run)(const Step& step);
    bool inFrame = true;  // may run inside a frame … end block
};

// An expectation, the same way; `evaluate` reads the game without changing it.
struct ExpectationRow {
    std::string_view name;
    std::string_view shape;
    Check (*evaluate)(const Step& step);
};

std::span<const CommandRow> commands();
std::span<const ExpectationRow> expectations();

// How many words a shape takes after the name: the fixed ones, and whether
// more may follow ("…") or some may be left out ("[…]").
struct Arity {
    size_t min = 0;
    size_t max = 0;  // SIZE_MAX for a repeated last word
};
Arity arityOf(std::string_view shape);

// What the program lends the runner for pictures: taking one of the next
// frame drawn (left empty in a headless run, which draws nothing) and reading
// one back as the number of its colours and its mean brightness (0..1).
struct PictureFacts {
    int colours = 0;
    double brightness = 0.0;
};
struct Pictures {
    std::function<bool(const std::filesystem::path& file, std::string& why)> take;
    std::function<bool(const std::filesystem::path& file, PictureFacts& out, std::string& why)> read;
};

// Plays a scenario file against the running game. The format is in
// docs/scenarios.md, whose tables list exactly the commands and expectations
// above.
class Runner {
public:
    Runner(Engine& engine, std::ostream& out);
    // A script that moved the device clock gives it back to the system.
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    bool loadFile(const std::filesystem::path& file);
    bool loadText(const std::string& text, std::string fileName = "<text>");
    // Every command in order; prints each failure and "N passed, N failed".
    bool run();

    int passed() const { return m_passed; }
    int failed() const { return m_failed; }
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr uintmax_t kLargestFile = 16u * 1024u * 1024u;
    static constexpr int kMostRepeats = 1000000;

    Engine& engine() const { return m_engine; }
    const Finder& finder() const { return m_finder; }
    void execute(const Command& command);
    Check evaluate(const Command& command, size_t first);
    void frames(int n);
    void pass() { ++m_passed; }
    void fail(int line, const std::string& expected, const std::string& got);
    void note(int line, const std::string& text);
    void movedClock() { m_movedClock = true; }
    // Values of `keep NAME …`, which `$NAME` stands for in later lines.
    struct Kept {
        std::string text;
        bool quoted = false;
        bool isNumber = false;
        double number = 0.0;
    };
    void keep(const std::string& name, Kept value) { m_kept[name] = std::move(value); }
    // Whether the lines run now are those of a frame … end block.
    bool inFrameBlock() const { return m_inFrameBlock; }
    void setInFrameBlock(bool on) { m_inFrameBlock = on; }
    void setPictures(Pictures pictures) { m_pictures = std::move(pictures); }
    const Pictures& pictures() const { return m_pictures; }
    // Where screenshots go and pictures are read from (the data folder by default).
    void setOutputDirectory(std::filesystem::path folder) { m_outputDir = std::move(folder); }
    // A FILE of a script inside the output folder: a relative name that does
    // not climb out of it. False with the reason otherwise.
    bool outputFile(const std::string& written, std::filesystem::path& out, std::string& why) const;
    // Where `mark OBJECT` found each object, by the OBJECT as written.
    std::map<std::string, glm::vec3>& marks() { return m_marks; }

private:
    void settle();
    bool substitute(std::vector<Token>& tokens, size_t from, std::string& error) const;

    Engine& m_engine;
    Finder m_finder;
    std::ostream& m_out;
    std::string m_file;
    std::vector<Command> m_commands;
    int m_passed = 0;
    int m_failed = 0;
    std::map<std::string, glm::vec3> m_marks;
    Pictures m_pictures;
    bool m_movedClock = false;
    bool m_inFrameBlock = false;
    std::map<std::string, Kept> m_kept;
    std::filesystem::path m_outputDir;
};

}  // namespace scenario

using ScenarioRunner = scenario::Runner;

}  // namespace platform
