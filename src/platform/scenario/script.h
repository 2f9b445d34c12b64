#pragma once

#include <string>
#include <vector>

namespace platform::scenario {

struct Token {
    std::string text;
    bool quoted = false;
};

// One line of a scenario file; a repeat line carries its body and the
// expectation of its closing until.
struct Command {
    int line = 0;
    std::vector<Token> tokens;
    std::vector<Command> body;
    std::vector<Token> condition;
};

struct ParseError {
    int line = 0;
    std::string expected;
    std::string got;
};

// Blank-separated tokens; a token in double quotes may hold blanks (`\"`,
// `\\` and `\n` escape inside), and braces keep a record written as
// TYPE{FIELD=VALUE, …} one token, quotes and blanks inside included. `#`
// outside quotes and braces starts a comment.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

// The commands of a whole file, repeat … until blocks nested. Errors are
// collected with their line; lines that fail to parse are left out.
std::vector<Command> parse(const std::string& text, std::vector<ParseError>& errors);

// The tokens as written, for messages.
std::string join(const std::vector<Token>& tokens, size_t from = 0);
std::string quote(const std::string& text);

}  // namespace platform::scenario
