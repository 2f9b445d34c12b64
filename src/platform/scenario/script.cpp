/*
 * Turns the text of a scenario into a tree of commands. Each line is first cut into tokens, and
 * the resulting command then either joins the innermost open block or closes it. A bad line does
 * not stop the reading: its error is collected with the line number and the next line is tried, so
 * one pass can report several mistakes. Commands come back whether or not there were errors, so a
 * caller has to look at the error list as well.
 */
#include "platform/scenario/script.h"

#include <sstream>

namespace platform::scenario {

std::string quote(const std::string& text) { return "\"" + text + "\""; }

std::string join(const std::vector<Token>& tokens, size_t from) {
    std::string s;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (i > from) s += ' ';
        s += tokens[i].quoted ? quote(tokens[i].text) : tokens[i].text;
    }
    return s;
}

namespace {

// Carriage return counts as blank, so a file with CRLF line ends leaves no stray character on the
// last word of a line.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted string starting after its opening quote; `raw` keeps the
// quotes and escapes as written (a record's inner text is read again later).
bool readQuoted(const std::string& line, size_t& i, std::string& out, bool raw) {
    if (raw) out += '"';
    while (i < line.size()) {
        const char c = line[i];
        // A backslash takes the next character with it, so `\"` does not end the string. As the
        // last character of the line it has no partner and is kept as plain text, and the string
        // then fails as unclosed.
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
        // Tested only where a token would start, so `Lamp#2` stays one word while `Lamp #2` ends
        // after `Lamp`.
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            if (!readQuoted(line, i, t.text, false)) {
                error = "a closing quote";
                return false;
            }
            out.push_back(std::move(t));
            continue;
        }
        int depth = 0;
        while (i < line.size() && (depth > 0 || !blank(line[i]))) {
            const char c = line[i];
            // Inside braces a string is copied raw: its blanks and braces must not end the token
            // or change the depth, and its escapes are resolved later, when the record is split
            // into fields.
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
    // `stack` holds the lists that lines are added to and is one longer than `open`, the blocks
    // not yet closed. The raw pointers stay valid because only the innermost list grows, so no
    // list holding an open block can reallocate.
    std::vector<std::vector<Command>*> stack{&commands};
    std::vector<Command*> open;
    // Inside a block nested too deep every line is left out; openers and
    // closers are still counted so the block ends where it was meant to.
    size_t skipping = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.size() > kLongestLine) {
            errors.push_back({lineNo, "a line of at most " + std::to_string(kLongestLine) + " bytes",
                              "one of " + std::to_string(line.size())});
            continue;
        }
        Command c;
        c.line = lineNo;
        std::string error;
        if (!tokenize(line, c.tokens, error)) {
            if (!skipping) errors.push_back({lineNo, error, line});
            continue;
        }
        if (c.tokens.empty()) continue;
        const std::string& word = c.tokens[0].text;
        const bool opens = word == "repeat" || word == "frame";
        const bool closes = word == "until" || word == "end";
        // With `skipping` at 1, an inner `repeat` makes it 2, its `until` 1 again, and the next
        // closer 0, after which lines count once more.
        if (skipping) {
            if (opens) ++skipping;
            else if (closes) --skipping;
            continue;
        }
        if (opens && open.size() >= kMostNesting) {
            errors.push_back({lineNo, "blocks nested at most " + std::to_string(kMostNesting) + " deep",
                              "a " + word + " at depth " + std::to_string(open.size() + 1)});
            skipping = 1;
            continue;
        }
        if (opens) {
            // The command must be in its final place before its address and that of its body are
            // taken.
            stack.back()->push_back(std::move(c));
            open.push_back(&stack.back()->back());
            stack.push_back(&open.back()->body);
        } else if (closes) {
            const std::string wants = word == "until" ? "repeat" : "frame";
            // A closer of the wrong kind is reported and dropped, and the block stays open for its
            // proper one.
            if (open.empty() || open.back()->tokens[0].text != wants) {
                const std::string got = open.empty() ? word + " without " + wants
                                                     : word + " closing a " + open.back()->tokens[0].text;
                errors.push_back({lineNo, "a " + wants + " before " + word, got});
                continue;
            }
            if (word == "until") {
                // The block is still closed, with an empty condition, so the lines after it do not
                // end up in its body.
                if (c.tokens.size() == 1) errors.push_back({lineNo, "until EXPECTATION", "an empty until"});
                open.back()->condition.assign(c.tokens.begin() + 1, c.tokens.end());
            } else if (c.tokens.size() > 1) {
                errors.push_back({lineNo, "end on its own", join(c.tokens)});
            }
            open.back()->closed = true;
            open.pop_back();
            stack.pop_back();
        } else {
            stack.back()->push_back(std::move(c));
        }
    }
    // Blocks left open are reported at their opening line, outermost first, and stay in the result
    // with `closed` false.
    for (Command* c : open) {
        const bool isRepeat = c->tokens[0].text == "repeat";
        errors.push_back({c->line, std::string(isRepeat ? "an until closing this repeat" : "an end closing this frame"),
                          "end of file"});
    }
    return commands;
}

}  // namespace platform::scenario
