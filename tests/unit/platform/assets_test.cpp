/*
 * Checks how the program picks its one asset folder and looks files up in it. The fixture builds a
 * throwaway directory tree, and places() describes it as an AssetPlaces with the override left
 * unset. Two tests pass that description to findAssetDirectory() and findAsset(); the last one
 * goes through the environment variable and the running program instead. An empty path is the
 * answer for "not found" throughout.
 */
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::AssetPlaces;

namespace {

// An installed layout <root>/prefix/{bin,share/mechdrive}, a source tree's
// <root>/src/assets and an override folder <root>/mine; each test makes the
// folders it needs.
class AssetSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the XXXXXX in place, so it needs a writable buffer; the finished name
        // is read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "mechdrive-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        // On POSIX systems a path through bin/.. resolves only while bin exists, and places()
        // reaches the installed folder that way.
        fs::create_directories(m_root / "prefix" / "bin");
    }
    void TearDown() override {
        // The error_code overload does not throw, so a leftover folder cannot fail a test that
        // passed.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path installed() const { return m_root / "prefix" / "share" / "mechdrive"; }
    fs::path source() const { return m_root / "src" / "assets"; }
    fs::path mine() const { return m_root / "mine"; }

    AssetPlaces places() const {
        AssetPlaces p;
        p.executable = m_root / "prefix" / "bin" / "mechdrive";
        // Relative to the folder of the program file. Paths compare element by element, so a
        // result still spelled bin/../share would not equal installed().
        p.installed = "../share/mechdrive";
        p.sourceTree = source();
        return p;
    }
    static void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "{}";
    }

    fs::path m_root;
};

}  // namespace

TEST_F(AssetSearch, PicksTheFirstFolderThatExists) {
    enum Where { None, Installed, Source, Mine };
    const struct Case {
        const char* what;
        bool haveInstalled, haveSource, haveMine, overrideSet, executableKnown;
        Where expected;
    } cases[] = {
        {"installed beats the source tree", true, true, false, false, true, Installed},
        {"a build tree falls back to the source tree", false, true, false, false, true, Source},
        {"no program file: the source tree", true, true, false, false, false, Source},
        {"nothing anywhere", false, false, false, false, true, None},
        {"an override beats both", true, true, true, true, true, Mine},
        {"a missing override is not mixed with another copy", true, true, false, true, true, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The cases share one root, so folders of the previous case must go before this one makes
        // its own.
        for (const fs::path& dir : {installed(), source(), mine()}) fs::remove_all(dir, ec);
        if (c.haveInstalled) fs::create_directories(installed());
        if (c.haveSource) fs::create_directories(source());
        if (c.haveMine) fs::create_directories(mine());
        AssetPlaces p = places();
        if (c.overrideSet) p.override = mine();
        // With no program file there is nothing to resolve the relative installed path against, so
        // that folder is passed over even though it exists.
        if (!c.executableKnown) p.executable.clear();
        const fs::path expected = c.expected == Installed ? installed()
                                  : c.expected == Source  ? source()
                                  : c.expected == Mine    ? mine()
                                                          : fs::path();
        EXPECT_EQ(platform::findAssetDirectory(p), expected);
    }
}

TEST_F(AssetSearch, FindsAFileOnlyInTheChosenFolder) {
    touch(installed() / "levels.json");
    touch(installed() / "tables" / "guns.json");
    touch(source() / "only_in_source.json");
    const AssetPlaces p = places();
    EXPECT_EQ(platform::findAsset(p, "levels.json"), installed() / "levels.json");
    EXPECT_EQ(platform::findAsset(p, "tables/guns.json"), installed() / "tables" / "guns.json");
    // An installed game never reads a stray file of some source tree.
    EXPECT_EQ(platform::findAsset(p, "only_in_source.json"), fs::path());
    EXPECT_EQ(platform::findAsset(p, "missing.json"), fs::path());
    // An empty name yields an empty path, not the chosen folder itself.
    EXPECT_EQ(platform::findAsset(p, ""), fs::path());
}

TEST_F(AssetSearch, ThisProgramHonoursTheEnvironmentAndKnowsItsOwnFile) {
    touch(mine() / "levels.json");
    ::setenv("MECHDRIVE_ASSETS", mine().c_str(), 1);
    const AssetPlaces p = AssetPlaces::ofThisProgram();
    // Takes no AssetPlaces, so the variable must still be set during this call and the next.
    const fs::path dir = platform::assetDirectory();
    const fs::path file = platform::assetPath("levels.json");
    ::unsetenv("MECHDRIVE_ASSETS");
    EXPECT_EQ(p.override, mine());
    EXPECT_TRUE(fs::is_regular_file(p.executable)) << p.executable;
    EXPECT_TRUE(p.installed.is_relative()) << p.installed;
    EXPECT_EQ(p.installed.filename(), "mechdrive");
    EXPECT_EQ(dir, mine());
    EXPECT_EQ(file, mine() / "levels.json");
    // The variable is gone by now and so is the override: the environment is read anew on this
    // call, not remembered from the first.
    EXPECT_TRUE(AssetPlaces::ofThisProgram().override.empty());
}
