#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store call or a key made with a literal text, outside the table's own folder.
const std::regex kLiteralKey(R"((Prefs::(get|set)(Int|Float|String)|Prefs::(hasKey|deleteKey))\s*\(\s*"|)"
                             R"(\bKey\s*<[^>]*>\s*[({]\s*")");

// The places in the game's sources (src/ and app/, but src/progress/) that
// name a stored key by its text rather than by the table's constant.
std::vector<std::string> literalKeysIn(const fs::path& root) {
    std::vector<std::string> found;
    for (const char* top : {"src", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& p = entry.path();
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            const std::string relative = fs::relative(p, root).generic_string();
            if (relative.rfind("src/progress/", 0) == 0) continue;
            std::ifstream in(p);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                if (std::regex_search(line, kLiteralKey)) found.push_back(relative + ":" + std::to_string(n) + ": " + line);
            }
        }
    }
    return found;
}

}  // namespace

TEST(KeyLiterals, TheRuleFindsALiteralKeyAndPassesTheTablesConstants) {
    struct Case {
        const char* line;
        bool literal;
    };
    const Case cases[] = {
        {R"(    if (Prefs::getInt("mode_is") == 0) return;)", true},
        {R"(platform::Prefs::setFloat( "player_coins", 1.0f);)", true},
        {R"(if (!Prefs::hasKey("PlayerName")) {})", true},
        {R"(progress::Key<int>("CurrentLevel", 0).set(2);)", true},
        {R"(progress::keys::mode_is.get();)", false},
        {R"(Prefs::setInt(kConsentKey, 1);)", false},
        {R"(progress::Key<int>(me->ownKey.c_str(), 0).set(1);)", false},
        {R"(Prefs::save();)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(std::regex_search(c.line, kLiteralKey), c.literal) << c.line;
}

// Every key is read and written through its constant, so a misspelt one
// does not compile; tests and scenario files keep their literal texts, which
// pin the saved format.
TEST(KeyLiterals, NoGameSourceNamesAStoredKeyByItsText) {
    const fs::path root(MECHDRIVE_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(root / "src")) << root;
    const std::vector<std::string> found = literalKeysIn(root);
    std::string listing;
    for (const std::string& f : found) listing += f + "\n";
    EXPECT_TRUE(found.empty()) << "use the constant of progress/keys.h:\n" << listing;
}
