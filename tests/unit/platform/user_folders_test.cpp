/*
 * Checks where the platform layer puts saved data, caches, pictures and screenshots under a given
 * environment, and how the window settings file is written and read back. Each test gets a fresh
 * temporary folder that plays the home directory, and the fixture saves the process environment
 * first and restores it at the end. The folder tests walk tables whose paths may begin with "~",
 * setting the variables before asking for a folder and expanding the expected path the same way.
 * The settings tests put file texts in place by hand and compare the values loaded, and in one of
 * them the logged lines too.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/services.h"
#include "platform/user_folders.h"
#include "platform/window_settings.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A home folder of its own and the folder variables as each case sets them;
// the runner's own environment comes back afterwards.
class Folders : public ::testing::Test {
protected:
    // A variable that a test passes to environment() has to be listed here, or it would be neither
    // cleared between cases nor restored at the end.
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_PICTURES_DIR"};
    void SetUp() override {
        for (const char* v : kVariables) {
            // The text is copied into a string because later setenv calls may invalidate the
            // pointer from getenv. Unset is kept as nullopt, apart from a variable that is set but
            // empty.
            if (const char* was = std::getenv(v)) m_saved[v] = was;
            else m_saved[v] = std::nullopt;
        }
        std::string pattern = (fs::temp_directory_path() / "mechdrive-folders-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // mkdtemp replaces the X's in place, so pattern now holds the name of the folder it
        // created.
        m_root = pattern;
    }
    void TearDown() override {
        for (const auto& [v, was] : m_saved) was ? ::setenv(v.c_str(), was->c_str(), 1) : ::unsetenv(v.c_str());
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, where the other one would
        // throw out of TearDown.
        fs::remove_all(m_root, ec);
    }
    // Each variable: unset (nullptr) or the text given, with "~" standing for the test's home.
    void environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        // Clearing all of them first keeps a value of the previous case, or of the runner, from
        // reaching a case that doesn't name that variable.
        for (const char* v : kVariables) ::unsetenv(v);
        for (const auto& [v, text] : values) {
            // Null leaves the variable unset, while "" goes on and sets it to an empty text; the
            // tables test both.
            if (!text) continue;
            std::string s = text;
            // No shell is involved to expand "~", so it is done here: "~/d" becomes the root plus
            // "/d", while "d" and "./d" stay relative.
            if (s.rfind("~", 0) == 0) s = m_root.string() + s.substr(1);
            ::setenv(v, s.c_str(), 1);
        }
    }
    fs::path expand(const std::string& s) const { return s.rfind("~", 0) == 0 ? fs::path(m_root.string() + s.substr(1)) : fs::path(s); }
    fs::path m_root;

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

}  // namespace

TEST_F(Folders, RelativeXdgVariablesAreIgnoredAndDefaultsFollowHome) {
    struct Case {
        const char* home;
        const char* dataHome;
        const char* cacheHome;
        std::string data, cache;  // "~" is the test's home; "fallback" is the data folder's cache
    };
    // In the last row HOME is itself relative and counts as no home, so the data folder becomes
    // the relative "mechdrive-data", just as with HOME unset.
    const Case cases[] = {
        {"~", nullptr, nullptr, "~/.local/share/mechdrive", "~/.cache/mechdrive"},
        {"~", "~/d", "~/c", "~/d/mechdrive", "~/c/mechdrive"},
        {"~", "d", "c", "~/.local/share/mechdrive", "~/.cache/mechdrive"},
        {"~", "./d", "../c", "~/.local/share/mechdrive", "~/.cache/mechdrive"},
        {"~", "", "", "~/.local/share/mechdrive", "~/.cache/mechdrive"},
        {nullptr, "~/d", "~/c", "~/d/mechdrive", "~/c/mechdrive"},
        {nullptr, nullptr, nullptr, "mechdrive-data", "fallback"},
        {"home", "d", "c", "mechdrive-data", "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "(unset)") + " DATA=" + (c.dataHome ? c.dataHome : "(unset)") +
                     " CACHE=" + (c.cacheHome ? c.cacheHome : "(unset)"));
        environment({{"HOME", c.home}, {"XDG_DATA_HOME", c.dataHome}, {"XDG_CACHE_HOME", c.cacheHome}});
        EXPECT_EQ(UserFolders::dataHome(), expand(c.data));
        Device device;
        // This folder is set apart from XDG_DATA_HOME, so the fallback rows expect the cache under
        // it and not under dataHome().
        device.setDataDirectory(m_root / "data");
        EXPECT_EQ(device.temporaryCachePath(), c.cache == "fallback" ? m_root / "data" / "cache" : expand(c.cache));
    }
}

TEST_F(Folders, PicturesGoToTheXdgFolderThenHomePicturesThenTheDataFolder) {
    struct Case {
        const char* home;
        const char* pictures;
        bool homeHasPictures;
        std::string expected;  // "data" is the fallback
    };
    // No row creates ~/shots, so an absolute XDG_PICTURES_DIR has to win without its folder
    // existing. ~/Pictures, in contrast, counts only when it is there.
    const Case cases[] = {
        {"~", "~/shots", true, "~/shots"}, {"~", "shots", true, "~/Pictures"}, {"~", nullptr, true, "~/Pictures"},
        {"~", nullptr, false, "data"},     {"~", "", false, "data"},          {nullptr, "~/shots", false, "~/shots"},
        {nullptr, nullptr, false, "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("HOME=") + (c.home ? c.home : "(unset)") + " PICTURES=" + (c.pictures ? c.pictures : "(unset)") +
                     (c.homeHasPictures ? " with ~/Pictures" : ""));
        std::error_code ec;
        // The rows share one root, so a Pictures folder left by the third row would spoil the
        // fourth, which expects the fallback.
        fs::remove_all(m_root / "Pictures", ec);
        if (c.homeHasPictures) fs::create_directories(m_root / "Pictures");
        environment({{"HOME", c.home}, {"XDG_PICTURES_DIR", c.pictures}});
        EXPECT_EQ(UserFolders::pictures(m_root / "data"), c.expected == "data" ? m_root / "data" : expand(c.expected));
    }
}

TEST_F(Folders, ScreenshotsAreNamedForTheirTimeAndNeverOverwrite) {
    std::tm when{};
    when.tm_year = 2031 - 1900;
    // Months count from 0 in std::tm, so 2 is March and appears as "03" in the name.
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 7;
    const fs::path first = UserFolders::screenshotFile(m_root, when);
    EXPECT_EQ(first, m_root / "mechdrive-2031-03-04_05-06-07.png");
    // The next name depends on what is on disk, so the file must really exist. The temporary
    // stream closes it at the end of the statement.
    std::ofstream(first) << "png";
    const fs::path second = UserFolders::screenshotFile(m_root, when);
    EXPECT_EQ(second, m_root / "mechdrive-2031-03-04_05-06-07-2.png");
    std::ofstream(second) << "png";
    EXPECT_EQ(UserFolders::screenshotFile(m_root, when), m_root / "mechdrive-2031-03-04_05-06-07-3.png");
}

TEST_F(Folders, WindowSettingsSurviveARunAndABrokenFileReadsAsDefaults) {
    // The fixture doesn't make the data folder, so the first load meets a missing file and the
    // first save has to create the folder as well.
    const fs::path file = m_root / "data" / WindowSettings::kFileName;
    EXPECT_FALSE(WindowSettings::load(file).fullscreen);
    // True comes first because false is also the default: true shows that the value is stored,
    // false that a later save replaces it.
    for (bool full : {true, false}) {
        WindowSettings s;
        s.fullscreen = full;
        ASSERT_TRUE(s.save(file));
        EXPECT_EQ(WindowSettings::load(file).fullscreen, full);
    }
    // A broken file is one line naming it and the entry; no file at all is none.
    const struct {
        // The start of the expected log line after its "[error] " tag, or null when nothing may be
        // logged.
        const char* text;
        bool full;
        const char* line;
    } contents[] = {
        {"{\"fullscreen\": true}", true, nullptr},
        {"{}", false, nullptr},
        {"{\"fullscreen\": 1}", false, "window.json: fullscreen: is a number, not true or false; keeping false"},
        {"not json", false, "window.json: the file: is not valid JSON"},
        {"[true]", false, "window.json: the file: is not a JSON object"},
        {"", false, "window.json: the file: is not valid JSON"},
    };
    platform::Log::setEcho(false);
    for (const auto& c : contents) {
        SCOPED_TRACE(c.text);
        std::ofstream(file, std::ios::trunc) << c.text;
        // Without this the lines of earlier rows would still be counted, and the second broken
        // text would find two.
        platform::Log::clearRecent();
        EXPECT_EQ(WindowSettings::load(file).fullscreen, c.full);
        const auto lines = platform::Log::recent();
        if (!c.line) {
            // The message is evaluated only on failure, when lines has a first element to show.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // rfind from position 0 tests for a prefix, so the logged line may carry more detail
            // after the expected text.
            EXPECT_EQ(lines[0].rfind(std::string("[error] ") + c.line, 0), 0u) << lines[0];
        }
    }
    platform::Log::setEcho(true);
}

TEST_F(Folders, WindowSettingsKeepTheRenderScaleBesideFullscreenAndRefuseOneOutOfRange) {
    const fs::path file = m_root / "data" / WindowSettings::kFileName;
    EXPECT_EQ(WindowSettings::load(file).renderScale, 1.0f);
    WindowSettings s;
    s.fullscreen = true;
    s.renderScale = 0.6f;
    ASSERT_TRUE(s.save(file));
    const WindowSettings back = WindowSettings::load(file);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FLOAT_EQ(back.renderScale, 0.6f);
    // A number out of range is dropped, not moved to the nearest limit: 0.2 reads as the default
    // 1. A number in quotes isn't converted either.
    const std::pair<const char*, float> contents[] = {{"{\"renderScale\": 0.5}", 0.5f}, {"{\"renderScale\": 0.2}", 1.0f},
                                                      {"{\"renderScale\": 7}", 1.0f}, {"{\"renderScale\": \"0.6\"}", 1.0f}};
    for (const auto& [text, scale] : contents) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FLOAT_EQ(WindowSettings::load(file).renderScale, scale) << text;
    }
}
