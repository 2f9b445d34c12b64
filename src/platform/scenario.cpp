/*
 * Runs a line-based script against an engine and reports each failed command or check by file and
 * line. Loading splits every line into tokens and nests the lines between repeat and until as the
 * body of the repeat. Running walks that tree in order: commands change scenes, preferences, input
 * or time, or step the engine by fixed frames, and expectations are evaluated against the state
 * left behind. Load a script before running it, because failures found while loading go into the
 * same counter that decides the final result.
 */
#include "platform/scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs_store.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/text_format.h"
#include "platform/widgets.h"

namespace platform {
namespace {

// Accepts the text only when all of it is a number that fits an int: "12" passes, while "12x",
// "1.5" and the empty text fail. std::from_chars refuses a leading plus, so that sign is skipped
// first. After a false return `out` may still have changed, since "1.5" stores 1 before the check
// on r.ptr fails.
bool parseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// Reads true and false as 1 and 0 so that a script can compare a bool field with either word;
// numericValue maps the stored bool the same way.
bool parseNumber(const std::string& s, double& out) {
    if (s == "true") { out = 1; return true; }
    if (s == "false") { out = 0; return true; }
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // std::from_chars also accepts inf and nan, which no comparison or wait length here could use
    // sensibly, so the result has to be finite as well.
    return r.ec == std::errc() && r.ptr == e && b != e && std::isfinite(out);
}

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Compares within a tolerance that grows with the larger operand but never drops below 1e-5. The
// float 0.1 read back as a double is off by about 1.5e-9, well inside 1e-5, so it equals a written
// 0.1; at 200000 the tolerance is 2.
bool compareNumbers(double a, const std::string& op, double b) {
    // Fields are floats; a value written in a script as 0.1 must equal the
    // float 0.1 read back.
    const double tol = 1e-5 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
    // The strict operators exclude values counted as equal and the inclusive ones admit them, so <
    // and == cannot both hold for the same pair.
    const bool eq = std::fabs(a - b) <= tol;
    if (op == "==") return eq;
    if (op == "!=") return !eq;
    if (op == "<") return a < b && !eq;
    if (op == "<=") return a < b || eq;
    if (op == ">") return a > b && !eq;
    if (op == ">=") return a > b || eq;
    return false;
}

// Orders by character codes, not by numeric value: as text "10" is less than "9". An operator that
// is not one of the six gives false, but evaluate rejects those before it gets here.
bool compareText(const std::string& a, const std::string& op, const std::string& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

// Gives one double for the three numeric types so they share compareNumbers. False means the value
// has to be compared as an object name or as text, and `out` is left alone.
bool numericValue(const Value& v, double& out) {
    switch (v.type()) {
        case ValueType::Bool: out = std::get<bool>(v.storage()) ? 1 : 0; return true;
        case ValueType::Int: out = std::get<int>(v.storage()); return true;
        case ValueType::Float: out = std::get<float>(v.storage()); return true;
        default: return false;
    }
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Rebuilds the written command for failure messages, from token `from` on. Quotes are put back
// around quoted tokens, but runs of spaces become one and escapes stay decoded, so the result is
// for reading and not for parsing again.
std::string join(const std::vector<ScenarioRunner::Token>& t, size_t from) {
    std::string s;
    for (size_t i = from; i < t.size(); ++i) {
        if (i > from) s += ' ';
        s += t[i].quoted ? quote(t[i].text) : t[i].text;
    }
    return s;
}

// "name[3]" → ("name", 3); "name" → ("name", -1).
bool splitIndex(const std::string& s, std::string& name, int& index) {
    index = -1;
    const size_t open = s.find('[');
    if (open == std::string::npos) {
        name = s;
        return true;
    }
    // A '[' was found, so the text is not empty and back() is valid. For "name[3]" open is 4 and
    // the size is 7, so one character is taken from position 5 and index becomes 3. Empty brackets
    // and negative numbers are refused, which keeps -1 free to mean that no index was written.
    if (s.back() != ']') return false;
    name = s.substr(0, open);
    return parseInt(s.substr(open + 1, s.size() - open - 2), index) && index >= 0;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

// Splits one line at spaces, tabs and carriage returns, the last so that files with CRLF endings
// read the same. On failure `error` names what was expected, in the form that fail() prints after
// "expected".
bool ScenarioRunner::tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        // A # starts a comment only where a token would begin. Within a word or a quoted text it
        // is an ordinary character, so a#b stays one token.
        if (ch == '#') break;
        Token t;
        if (ch == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes the next character literally, apart from \n, which becomes a
                // newline. This is how a quoted text can hold a quote or a backslash.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char n = line[i + 1];
                    t.text += n == 'n' ? '\n' : n;
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                t.text += line[i++];
            }
            if (!closed) {
                error = "a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        }
        // An empty pair of quotes also adds a token, which lets a script compare something with
        // the empty text. The quoted flag is kept because some callers treat 5 and "5", or null
        // and "null", differently.
        out.push_back(std::move(t));
    }
    return true;
}

bool ScenarioRunner::loadFile(const std::filesystem::path& file) {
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

// Replaces the loaded commands and builds the tree in one pass. A bad line is reported and reading
// goes on, so one load can show several mistakes; the return value is false if there was at least
// one. The pass and failure counters are not reset here.
bool ScenarioRunner::loadText(const std::string& text, std::string fileName) {
    m_file = std::move(fileName);
    m_commands.clear();
    // The back of `stack` is the list that receives the next command, and `open` holds the repeats
    // still waiting for their until. The stack is one longer than `open` because the top-level
    // list stays at the bottom.
    std::vector<std::vector<Command>*> stack{&m_commands};
    std::vector<Command*> open;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        Command c;
        c.line = lineNo;
        std::string error;
        if (!tokenize(line, c.tokens, error)) {
            fail(lineNo, error, line);
            ok = false;
            continue;
        }
        if (c.tokens.empty()) continue;
        const std::string& word = c.tokens[0].text;
        if (word == "repeat") {
            stack.back()->push_back(std::move(c));
            // This pointer into a vector stays valid because the parent list gets no new command
            // until the matching until pops the repeat. Adding to the parent while its repeat is
            // open could move the elements and leave both `open` and `stack` dangling.
            open.push_back(&stack.back()->back());
            stack.push_back(&open.back()->body);
        } else if (word == "until") {
            if (open.empty()) {
                fail(lineNo, "a repeat before until", "until without repeat");
                ok = false;
                continue;
            }
            if (c.tokens.size() == 1) {
                fail(lineNo, "until EXPECTATION", "an empty until");
                ok = false;
            }
            // The word until is dropped, so the condition starts at token 0, unlike expect and
            // wait.until, whose expectation starts at token 1. After an empty until the repeat is
            // still closed, so the lines that follow land in the right list.
            open.back()->condition.assign(c.tokens.begin() + 1, c.tokens.end());
            open.pop_back();
            stack.pop_back();
        } else {
            stack.back()->push_back(std::move(c));
        }
    }
    // Repeats left open are reported at the line where they began. They stay in the tree with an
    // empty condition, which execute uses to skip them.
    for (Command* c : open) {
        fail(c->line, "an until closing this repeat", "end of file");
        ok = false;
    }
    return ok;
}

// Counts and prints a failure without stopping anything; callers that must give up return by
// themselves. The output is flushed on each failure, so the report is complete up to that point if
// the process ends early.
void ScenarioRunner::fail(int line, const std::string& expected, const std::string& got) {
    ++m_failed;
    m_out << m_file << ":" << line << ": expected " << expected << " got " << got << std::endl;
}

// Runs all top-level commands even after failures. The result covers failures from loading too,
// because both use the same counter.
bool ScenarioRunner::run() {
    for (const auto& c : m_commands) execute(c);
    m_out << m_passed << " passed, " << m_failed << " failed" << std::endl;
    return m_failed == 0;
}

// Advances by whole frames of the fixed length, so a wait depends on the number of frames and not
// on how fast the machine runs them.
void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) m_engine.step(kFrameSeconds);
}

// Turns a written name into an object, trying CLASS.FIELD first, then a scene path, then a search
// by bare name. A slash rules out the first and the last. On failure it returns nothing and
// `error` says what was found instead.
std::optional<ObjectRef> ScenarioRunner::resolveObject(const std::string& written, std::string& error) {
    Scene* scene = m_engine.activeScene();
    if (!scene) {
        error = "no active scene";
        return std::nullopt;
    }
    // CLASS.FIELD or CLASS.FIELD[i]: a reference field of the first instance.
    const size_t dot = written.find('.');
    if (dot != std::string::npos && written.find('/') == std::string::npos) {
        const std::string className = written.substr(0, dot);
        // Once the part before the dot is a registered class, the text is treated as a field and
        // each failure below is final. If no such class exists, the lookup falls through, so an
        // object whose own name contains a dot can still be found.
        if (const ClassInfo* ci = Registry::global().find(className)) {
            std::string fieldName;
            int index = -1;
            if (!splitIndex(written.substr(dot + 1), fieldName, index)) {
                error = "a malformed index in " + written;
                return std::nullopt;
            }
            const FieldInfo* f = ci->field(fieldName);
            if (!f) {
                error = "no field " + fieldName + " on " + className;
                return std::nullopt;
            }
            if (f->type != ValueType::Object) {
                error = className + "." + fieldName + " is not a reference";
                return std::nullopt;
            }
            // A static field is read with a null instance, so it resolves even when the scene
            // holds no component of the class.
            Component* self = f->isStatic ? nullptr : scene->findFirstOfClass(*ci, true);
            if (!f->isStatic && !self) {
                error = "no " + className + " in scene " + scene->name();
                return std::nullopt;
            }
            const size_t count = f->count(self);
            const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
            // A list needs an explicit index even when it holds a single element. Together with
            // the check against count this keeps get() from being called outside the list.
            if (f->isList && index < 0) {
                error = className + "." + fieldName + " is a list; name an element with [i]";
                return std::nullopt;
            }
            if (i >= count) {
                error = className + "." + fieldName + " has " + std::to_string(count) + " element(s), no [" +
                        std::to_string(i) + "]";
                return std::nullopt;
            }
            // The reference read from the field can name a component as well as its object. The
            // text check and click look at that component first, before searching the object.
            ObjectRef r;
            f->get(self, i).toRef(r);
            if (!r.get()) {
                error = written + " is null";
                return std::nullopt;
            }
            return r;
        }
    }
    Object* o = scene->findPath(written);
    if (!o && written.find('/') == std::string::npos) {
        // The visitor has no early exit, so the test on `o` keeps the first match when several
        // objects share a name. Objects being destroyed are passed over.
        scene->visit([&](Object& x) {
            if (!o && x.name() == written && !x.destroying()) o = &x;
        });
    }
    if (!o) {
        error = "no object " + quote(written) + " in scene " + scene->name();
        return std::nullopt;
    }
    ObjectRef r;
    r.object = Ref<Object>(o);
    return r;
}

// Converts a token to the type that the field or parameter declares, so the same text can become a
// string, a number or an object name. `error` completes the phrase "expected ..." in the report.
bool ScenarioRunner::parseValue(const Token& token, ValueType type, Value& out, std::string& error) {
    const std::string& s = token.text;
    switch (type) {
        case ValueType::Bool:
            if (s == "true" || s == "1") { out = Value(true); return true; }
            if (s == "false" || s == "0") { out = Value(false); return true; }
            error = "true or false, not " + quote(s);
            return false;
        case ValueType::Int: {
            int i = 0;
            if (parseInt(s, i)) { out = Value(i); return true; }
            error = "an integer, not " + quote(s);
            return false;
        }
        case ValueType::Float: {
            double d = 0;
            // parseNumber would turn true and false into 1 and 0, so both words are turned away
            // first and a float has to be written as a number.
            if (s != "true" && s != "false" && parseNumber(s, d)) { out = Value(static_cast<float>(d)); return true; }
            error = "a number, not " + quote(s);
            return false;
        }
        case ValueType::String: out = Value(s); return true;
        case ValueType::Vec3: {
            std::string t = s;
            // Brackets and commas become spaces, so (1,2,3) and 1,2,3 both read as three numbers.
            // A vector written with spaces must be quoted, or tokenize would split it.
            for (char& c : t) if (c == '(' || c == ')' || c == ',') c = ' ';
            std::istringstream in(t);
            float x, y, z;
            if (in >> x >> y >> z) { out = Value(glm::vec3(x, y, z)); return true; }
            error = "a vector x,y,z, not " + quote(s);
            return false;
        }
        case ValueType::Object: {
            // Unquoted null is the empty reference; "null" in quotes looks for an object of that
            // name.
            if (s == "null" && !token.quoted) { out = Value(ObjectRef{}); return true; }
            auto r = resolveObject(s, error);
            if (!r) return false;
            out = Value(*r);
            return true;
        }
        default:
            error = "a value a script can write (" + std::string(valueTypeName(type)) + " cannot be)";
            return false;
    }
}

// Evaluates the expectation that starts at token `from`, without stepping the engine or counting
// the result, so callers can repeat it frame after frame. Early returns fill in `got` and leave
// `ok` as it was, so they rely on a new Check starting as not ok.
ScenarioRunner::Check ScenarioRunner::evaluate(const std::vector<Token>& t, size_t from) {
    Check c;
    // Positions count from the start of the expectation, and one past the end reads as empty text,
    // so word() needs no bounds check.
    auto word = [&](size_t i) -> std::string { return from + i < t.size() ? t[from + i].text : std::string(); };
    auto count = t.size() > from ? t.size() - from : 0;
    // Marks a mistake in the script itself, which more frames cannot cure, so wait.until and
    // repeat stop at once. An object or class that is not found is an ordinary mismatch and is
    // tried again.
    auto malformed = [&](const std::string& form) {
        c.malformed = true;
        c.expected = form;
        c.got = join(t, from);
        return c;
    };
    const std::string kind = word(0);
    Scene* scene = m_engine.activeScene();

    if (kind == "scene") {
        if (count != 3 || (word(1) != "==" && word(1) != "!=")) return malformed("scene == NAME");
        const std::string name = m_engine.activeSceneName();
        c.ok = compareText(name, word(1), word(2));
        c.expected = "scene " + word(1) + " " + word(2);
        c.got = quote(name);
        return c;
    }
    if (kind == "pref") {
        if (count != 4 || !isOp(word(2))) return malformed("pref KEY OP VALUE");
        const std::string& key = word(1);
        const Token& expected = t[from + 3];
        auto stored = m_engine.prefs().get(key);
        c.expected = "pref " + key + " " + word(2) + " " + (expected.quoted ? quote(expected.text) : expected.text);
        double want = 0;
        // Quotes force a comparison as text: a stored int 10 is greater than 9, but against "9" it
        // compares as "10" and is less. Text that does not parse as a number is compared as text
        // too.
        const bool wantNumber = !expected.quoted && parseNumber(expected.text, want);
        if (!stored) {
            // An absent key reads its default: 0, 0.0 or the empty text.
            if (wantNumber) c.ok = compareNumbers(0.0, word(2), want);
            else c.ok = compareText("", word(2), expected.text);
            c.got = "absent";
            return c;
        }
        if (auto* i = std::get_if<int>(&*stored)) {
            c.got = std::to_string(*i);
            c.ok = wantNumber ? compareNumbers(*i, word(2), want) : compareText(c.got, word(2), expected.text);
        } else if (auto* f = std::get_if<float>(&*stored)) {
            c.got = text::floatDefault(*f);
            c.ok = wantNumber ? compareNumbers(*f, word(2), want) : compareText(c.got, word(2), expected.text);
        } else {
            const auto& s = std::get<std::string>(*stored);
            c.got = quote(s);
            c.ok = compareText(s, word(2), expected.text);
        }
        return c;
    }
    if (kind == "field") {
        if (count != 5 || !isOp(word(3))) return malformed("field CLASS FIELD OP VALUE");
        const ClassInfo* ci = Registry::global().find(word(1));
        c.expected = "field " + word(1) + " " + word(2) + " " + word(3) + " " + word(4);
        if (!ci) { c.got = "no registered class " + word(1); return c; }
        std::string fieldName;
        int index = -1;
        if (!splitIndex(word(2), fieldName, index)) return malformed("FIELD or FIELD[i]");
        const FieldInfo* f = ci->field(fieldName);
        if (!f) { c.got = "no field " + fieldName + " on " + ci->name; return c; }
        Component* self = f->isStatic ? nullptr : (scene ? scene->findFirstOfClass(*ci, true) : nullptr);
        if (!f->isStatic && !self) { c.got = "no " + ci->name + " in scene " + m_engine.activeSceneName(); return c; }
        // With no index a list stands for its length, so a list of three elements passes >= 3.
        // With an index the element itself is compared below.
        if (f->isList && index < 0) {
            // A list compares by its length.
            const double n = static_cast<double>(f->count(self));
            double want = 0;
            if (!parseNumber(word(4), want)) { c.got = "a list (compare its length with a number)"; return c; }
            c.got = "a list of " + text::floatDefault(static_cast<float>(n));
            c.ok = compareNumbers(n, word(3), want);
            return c;
        }
        const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
        if (i >= f->count(self)) { c.got = "no element [" + std::to_string(i) + "]"; return c; }
        const Value v = f->get(self, i);
        c.got = v.text();
        double have = 0, want = 0;
        // A reference compares by the name of its object, and an empty one reads as the word null.
        if (v.type() == ValueType::Object) {
            ObjectRef r;
            v.toRef(r);
            const std::string name = r.get() ? r.get()->name() : "null";
            c.ok = compareText(name, word(3), word(4));
        } else if (numericValue(v, have)) {
            if (!parseNumber(word(4), want)) { c.got += " (not comparable with " + quote(word(4)) + ")"; return c; }
            c.ok = compareNumbers(have, word(3), want);
        } else {
            c.got = v.type() == ValueType::String ? quote(c.got) : c.got;
            c.ok = compareText(v.text(), word(3), word(4));
        }
        return c;
    }
    if (kind == "active" || kind == "exists") {
        if (count != 3 || (word(2) != "true" && word(2) != "false")) return malformed(kind + " OBJECT true|false");
        const bool want = word(2) == "true";
        c.expected = kind + " " + word(1) + " " + word(2);
        std::string error;
        auto r = resolveObject(word(1), error);
        if (kind == "exists") {
            // Every failed lookup counts as not existing, including an empty reference field or no
            // active scene, so exists X false passes in those cases. The active check below fails
            // instead when the object cannot be found, whichever value was wanted.
            c.ok = (r.has_value() && r->get()) == want;
            c.got = r ? "it exists" : error;
            return c;
        }
        if (!r) { c.got = error; return c; }
        const bool active = r->get()->activeInHierarchy();
        c.ok = active == want;
        c.got = active ? "true" : (r->get()->activeSelf() ? "false (a parent is inactive)" : "false");
        return c;
    }
    if (kind == "text") {
        if (count != 4 || !isOp(word(2))) return malformed("text OBJECT == \"TEXT\"");
        c.expected = "text " + word(1) + " " + word(2) + " " + quote(word(3));
        std::string error;
        auto r = resolveObject(word(1), error);
        if (!r) { c.got = error; return c; }
        // The label itself when the reference named one, else the first
        // component on the object with a text field.
        const FieldInfo* textField = nullptr;
        Component* holder = nullptr;
        // Does nothing for a null component or once a field is found, so the order of the calls
        // below decides which label wins: the referenced component, then the object's components
        // in order.
        auto tryComponent = [&](Component* comp) {
            if (!comp || textField) return;
            const ClassInfo* ci = comp->classInfo();
            const FieldInfo* f = ci ? ci->field("text") : nullptr;
            if (f && f->type == ValueType::String) {
                textField = f;
                holder = comp;
            }
        };
        tryComponent(r->component.get());
        for (const auto& comp : r->get()->components()) tryComponent(comp.get());
        if (!textField) { c.got = "no text label on " + quote(r->get()->name()); return c; }
        const std::string have = textField->get(holder, 0).text();
        c.got = quote(have);
        c.ok = compareText(have, word(2), word(3));
        return c;
    }
    if (kind == "analytics" || kind == "log") {
        if (count != 3 || word(1) != "contains") return malformed(kind + " contains \"TEXT\"");
        c.expected = kind + " contains " + quote(word(2));
        c.ok = kind == "log" ? Log::contains(word(2)) : m_engine.analytics().contains(word(2));
        if (kind == "analytics") {
            const auto& ev = m_engine.analytics().events();
            c.got = ev.empty() ? "no events" : std::to_string(ev.size()) + " events, last " + quote(ev.back().text);
        } else {
            // This wording fits only a failed check, which is enough because callers print `got`
            // just for failures.
            c.got = "no such line";
        }
        return c;
    }
    if (kind == "time.scale") {
        double want = 0;
        if (count != 3 || !isOp(word(1)) || !parseNumber(word(2), want)) return malformed("time.scale OP VALUE");
        const float have = m_engine.time().timeScale();
        c.expected = "time.scale " + word(1) + " " + word(2);
        c.got = text::floatDefault(have);
        c.ok = compareNumbers(have, word(1), want);
        return c;
    }
    return malformed("an expectation (scene, pref, field, active, exists, text, analytics, log, time.scale)");
}

void ScenarioRunner::settle() {
    // A scene that has just loaded has run awake and enabled; its start steps
    // would run at the beginning of the next frame. Running them now lets a
    // script check what a scene sets up when it starts without a wait first.
    if (Scene* scene = m_engine.activeScene(); scene && !m_engine.inFrame()) {
        Engine::CallScope scope(m_engine);
        scene->runStarts();
    }
}

// Runs one command, and calls itself for the body of a repeat. Malformed commands are reported and
// skipped. Passes are counted by expect, wait.until and repeat; other commands that succeed leave
// the counters alone.
void ScenarioRunner::execute(const Command& cmd) {
    settle();
    const auto& t = cmd.tokens;
    const std::string& w = t[0].text;
    const size_t n = t.size();
    auto usage = [&](const std::string& form) { fail(cmd.line, form, join(t, 0)); };
    // Waits are bounded to a simulated day: longer is a typo, and the frame
    // count must fit.
    auto number = [&](size_t i, double& out) {
        return i < n && parseNumber(t[i].text, out) && out >= 0 && out <= 86400.0;
    };
    auto& prefs = m_engine.prefs();

    if (w == "prefs.clear") {
        if (n != 1) return usage("prefs.clear");
        prefs.deleteAll();
    } else if (w == "prefs.save") {
        if (n != 1) return usage("prefs.save");
        prefs.save();
    } else if (w == "prefs.set") {
        if (n != 4) return usage("prefs.set int|float|string KEY VALUE");
        const std::string& type = t[1].text;
        const std::string& key = t[2].text;
        Value v;
        std::string error;
        // The order of this chain matters. With int and 1.5, parseValue fails and sets `error`,
        // the float and string branches do not match the type, the unknown-type test is false, and
        // the last branch reports "an integer, not "1.5"".
        if (type == "int" && parseValue(t[3], ValueType::Int, v, error)) prefs.setInt(key, std::get<int>(v.storage()));
        else if (type == "float" && parseValue(t[3], ValueType::Float, v, error)) prefs.setFloat(key, std::get<float>(v.storage()));
        else if (type == "string") prefs.setString(key, t[3].text);
        else if (type != "int" && type != "float") return usage("prefs.set int|float|string KEY VALUE");
        else return fail(cmd.line, error, join(t, 0));
    } else if (w == "scene.load") {
        if (n != 2) return usage("scene.load NAME");
        int index = 0;
        // Text that reads as a whole number is taken as a scene index and anything else as a name,
        // so a scene named 3 cannot be reached by its name.
        const bool ok = parseInt(t[1].text, index) ? m_engine.loadScene(index) : m_engine.loadScene(t[1].text);
        if (!ok) fail(cmd.line, "a scene named " + quote(t[1].text), "no such scene in this build");
    } else if (w == "wait") {
        double s = 0;
        if (n != 2 || !number(1, s)) return usage("wait SECONDS");
        // Rounds to the nearest frame, so a wait shorter than half a frame runs none.
        frames(static_cast<int>(std::llround(s / kFrameSeconds)));
    } else if (w == "wait.frames") {
        int f = 0;
        if (n != 2 || !parseInt(t[1].text, f) || f < 0 || f > 5184000) return usage("wait.frames N");
        frames(f);
    } else if (w == "wait.game") {
        double s = 0;
        if (n != 2 || !number(1, s)) return usage("wait.game SECONDS");
        // The small allowance keeps rounding in the summed game time from costing one extra frame
        // when the target is reached almost exactly.
        const double target = m_engine.time().gameTime() + s - 1e-9;
        // Bounded: with the time scale at 0 game time never moves.
        const int limit = static_cast<int>(s / kFrameSeconds) * 20 + 600;
        int i = 0;
        for (; i < limit && m_engine.time().gameTime() < target; ++i) m_engine.step(kFrameSeconds);
        if (m_engine.time().gameTime() < target) {
            fail(cmd.line, "game time to pass " + text::floatDefault(static_cast<float>(s)) + " s",
                 "it stood still (time scale " + text::floatDefault(m_engine.time().timeScale()) + ")");
        }
    } else if (w == "wait.until") {
        // wait.until EXPECTATION… timeout SECONDS
        double s = 0;
        if (n < 4 || t[n - 2].text != "timeout" || !number(n - 1, s)) return usage("wait.until EXPECTATION timeout SECONDS");
        std::vector<Token> exp(t.begin(), t.end() - 2);
        const int limit = static_cast<int>(std::llround(s / kFrameSeconds));
        // Checks once before the first step, so a condition that already holds costs no frames and
        // a timeout of 0 still gets one check. The last two tokens, timeout and its seconds, were
        // cut off so that evaluate counts only the expectation.
        Check c = evaluate(exp, 1);
        for (int i = 0; !c.ok && !c.malformed && i < limit; ++i) {
            m_engine.step(kFrameSeconds);
            c = evaluate(exp, 1);
        }
        if (c.ok) pass();
        else if (c.malformed) fail(cmd.line, c.expected, c.got);
        else fail(cmd.line, c.expected + " within " + t[n - 1].text + " s", c.got);
    } else if (w == "repeat") {
        int times = 0;
        if (n != 2 || !parseInt(t[1].text, times) || times < 1) return usage("repeat N");
        // An unclosed repeat was reported when the file was read.
        if (cmd.condition.empty()) return;
        Check c;
        for (int i = 0; i < times; ++i) {
            // The condition is tested after the body, so the body runs at least once, and no
            // further pass starts once the condition holds. Failures inside the body are counted
            // on each pass, even if the repeat itself passes in the end.
            for (const auto& inner : cmd.body) execute(inner);
            c = evaluate(cmd.condition, 0);
            if (c.ok || c.malformed) break;
        }
        if (c.ok) pass();
        else if (c.malformed) fail(cmd.line, c.expected, c.got);
        else fail(cmd.line, c.expected + " after " + t[1].text + " passes", c.got);
    } else if (w == "expect") {
        Check c = evaluate(t, 1);
        if (c.ok) pass();
        else fail(cmd.line, c.expected, c.got);
    } else if (w == "call" || w == "set") {
        if ((w == "call" && n < 3) || (w == "set" && n != 4)) {
            return usage(w == "call" ? "call CLASS[.FIELD] OPERATION [ARGS…]" : "set CLASS FIELD VALUE");
        }
        Scene* scene = m_engine.activeScene();
        std::string className = t[1].text, via;
        // A dot splits CLASS.FIELD: call then acts on the object that the field refers to, while
        // set refuses the form.
        if (const size_t dot = className.find('.'); dot != std::string::npos) {
            via = className.substr(dot + 1);
            className = className.substr(0, dot);
        }
        const ClassInfo* ci = Registry::global().find(className);
        if (!ci) return fail(cmd.line, "a registered class " + className, "none by that name");
        if (w == "set") {
            std::string fieldName;
            int index = -1;
            if (!via.empty() || !splitIndex(t[2].text, fieldName, index)) return usage("set CLASS FIELD VALUE");
            const FieldInfo* f = ci->field(fieldName);
            if (!f) return fail(cmd.line, "a field " + fieldName + " on " + ci->name, "none by that name");
            Component* self = f->isStatic ? nullptr : (scene ? scene->findFirstOfClass(*ci, true) : nullptr);
            if (!f->isStatic && !self) return fail(cmd.line, "a " + ci->name + " in the scene", "none in " + m_engine.activeSceneName());
            Value v;
            std::string error;
            // The value is parsed completely before anything is written, so a bad value leaves the
            // field unchanged.
            if (!parseValue(t[3], f->type, v, error)) return fail(cmd.line, error, join(t, 0));
            Engine::CallScope scope(m_engine);
            if (!f->set(self, index < 0 ? 0 : static_cast<size_t>(index), v)) {
                return fail(cmd.line, "a value " + ci->name + "." + fieldName + " accepts", join(t, 3));
            }
            return;
        }
        const std::string& opName = t[2].text;
        const size_t argc = n - 3;
        Component* self = scene ? scene->findFirstOfClass(*ci, true) : nullptr;
        const ClassInfo* target = ci;
        if (!via.empty()) {
            std::string error;
            auto r = resolveObject(className + "." + via, error);
            if (!r) return fail(cmd.line, className + "." + via + " to name an object", error);
            // The referenced component when it has the operation, else the
            // first component of that object that does.
            self = nullptr;
            Component* named = r->component.get();
            if (named && named->classInfo() && named->classInfo()->op(opName, argc)) self = named;
            for (const auto& comp : r->get()->components()) {
                if (self) break;
                if (comp->classInfo() && comp->classInfo()->op(opName, argc)) self = comp.get();
            }
            if (!self) return fail(cmd.line, "an operation " + opName + " on " + quote(r->get()->name()), "none takes " + std::to_string(argc) + " argument(s)");
            // The component found may be of another class than the one written, so the operation
            // has to be looked up on its own class from here on.
            target = self->classInfo();
        }
        const OpInfo* op = target->op(opName, argc);
        if (!op) {
            return fail(cmd.line, "an operation " + opName + " with " + std::to_string(argc) + " argument(s) on " + target->name,
                        target->hasOp(opName) ? "another number of arguments" : "none by that name");
        }
        if (!op->isStatic && !self) return fail(cmd.line, "a " + ci->name + " in the scene", "none in " + m_engine.activeSceneName());
        // Operations are chosen by name and argument count, so `params` has an entry for each
        // argument. All are parsed before the call, and one bad argument means the operation is
        // not invoked at all.
        std::vector<Value> args(argc);
        for (size_t i = 0; i < argc; ++i) {
            std::string error;
            if (!parseValue(t[3 + i], op->params[i], args[i], error)) return fail(cmd.line, error, join(t, 0));
        }
        try {
            Engine::CallScope scope(m_engine);
            op->invoke(op->isStatic ? nullptr : self, args);
        } catch (const CallFailure& f) {
            fail(cmd.line, "a call of " + op->signature(), f.message);
        }
    } else if (w == "click") {
        if (n != 2) return usage("click OBJECT");
        std::string error;
        auto r = resolveObject(t[1].text, error);
        if (!r) return fail(cmd.line, "a button " + quote(t[1].text), error);
        Button* b = dynamic_cast<Button*>(r->component.get());
        // The reference may name the button itself; otherwise the object's own Button is used. The
        // checks that follow refuse a press on an inactive, disabled or non-interactable button
        // before either route below is taken.
        if (!b) b = r->get()->getComponent<Button>();
        if (!b) return fail(cmd.line, "a button on " + quote(r->get()->name()), "no button");
        if (!r->get()->activeInHierarchy()) return fail(cmd.line, "button " + quote(t[1].text) + " to be active", "it is inactive");
        if (!b->interactable || !b->enabled()) return fail(cmd.line, "button " + quote(t[1].text) + " to be interactable", "it is not interactable");
        // With a UI installed the press goes where a finger would: a control
        // drawn over the button takes it instead, and the click fails.
        if (PointerRouter* router = m_engine.pointerRouter()) {
            std::string why;
            Engine::CallScope scope(m_engine);
            if (!router->click(*r->get(), why)) fail(cmd.line, "button " + quote(t[1].text) + " to take a pointer at its centre", why);
            return;
        }
        // Without a router there is no layout to test against, so the button is pressed directly.
        Engine::CallScope scope(m_engine);
        b->press();
    } else if (w == "input.axis") {
        double v = 0, s = 0;
        // The value is read with parseNumber because an axis may be negative, while the duration
        // goes through the bounded check. No frames run here, so a script needs a wait afterwards
        // for the held input to be seen.
        if (n != 4 || !parseNumber(t[2].text, v) || !number(3, s)) return usage("input.axis NAME VALUE SECONDS");
        m_engine.input().holdAxis(t[1].text, static_cast<float>(v), s);
    } else if (w == "input.button") {
        double s = 0;
        if (n != 3 || !number(2, s)) return usage("input.button NAME SECONDS");
        m_engine.input().holdButton(t[1].text, s);
    } else if (w == "time.scale") {
        double s = 0;
        // Uses the same bounds as waits, so negative scales are refused and 0, which stops game
        // time, is allowed.
        if (n != 2 || !number(1, s)) return usage("time.scale VALUE");
        m_engine.time().setTimeScale(static_cast<float>(s));
    } else if (w == "log") {
        // Writes to the report stream, not through Log.
        m_out << m_file << ":" << cmd.line << ": " << join(t, 1) << std::endl;
    } else {
        // Command words are checked when they run, not when the file is loaded, so a misspelt one
        // inside a repeat is reported on each pass.
        fail(cmd.line, "a command", "unknown command " + quote(w));
    }
}

}  // namespace platform
