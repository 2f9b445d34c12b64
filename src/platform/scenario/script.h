#pragma once

#include <string>
#include <vector>

namespace platform::scenario {

struct Token {
    std::string text;
    bool quoted = false;
};

// One line of a scenario file; a block's opening line (repeat, frame)
// carries its body, and a repeat the expectation of its closing until.
struct Command {
    int line = 0;
    std::vector<Token> tokens;
    std::vector<Command> body;
    std::vector<Token> condition;
    bool closed = false;  // a block's closing line was found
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

// Blocks nest at most this deep; a deeper one is one failing line, and the
// lines inside it are left out.
constexpr size_t kMostNesting = 64;
// The longest line a scenario may have, in bytes.
constexpr size_t kLongestLine = 64 * 1024;

// The commands of a whole file, repeat … until and frame … end blocks
// nested. Errors are collected with their line; lines that fail to parse are
// left out.
std::vector<Command> parse(const std::string& text, std::vector<ParseError>& errors);

// The tokens as written, for messages.
std::string join(const std::vector<Token>& tokens, size_t from = 0);
std::string quote(const std::string& text);

}  // namespace platform::scenario
