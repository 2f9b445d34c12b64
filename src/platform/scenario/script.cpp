/*
 * Turns the text of a scenario into a tree of commands. Each line is cut into tokens, and parse
 * then hangs the lines between a repeat and its until in the body of the repeat, using a stack of
 * the lists being filled. A bad line is recorded and skipped, so one pass reports the errors of
 * the whole text.
 */
#include "platform/scenario/script.h"

#include <sstream>

namespace platform::scenario {

std::string quote(const std::string& text) { return "\"" + text + "\""; }

// Quoted tokens get their quotes back, but escapes that tokenize has resolved are not restored, so
// the result is for reading and may not parse to the same tokens.
std::string join(const std::vector<Token>& tokens, size_t from) {
    std::string s;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (i > from) s += ' ';
        s += tokens[i].quoted ? quote(tokens[i].text) : tokens[i].text;
    }
    return s;
}

namespace {

// The carriage return counts as blank because getline leaves it at the end of a line that came
// with CRLF.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted string starting after its opening quote; `raw` keeps the
// quotes and escapes as written (a record's inner text is read again later).
bool readQuoted(const std::string& line, size_t& i, std::string& out, bool raw) {
    if (raw) out += '"';
    while (i < line.size()) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            const char n = line[i + 1];
            if (raw) {
                out += c;
                out += n;
            } else {
                out += n == 'n' ? '\n' : n;
            }
            i += 2;
            continue;
        }
        ++i;
        if (c == '"') {
            if (raw) out += '"';
            return true;
        }
        out += c;
    }
    return false;
}

}  // namespace

bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        // Seen only where a token would start, so `a#b` stays one word.
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            if (!readQuoted(line, i, t.text, false)) {
                error = "a closing quote";
                return false;
            }
            // The closing quote ends the token even without a blank after it: `"a"b` gives two
            // tokens, and `""` gives an empty one.
            out.push_back(std::move(t));
            continue;
        }
        int depth = 0;
        while (i < line.size() && (depth > 0 || !blank(line[i]))) {
            const char c = line[i];
            // Strings inside braces are taken whole, so a brace within the quotes does not change
            // the depth. At depth 0 a quote in the middle of a word is an ordinary character.
            if (c == '"' && depth > 0) {
                ++i;
                if (!readQuoted(line, i, t.text, true)) {
                    error = "a closing quote";
                    return false;
                }
                continue;
            }
            if (c == '{') ++depth;
            if (c == '}' && --depth < 0) {
                error = "a '{' before '}'";
                return false;
            }
            t.text += c;
            ++i;
        }
        if (depth > 0) {
            error = "a closing '}'";
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::vector<Command> parse(const std::string& text, std::vector<ParseError>& errors) {
    std::vector<Command> commands;
    std::vector<std::vector<Command>*> stack{&commands};
    std::vector<Command*> open;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        Command c;
        c.line = lineNo;
        std::string error;
        if (!tokenize(line, c.tokens, error)) {
            errors.push_back({lineNo, error, line});
            continue;
        }
        if (c.tokens.empty()) continue;
        const std::string& word = c.tokens[0].text;
        if (word == "repeat") {
            stack.back()->push_back(std::move(c));
            // The pointer stays valid while the block is open: new commands go into this command's
            // body, so the list that holds it does not grow until the until has popped both
            // stacks.
            open.push_back(&stack.back()->back());
            stack.push_back(&open.back()->body);
        } else if (word == "until") {
            if (open.empty()) {
                errors.push_back({lineNo, "a repeat before until", "until without repeat"});
                continue;
            }
            // An empty until still closes its block, so the repeat is not reported a second time
            // as unclosed.
            if (c.tokens.size() == 1) errors.push_back({lineNo, "until EXPECTATION", "an empty until"});
            open.back()->condition.assign(c.tokens.begin() + 1, c.tokens.end());
            open.pop_back();
            stack.pop_back();
        } else {
            stack.back()->push_back(std::move(c));
        }
    }
    for (Command* c : open) errors.push_back({c->line, "an until closing this repeat", "end of file"});
    return commands;
}

}  // namespace platform::scenario
