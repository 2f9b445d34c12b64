// docs/scenarios.md is the reference of the scenario language; its tables must
// list exactly the runner's commands and expectations, shapes included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/scenario/runner.h"

using namespace platform::scenario;

namespace {

// The build names the docs folder: a source path from __FILE__ may be
// relative to wherever the compiler ran.
std::filesystem::path docsFile() { return std::filesystem::path(MECHDRIVE_DOCS_DIR) / "scenarios.md"; }

// The first cells of the table that follows `heading`, as written in code
// spans, with markdown's escaped pipes read back.
std::set<std::string> tableRows(const std::string& doc, const std::string& heading) {
    std::set<std::string> rows;
    // The newlines around the heading make it match a whole line, so "## Commands" is not found
    // inside "### Commands". An absent heading yields an empty set, which then fails the
    // comparison.
    const size_t at = doc.find("\n" + heading + "\n");
    if (at == std::string::npos) return rows;
    std::istringstream in(doc.substr(at + heading.size() + 2));
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0) break;
        // The table's header and separator rows lack the backtick and are skipped. Once a row has
        // been taken, the first line without a leading pipe ends the table.
        if (line.rfind("| `", 0) != 0) {
            if (inTable && line.rfind("|", 0) != 0) break;
            continue;
        }
        inTable = true;
        // The cell text starts at index 3, after the pipe, space and backtick. For "| `wait
        // SECONDS` |" the closing mark is at 15, which leaves 12 characters.
        const size_t end = line.find("` |", 3);
        if (end == std::string::npos) continue;
        std::string cell = line.substr(3, end - 3);
        // Each replacement removes one backslash, so the loop ends once no escaped pipe is left.
        for (size_t p; (p = cell.find("\\|")) != std::string::npos;) cell.replace(p, 2, "|");
        rows.insert(cell);
    }
    return rows;
}

template <class Rows>
std::set<std::string> forms(const Rows& rows) {
    std::set<std::string> out;
    for (const auto& s : rows) out.insert(std::string(s.name) + (s.shape.empty() ? "" : " " + std::string(s.shape)));
    return out;
}

std::string text() {
    std::ifstream in(docsFile());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(ScenarioReference, DocsListEveryCommandAndExpectationWithItsShape) {
    const std::string doc = text();
    // Without this check an unreadable file would look like a reference with every row missing.
    ASSERT_FALSE(doc.empty()) << "cannot read " << docsFile();
    EXPECT_EQ(tableRows(doc, "## Commands"), forms(commands()));
    EXPECT_EQ(tableRows(doc, "## Expectations"), forms(expectations()));
}

TEST(ScenarioReference, ShapesGiveTheirArity) {
    struct Case {
        const char* shape;
        size_t min, max;
    };
    // SIZE_MAX means no upper limit. Literal words count as arguments too: an expectation of at
    // least one word, `timeout` and its seconds make 3. Bracketed parts add nothing to the
    // minimum.
    const Case cases[] = {
        {"", 0, 0},
        {"NAME VALUE SECONDS", 3, 3},
        {"OBJECT MESSAGE [ARG]", 2, 3},
        {"TARGET OPERATION [ARGS…]", 2, SIZE_MAX},
        {"EXPECTATION… timeout SECONDS", 3, SIZE_MAX},
        {"[TEXT…]", 0, SIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const Arity a = arityOf(c.shape);
        EXPECT_EQ(a.min, c.min);
        EXPECT_EQ(a.max, c.max);
    }
}

TEST(ScenarioReference, NamesAreUnique) {
    std::set<std::string_view> names;
    for (const auto& c : commands()) EXPECT_TRUE(names.insert(c.name).second) << c.name;
    // Names must be unique within a table, not across both: time.scale is a command and an
    // expectation.
    names.clear();
    for (const auto& e : expectations()) EXPECT_TRUE(names.insert(e.name).second) << e.name;
}
