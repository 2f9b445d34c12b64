/*
 * Plays a parsed scenario against the engine, one command after another, and counts what passed
 * and failed. Text is loaded first; run then takes each command, finds its table row by the first
 * word, checks the number of arguments against the row's shape and hands a Step to the row's
 * function. Expectations take the same path through evaluate but come back as a Check, which
 * leaves it to the caller what a failure means. Parse errors and failing lines add to one counter,
 * which is not reset between loads.
 */
#include "platform/scenario/runner.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/scene.h"

namespace platform::scenario {

Engine& Step::engine() const { return m_runner.engine(); }
const Finder& Step::finder() const { return m_runner.finder(); }
void Step::fail(const std::string& expected, const std::string& got) const { m_runner.fail(m_command.line, expected, got); }

// The index is checked first, so asking for an optional word that the line left out gives false
// and reads nothing past the tokens. Both 0 and 86400 are accepted.
bool Step::seconds(size_t i, double& out) const {
    return i < count() && parseNumber(word(i), out) && out >= 0 && out <= 86400.0;
}

// Each blank-separated word counts once, and a leading bracket makes that one word optional. "NAME
// SECONDS" gives 2 and 2, "NAME [ARGS…]" gives 1 and SIZE_MAX, and an empty shape gives 0 and 0.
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
        // Once the maximum is SIZE_MAX it has to stay there, since counting one more word would
        // wrap it to 0.
        if (repeated) a.max = SIZE_MAX;
        else if (a.max != SIZE_MAX) ++a.max;
        i = end;
    }
    return a;
}

Runner::Runner(Engine& engine, std::ostream& out) : m_engine(engine), m_finder(engine), m_out(out) {}

bool Runner::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    m_file = file.string();
    if (!in) {
        fail(0, "a readable scenario file", "cannot open " + m_file);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadText(ss.str(), file.string());
}

bool Runner::loadText(const std::string& text, std::string fileName) {
    m_file = std::move(fileName);
    std::vector<ParseError> errors;
    m_commands = parse(text, errors);
    // Each parse error counts as a failure, so a later run returns false even when the commands
    // that did parse all pass.
    for (const auto& e : errors) fail(e.line, e.expected, e.got);
    return errors.empty();
}

void Runner::fail(int line, const std::string& expected, const std::string& got) {
    ++m_failed;
    m_out << m_file << ":" << line << ": expected " << expected << " got " << got << std::endl;
}

void Runner::note(int line, const std::string& text) { m_out << m_file << ":" << line << ": " << text << std::endl; }

bool Runner::run() {
    for (const auto& c : m_commands) execute(c);
    m_out << m_passed << " passed, " << m_failed << " failed" << std::endl;
    return m_failed == 0;
}

// The step is fixed, so 60 frames are one simulated second however fast the machine runs; zero or
// less runs none.
void Runner::frames(int n) {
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

// The command must hold at least its name; parse leaves out lines without tokens, so the commands
// it returns do.
void Runner::execute(const Command& command) {
    settle();
    const std::string& name = command.tokens[0].text;
    const CommandRow* row = lookUp(commands(), name);
    if (!row) return fail(command.line, "a command", "unknown command " + quote(name));
    const Step step(*this, command, 1);
    if (!fits(row->shape, step.count())) return fail(command.line, form(row->name, row->shape), join(command.tokens));
    row->run(step);
}

// `first` is the index of the expectation's name. If it lies past the last token the name is
// empty, and the failed lookup reports that. The counters are left alone, so one expectation can
// be asked repeatedly.
Check Runner::evaluate(const Command& command, size_t first) {
    Check c;
    const std::string name = first < command.tokens.size() ? command.tokens[first].text : std::string();
    const ExpectationRow* row = lookUp(expectations(), name);
    if (!row) {
        c.malformed = true;
        c.expected = "an expectation (" + names(expectations()) + ")";
        c.got = join(command.tokens, first);
        return c;
    }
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
