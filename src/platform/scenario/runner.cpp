/*
 * Loads a scenario script, runs its commands in order and reports what failed. loadFile() checks
 * and reads the file and passes the text to loadText(), whose parsed commands run() then gives to
 * execute() one by one. execute() finds the command's table row, puts in kept values, checks the
 * word count and calls the row with a Step, which leads back to this runner's engine, finder and
 * fail(). Load errors and command failures share one counter, so run() also returns false after a
 * load that reported errors.
 */
#include "platform/scenario/runner.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/device_clock.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace platform::scenario {

Engine& Step::engine() const { return m_runner.engine(); }
const Finder& Step::finder() const { return m_runner.finder(); }
void Step::fail(const std::string& expected, const std::string& got) const { m_runner.fail(m_command.line, expected, got); }

// False for a missing word, a word that is no number, a negative value or more than 86400 seconds,
// which is one day. The number may already be in out when the range test fails.
bool Step::seconds(size_t i, double& out) const {
    return i < count() && parseNumber(word(i), out) && out >= 0 && out <= 86400.0;
}

// Derives the allowed word count from the shape text shown to the user, so the two cannot drift
// apart. "NAME [N]" adds 1 to min and 2 to max. Brackets are judged word by word, so each optional
// word needs its own: in "[A B]" the second word would count as required.
Arity arityOf(std::string_view shape) {
    Arity a;
    size_t i = 0;
    while (i < shape.size()) {
        while (i < shape.size() && shape[i] == ' ') ++i;
        if (i >= shape.size()) break;
        size_t end = shape.find(' ', i);
        if (end == std::string_view::npos) end = shape.size();
        const std::string_view word = shape.substr(i, end - i);
        const bool optional = word.front() == '[';
        const bool repeated = word.find("…") != std::string_view::npos;
        if (!optional) ++a.min;
        // Once a word repeats, max stays unlimited; adding to SIZE_MAX would wrap it to 0.
        if (repeated) a.max = SIZE_MAX;
        else if (a.max != SIZE_MAX) ++a.max;
        i = end;
    }
    return a;
}

Runner::Runner(Engine& engine, std::ostream& out) : m_engine(engine), m_finder(engine), m_out(out) {}

Runner::~Runner() {
    // The clock is reached through a static call and outlives this runner, so a moved one is put
    // back for whatever runs next.
    if (m_movedClock) DeviceClock::reset();
}

bool Runner::outputFile(const std::string& written, std::filesystem::path& out, std::string& why) const {
    const std::filesystem::path name(written);
    // is_absolute() alone is not enough: on Windows "C:name" and "\name" are not absolute, yet
    // appending them to a folder would drop all or part of that folder.
    if (written.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory()) {
        why = "a file name relative to the output folder, not " + quote(written);
        return false;
    }
    for (const auto& part : name) {
        // Compares whole path parts, so "a..b" is allowed while "a/../b" is refused even though it
        // would end up inside the folder.
        if (part == "..") {
            why = "a file name inside the output folder, not " + quote(written);
            return false;
        }
    }
    std::filesystem::path folder = m_outputDir;
    if (folder.empty()) folder = m_engine.device().dataDirectory();
    out = folder / name;
    return true;
}

bool Runner::loadFile(const std::filesystem::path& file) {
    m_file = file.string();
    // A folder, a device or an endless stream is no script: only a regular
    // file of a bounded size is read, and never past that size.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        fail(0, "a readable scenario file", "cannot open " + m_file);
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        fail(0, "a scenario file", m_file + (std::filesystem::is_directory(status) ? " is a folder" : " is not a regular file"));
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // Tested before the buffer is allocated, so the limit also bounds the memory used.
    if (ec || size > kLargestFile) {
        fail(0, "a scenario file of at most " + std::to_string(kLargestFile / (1024 * 1024)) + " MB",
             ec ? "cannot tell its size" : "one of " + std::to_string(size) + " bytes");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(0, "a readable scenario file", "cannot open " + m_file);
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer to what was really read, in case the file became shorter after its size was
    // taken.
    text.resize(static_cast<size_t>(in.gcount()));
    return loadText(text, file.string());
}

bool Runner::loadText(const std::string& text, std::string fileName) {
    m_file = std::move(fileName);
    std::vector<ParseError> errors;
    // Replaces the commands of any earlier load, even when there are errors.
    m_commands = parse(text, errors);
    for (const auto& e : errors) fail(e.line, e.expected, e.got);
    return errors.empty();
}

void Runner::fail(int line, const std::string& expected, const std::string& got) {
    ++m_failed;
    m_out << m_file << ":" << line << ": expected " << expected << " got " << got << std::endl;
}

void Runner::note(int line, const std::string& text) { m_out << m_file << ":" << line << ": " << text << std::endl; }

bool Runner::run() {
    // A failing command does not stop the script; the later ones still run and add to the counts.
    for (const auto& c : m_commands) execute(c);
    m_out << m_passed << " passed, " << m_failed << " failed" << std::endl;
    return m_failed == 0;
}

void Runner::frames(int n) {
    // Each step has the same fixed length, so script time depends on the frame count and not on
    // the machine's speed.
    for (int i = 0; i < n; ++i) m_engine.step(kFrameSeconds);
}

void Runner::settle() {
    // A scene that has just loaded has run awake and enabled; its start steps
    // would run at the beginning of the next frame. Running them now lets a
    // script check what a scene sets up when it starts without a wait first.
    if (Scene* scene = m_engine.activeScene(); scene && !m_engine.inFrame()) {
        Engine::CallScope scope(m_engine);
        scene->runStarts();
    }
}

namespace {

template <class Row>
const Row* lookUp(std::span<const Row> table, const std::string& name) {
    for (const Row& s : table) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

template <class Row>
std::string names(std::span<const Row> table) {
    std::string s;
    for (const Row& row : table) s += (s.empty() ? "" : ", ") + std::string(row.name);
    return s;
}

bool fits(std::string_view shape, size_t words) {
    const Arity a = arityOf(shape);
    return words >= a.min && words <= a.max;
}

std::string form(std::string_view name, std::string_view shape) {
    return std::string(name) + (shape.empty() ? "" : " " + std::string(shape));
}

}  // namespace

// Changes the tokens in place from the given position on. Quoted words and a lone "$" stay as they
// are. When it fails, earlier tokens may already have been replaced, so callers pass a copy and
// build their message from the original.
bool Runner::substitute(std::vector<Token>& tokens, size_t from, std::string& error) const {
    for (size_t i = from; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.quoted || t.text.size() < 2 || t.text[0] != '$') continue;
        // $NAME, $NAME+N or $NAME-N.
        const size_t sign = t.text.find_first_of("+-", 1);
        // In "$hp+5" the sign is at 3, so the name is the two characters "hp" and the offset text
        // is "5". The first + or - ends the name, so a kept name containing one cannot be reached.
        const std::string name = t.text.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
        const auto it = m_kept.find(name);
        if (it == m_kept.end()) {
            error = "a kept value $" + name + " (keep " + name + " TARGET FIELD first)";
            return false;
        }
        if (sign == std::string::npos) {
            t.text = it->second.text;
            // The quoted flag comes along with the text, so a kept string is still treated as a
            // string.
            t.quoted = it->second.quoted;
            continue;
        }
        double offset = 0;
        if (!it->second.isNumber || !parseNumber(t.text.substr(sign + 1), offset)) {
            error = "$" + name + (it->second.isNumber ? " with + or - a number, not " : " to be a number for ") + quote(t.text);
            return false;
        }
        const double v = it->second.number + (t.text[sign] == '+' ? offset : -offset);
        std::ostringstream out;
        // Seventeen significant digits are enough for a double to read back as exactly the same
        // value.
        out.precision(17);
        out << v;
        t.text = out.str();
        t.quoted = false;
    }
    return true;
}

void Runner::execute(const Command& written) {
    // Comes first, so that a scene loaded by the previous command has started before this one
    // looks at it.
    settle();
    const std::string& name = written.tokens[0].text;
    const CommandRow* row = lookUp(commands(), name);
    if (!row) return fail(written.line, "a command", "unknown command " + quote(name));
    if (m_inFrameBlock && !row->inFrame) {
        return fail(written.line, "a line that runs inside one frame (no waits, blocks or screenshots)", join(written.tokens));
    }
    // Kept values stand in for $NAME as the line runs, not as it was read,
    // so a repeat sees each pass's value (a block's lines and its until are
    // read again as they run). keep's first word names a value.
    const size_t from = name == "keep" ? 2 : 1;
    // The min() keeps the start inside the list: a bare "keep" has one token, while its search
    // would begin at 2.
    const bool stands = std::any_of(written.tokens.begin() + static_cast<std::ptrdiff_t>(std::min(from, written.tokens.size())),
                                    written.tokens.end(), [](const Token& t) { return !t.quoted && t.text.rfind('$', 0) == 0; });
    Command substituted;
    if (stands) {
        substituted = written;
        std::string error;
        if (!substitute(substituted.tokens, from, error)) return fail(written.line, error, join(written.tokens));
    }
    // The 1 skips the command's own name, so count() covers only its arguments. The copy is used
    // only when a word starts with "$".
    const Step step(*this, stands ? substituted : written, 1);
    if (!fits(row->shape, step.count())) return fail(written.line, form(row->name, row->shape), join(written.tokens));
    row->run(step);
}

// Judges the expectation that starts at token `first` and returns the result instead of reporting
// it. A line that cannot be judged comes back marked malformed, which keeps it apart from an
// expectation that was checked and not met.
Check Runner::evaluate(const Command& unsubstituted, size_t first) {
    Command command;
    command.line = unsubstituted.line;
    command.tokens = unsubstituted.tokens;
    std::string error;
    if (!substitute(command.tokens, first, error)) {
        Check c;
        c.malformed = true;
        c.expected = error;
        // Built from the original tokens, so the message shows $NAME as it was written.
        c.got = join(unsubstituted.tokens, first);
        return c;
    }
    Check c;
    const std::string name = first < command.tokens.size() ? command.tokens[first].text : std::string();
    const ExpectationRow* row = lookUp(expectations(), name);
    if (!row) {
        c.malformed = true;
        c.expected = "an expectation (" + names(expectations()) + ")";
        c.got = join(command.tokens, first);
        return c;
    }
    // Starts one past the expectation's name, so its row sees only its own arguments, whatever
    // stood before them on the line.
    const Step step(*this, command, first + 1);
    if (!fits(row->shape, step.count())) {
        c.malformed = true;
        c.expected = form(row->name, row->shape);
        c.got = join(command.tokens, first);
        return c;
    }
    return row->evaluate(step);
}

}  // namespace platform::scenario
