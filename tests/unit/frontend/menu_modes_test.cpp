/*
 * Drives the menu's mode choices and the key lookups behind them. The fixture builds the menu once
 * per test, a choice goes in through the screen, and the outcome is read back from the stored
 * prefs, the analytics events and the visible panels. The GameModes tests need no menu: they call
 * the progress functions directly with a mode, flags, a button number and a page. Both halves meet
 * in storedUnlockKey, which turns what a choice stored into the key that holds its unlocked
 * levels.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "progress/game_modes.h"

using namespace platform;

namespace {

struct Stored {
    int mode, zombie, titan, openWorld;
};
Stored stored() {
    return {Prefs::getInt("mode_is"), Prefs::getInt("ZombieMode"), Prefs::getInt("TitanMode"), Prefs::getInt("NewOpenWorld")};
}

class MenuModes : public mdtest::MenuTest {
protected:
    MenuModes() { build(); }
};

TEST_F(MenuModes, EachChoiceWritesItsModeFlagsAndAnalyticsText) {
    struct Case {
        int choice;
        Stored want;
        const char* analytics;
    };
    // Choices 2, 4 and 5 are variants of mode 0: choice 4 stores mode_is 0 plus the zombie flag,
    // not mode 4. Choices without a name of their own, such as 7 and -2, are stored as they come
    // and send no analytics.
    const Case cases[] = {
        {0, {0, 0, 0, 0}, "Career Mode Selected"},    {1, {1, 0, 0, 0}, "Multiplayer Mode Selected"},
        {2, {0, 0, 1, 0}, "Titan Mode Selected"},     {3, {3, 0, 0, 0}, "Point Mode Selected"},
        {4, {0, 1, 0, 0}, "Zombie Mode Selected"},    {5, {0, 0, 0, 1}, "OpenWorld Mode Selected"},
        {7, {7, 0, 0, 0}, nullptr},                  {-2, {-2, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Every flag set beforehand: each choice must clear what it does not name.
        for (const char* key : {"ZombieMode", "TitanMode", "NewOpenWorld"}) Prefs::setInt(key, 1);
        // Drops events from building the menu or from the row before, so the size check below
        // counts this choice alone.
        engine.analytics().clear();
        screen().mode_selection(c.choice);
        const Stored s = stored();
        EXPECT_EQ(s.mode, c.want.mode);
        EXPECT_EQ(s.zombie, c.want.zombie);
        EXPECT_EQ(s.titan, c.want.titan);
        EXPECT_EQ(s.openWorld, c.want.openWorld);
        if (c.analytics) {
            // Has to be an ASSERT: with no event recorded, reading events()[0] would run past the
            // end.
            ASSERT_EQ(engine.analytics().events().size(), 1u);
            EXPECT_EQ(engine.analytics().events()[0].text, c.analytics);
        } else {
            EXPECT_TRUE(engine.analytics().events().empty());
        }
    }
}

TEST_F(MenuModes, ZombieAfterTitanLeavesOnlyTheZombieFlag) {
    screen().mode_selection(2);
    screen().mode_selection(4);
    EXPECT_EQ(Prefs::getInt("TitanMode"), 0);
    EXPECT_EQ(Prefs::getInt("ZombieMode"), 1);
    // The lookup may return null for a mode without levels, so this stops the test before the name
    // is read.
    ASSERT_NE(progress::storedUnlockKey(), nullptr);
    EXPECT_STREQ(progress::storedUnlockKey()->name(), "UnlockedLevels_Zombie");
}

TEST_F(MenuModes, AChoiceShowsTheLoadingCardAndHidesTheModeBar) {
    screen().mode_selection(0);
    EXPECT_TRUE(active("ModeLoading"));
    EXPECT_FALSE(active("ModeBar"));
}

TEST_F(MenuModes, TheEnvironmentChoiceStoresTheMapIndex) {
    screen().skybox_selection(2);
    EXPECT_EQ(Prefs::getInt("map_is"), 2);
}

TEST(GameModes, UnlockAndLevelKeysByModeWithZombieAskedBeforeTitan) {
    struct Case {
        int mode;
        bool zombie, titan;
        const char* unlock;
        const char* level;
    };
    // The flags only pick the unlock key within mode 0, and zombie wins when both are set. The
    // level key ignores them, so all three variants share CurrentLevel.
    const Case cases[] = {
        {0, false, false, "UnlockedLevels", "CurrentLevel"},
        {0, true, false, "UnlockedLevels_Zombie", "CurrentLevel"},
        {0, false, true, "UnlockedLevels_Titan", "CurrentLevel"},
        {0, true, true, "UnlockedLevels_Zombie", "CurrentLevel"},
        {1, false, false, "UnlockedLevels_multi_levels", "selected_multi_level_is"},
        {2, false, false, "UnlockedLevels_truck", "selected_truck_level_is"},
        {3, false, false, "UnlockedLevels_point", "selected_point_level_is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlock);
        const progress::Key<int>* unlock = progress::unlockKeyOf(c.mode, c.zombie, c.titan);
        const progress::Key<int>* level = progress::levelKeyOf(c.mode);
        ASSERT_NE(unlock, nullptr);
        ASSERT_NE(level, nullptr);
        EXPECT_STREQ(unlock->name(), c.unlock);
        EXPECT_STREQ(level->name(), c.level);
    }
    // A mode outside the table gives null rather than a default key, so callers have to check
    // before use.
    EXPECT_EQ(progress::unlockKeyOf(9, false, false), nullptr);
    EXPECT_EQ(progress::levelKeyOf(-1), nullptr);
}

TEST(GameModes, ALevelButtonStandsForItsPageExceptInMultiplayer) {
    struct Case {
        int mode, number, page, index;
    };
    // The index is page * 8 + number - 1: number 3 on page 1 gives 8 + 2 = 10, and number 8 on
    // page 2 gives 16 + 7 = 23. Mode 1 leaves the page out, so number 8 on page 5 is still 7.
    const Case cases[] = {{0, 3, 1, 10}, {3, 3, 1, 10}, {2, 3, 1, 10}, {1, 3, 1, 2}, {0, 1, 0, 0}, {0, 8, 2, 23}, {1, 8, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.number) + "/" + std::to_string(c.page));
        EXPECT_EQ(progress::levelIndexOfButton(c.mode, c.number, c.page), c.index);
    }
}

}  // namespace
