/*
 * Checks the player's profile, the first visit, the daily coin gift and the reward panel on a real
 * menu scene. Each ProfileTest starts from an empty store, writes the prefs it needs and then
 * calls build(), because the menu takes its state from them. Actions go through the editor, the
 * gift or the screen, and results are read from both the store and the labels or pictures, which
 * can differ. The gift tests move the fixture's clock instead of waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "menu_fixture.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

class ProfileTest : public mdtest::MenuTest {
protected:
    // Only empties the store and leaves build() to each test, so prefs can be set before the menu
    // first reads them.
    ProfileTest() { Prefs::deleteAll(); }
};

TEST(ProfileNames, KeepPrintableCharactersTrimmedAndShort) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // The limit is 16 characters, not bytes: the alphabet stops at p, while the last row keeps 16
    // two-byte letters, which is 32 bytes. Control characters vanish from the middle as well, so
    // the parts around them join up.
    const Case cases[] = {
        {"Ada", "Ada"},
        {"  Ada Byte  ", "Ada Byte"},
        {"A\tda\n\x01", "Ada"},
        {"\x7f", ""},
        {"", ""},
        {"   ", ""},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"J\xc3\xbcrgen", "J\xc3\xbcrgen"},  // a two-byte letter stays whole
        {"bad\xc3", "bad"},                  // a cut sequence goes
        {"\xff\xfeok", "ok"},
        {"x\xc2\x85y", "xy"},  // a control character written in two bytes
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(create_profile::cleanName(c.typed), c.kept);
    }
}

TEST_F(ProfileTest, TheFirstVisitOpensTheRewardAndTheEditorAndNamesThePlayer) {
    build();
    // Set by the first build, and the reason the second build below opens neither panel.
    EXPECT_EQ(Prefs::getInt("first_time"), 1);
    EXPECT_TRUE(active("DailyReward"));
    EXPECT_TRUE(active("Profile"));
    frames(1);
    EXPECT_EQ(Prefs::getString("PlayerName"), "Player");
    EXPECT_EQ(text("Name0"), "Player");
    // The next visit opens neither by itself.
    build();
    EXPECT_FALSE(active("DailyReward"));
    EXPECT_FALSE(active("Profile"));
}

TEST_F(ProfileTest, SavingANameAndPicture) {
    build();
    struct Case {
        std::string typed;
        int picture;  // -1: none picked
        std::string name;
        int stored, shown;
    };
    // In order, on one store: the first save has no picture stored before it.
    const Case cases[] = {
        {"  \t ", -1, "Player8721", 0, 0},
        {"Rex", 2, "Rex", 2, 2},
        {"Neo", -1, "Neo", 2, 2},  // a new name alone keeps the picture
        {"", 1, "Player8721", 1, 1},
        {"Enter Your Name", 0, "Player8721", 0, 0},
        {"Vera\x01", -1, "Vera", 0, 0},
    };
    // Blank text and the prompt "Enter Your Name" both count as no name and give Player8721. Rows
    // build on each other: Rex stores picture 2, Neo picks none and still has 2, and Vera keeps
    // the 0 stored by the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // create() closes the panel, so it is opened again for each row.
        find("Profile")->setActive(true);
        // Clears the pick of the row before; otherwise a row with -1 would save that pick again
        // and not show that the stored picture is kept.
        editor().profile_pic_selected_no = -1;
        if (c.picture >= 0) editor().pictures_clicked(c.picture);
        editor().inputField->setText(c.typed);
        editor().create();
        EXPECT_FALSE(active("Profile"));
        EXPECT_EQ(Prefs::getString("PlayerName"), c.name);
        EXPECT_EQ(text("Name1"), c.name);
        // No picture ever picked is kept as -1 until the screen shows picture 0.
        EXPECT_EQ(Prefs::getInt("profile_pic"), c.stored);
        EXPECT_EQ(find("Pic1")->getComponent<Image>()->sprite, "pic" + std::to_string(c.shown));
    }
}

TEST_F(ProfileTest, PickingAPictureHighlightsItAloneAndIgnoresOnesThatAreNotThere) {
    build();
    editor().pictures_clicked(1);
    EXPECT_FALSE(active("Highlight0"));
    EXPECT_TRUE(active("Highlight1"));
    EXPECT_EQ(editor().profile_pic->sprite, "pic1");
    // The pictures run from 0 to 2, so 3 is the first index past the end. A refused pick leaves
    // the earlier choice and its highlight as they were.
    for (int bad : {-1, 3, 99}) editor().pictures_clicked(bad);
    EXPECT_EQ(editor().profile_pic_selected_no, 1);
    EXPECT_TRUE(active("Highlight1"));
}

TEST_F(ProfileTest, AStoredPictureOutsideThePicturesShowsTheFirst) {
    struct Case {
        int stored;
        int kept;  // what the store holds after the screen showed it
    };
    // A negative index is written back as 0, while one that is too large stays in the store and
    // only the display falls back to picture 0.
    for (const Case c : {Case{-5, 0}, Case{3, 3}, Case{1000, 1000}}) {
        SCOPED_TRACE(c.stored);
        // Marks the first visit as done, so its own defaults play no part here.
        Prefs::setInt("first_time", 1);
        Prefs::setString("PlayerName", "Ada");
        Prefs::setInt("profile_pic", c.stored);
        build();
        find("Profile")->setActive(true);
        frames(1);
        EXPECT_EQ(find("Pic0")->getComponent<Image>()->sprite, "pic0");
        EXPECT_EQ(editor().profile_pic->sprite, "pic0");
        EXPECT_EQ(Prefs::getInt("profile_pic"), c.kept);
    }
}

TEST_F(ProfileTest, AStoredNameThatCannotBeShownShowsTheDefault) {
    Prefs::setInt("first_time", 1);
    // Nothing is left of this name once control characters and spaces are removed, so the label
    // falls back to the default although the store is not empty.
    Prefs::setString("PlayerName", "\x01\x02  ");
    build();
    EXPECT_EQ(text("Name0"), "Player");
}

TEST_F(ProfileTest, TheSecondModeOpensWithCareerLevelFive) {
    for (int unlocked : {4, 5}) {
        SCOPED_TRACE(unlocked);
        Prefs::setInt("UnlockedLevels", unlocked);
        build();
        Object* mode = find("Mode1");
        // The value has to pass 4: with 4 stored the mode is still closed, with 5 it opens. The
        // button, its raycast target and the cover at child 2 must all switch together.
        const bool open = unlocked > 4;
        EXPECT_EQ(mode->getComponent<Button>()->interactable, open);
        EXPECT_EQ(mode->getComponent<Image>()->raycastTarget, open);
        EXPECT_EQ(mode->child(2)->activeSelf(), !open);
    }
}

TEST_F(ProfileTest, TheCoinGiftPaysOnceADayHoweverOftenItsPanelOpens) {
    PlayerPrefsManager::SetPlayerCoins(100.0f);
    build();
    // The amounts add up as 100 + 500 for the first gift, nothing for repeats on the same day,
    // another 500 a day later to reach 1100, and 300 from AdCoins to reach 1400.
    auto& gift = *find("Gift")->getComponent<GiveCoins>();
    gift.GiveReward();
    gift.GiveReward();
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 600.0f);
    EXPECT_EQ(text("Coins0"), "600");
    // Closing and opening the panel must not make the gift available again; only the day counts.
    screen().off_daily_reward();
    screen().open_daily_reward();
    gift.GiveReward();
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 600.0f);
    clock += std::chrono::hours(24);
    gift.GiveReward();
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 1100.0f);
    screen().AdCoins();
    EXPECT_EQ(text("Coins1"), "1400");
}

// A stored day that cannot be trusted gives nothing today and the gift
// comes again the next day.
TEST_F(ProfileTest, ACoinGiftDayThatDoesNotReadOrLiesAheadPaysNothingUntilTomorrow) {
    build();
    auto& gift = *find("Gift")->getComponent<GiveCoins>();
    struct Case {
        const char* what;
        std::string stored;
    };
    // The last row shows the form that does read, month/day/year and a time, but lies ahead of the
    // clock. The second row has the day first and dots between, so it does not read.
    const Case cases[] = {
        {"not a date", "next tuesday"},
        {"another form", "15.01.2027 08:00:00"},
        {"a day ahead", "12/31/2099 10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefsManager::SetPlayerCoins(0.0f);
        Prefs::setString("gift_coins_day", c.stored);
        gift.GiveReward();
        EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 0.0f);
        // The refused call still replaces the stored day. That is what lets the gift pay tomorrow;
        // with 2099 left in place it would stay shut until then.
        EXPECT_NE(Prefs::getString("gift_coins_day"), c.stored);
        clock += std::chrono::hours(24);
        gift.GiveReward();
        EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 500.0f);
    }
}

TEST_F(ProfileTest, ClosingTheRewardPanelGoesBackToTheSelectionPanelItCameFrom) {
    Prefs::setInt("first_time", 1);
    build();
    // Set by hand in place of walking through the menu. Closing the reward panel returns to this
    // panel and not to the main one.
    screen().previous_panel = mdtest::MenuTest::ref(find("mode_selection"));
    screen().open_daily_reward();
    screen().off_daily_reward();
    EXPECT_FALSE(active("DailyReward"));
    EXPECT_TRUE(active("mode_selection"));
    EXPECT_FALSE(active("MainPanel"));
}

}  // namespace
