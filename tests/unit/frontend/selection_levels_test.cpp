/*
 * Exercises the level selection: which buttons open, which key a press writes, how pages turn, and
 * how the game scene is loaded after a wait. A test sets mode_is, the mode flags and the unlock
 * keys first and then calls open(), because the panel reads them while it starts. A press turns
 * the on-page number and the current page into a level index, stores it, moves the highlight and
 * begins the wait. Frames are stepped by hand, so the nine seconds pass without real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_selection.h"
#include "platform/animation/animator.h"
#include "progress/game_modes.h"
#include "progress/player_prefs_manager.h"
#include "selection_fixture.h"

using namespace platform;

namespace {

// A level selection of `pages` pages of eight buttons, each button with its
// label, its lock, a button, an image and an animator as the scene makes them.
class LevelPanelTest : public SelectionTest {
protected:
    // Loads a new panel over the current prefs and returns it; earlier references to buttons or
    // panels are stale afterwards. The two scenes are registered so that a press or the way back
    // has somewhere to lead.
    LevelSelection& open(int pages = 3) {
        addScene("GamePlay", [](Scene& s) { s.createObject("Level"); });
        addScene("CarRobotSelection", [](Scene& s) { s.createObject("Menu"); });
        load([this, pages](Scene& s) {
            Object& manager = make(s, "LevelSelection");
            manager.addComponent<AudioSource>();
            auto& l = manager.addComponent<LevelSelection>();
            auto& opener = manager.addComponent<level_selection_opener>();
            // The order matters: entry 0 serves the ordinary modes and entry 1 multiplayer.
            opener.canvas = {ref(s, "LevelCanvas", false), ref(s, "MultiplayerCanvas", false)};
            l.defaultImage = "Plain";
            l.LoadingDailog = ref(s, "Loading", false);
            l.coinstext = label(s, "Coins");
            for (int p = 0; p < pages; ++p) {
                Object& page = make(s, "Page" + std::to_string(p), nullptr, p == 0);
                l.halfs.emplace_back(&page);
                for (int n = 0; n < LevelSelection::kButtonsPerPage; ++n) {
                    // Child order is part of the layout: the label must be child 0 and the lock
                    // child 1, since the tests, like the scene, find them by position.
                    Object& b = make(s, "Level", &page);
                    make(s, "Number", &b).addComponent<Text>();
                    make(s, "Lock", &b);
                    // Each button starts locked, with its animator off, so an open or highlighted
                    // one can only be the panel's doing.
                    b.addComponent<Button>().interactable = false;
                    b.addComponent<Image>().sprite = "Glow";
                    b.addComponent<Animator>().setEnabled(false);
                    l.LevelButtons.emplace_back(&b);
                }
            }
            sel = &l;
            // The local reference hides the member of the same name, hence this->.
            this->opener = &opener;
        }, "LevelSelection" + std::to_string(m_opened++));
        frames(1);
        return *sel;
    }
    Object& button(int i) const { return *sel->LevelButtons[static_cast<size_t>(i)]; }
    // Needs both signs at once, a button that can be pressed and a hidden lock, so a half-opened
    // button counts as closed.
    bool isOpen(int i) const { return button(i).getComponent<Button>()->interactable && !button(i).child(1)->activeSelf(); }
    int openCount() const {
        int n = 0;
        for (size_t i = 0; i < sel->LevelButtons.size(); ++i) n += isOpen(static_cast<int>(i)) ? 1 : 0;
        return n;
    }
    // The highlight is nothing but the button's animator being enabled.
    bool highlighted(int i) const { return button(i).getComponent<Animator>()->enabled(); }
    LevelSelection* sel = nullptr;
    level_selection_opener* opener = nullptr;
    // Gives each opening its own scene name, the first being LevelSelection0, which the waiting
    // test relies on.
    int m_opened = 0;
};

TEST_F(LevelPanelTest, AButtonStoresItsLevelUnderTheModesKey) {
    struct Case {
        int mode;
        const char* flag;
        const char* key;
    };
    const Case cases[] = {{0, nullptr, "CurrentLevel"},     {0, "ZombieMode", "CurrentLevel"},
                          {0, "TitanMode", "CurrentLevel"}, {1, nullptr, "selected_multi_level_is"},
                          {2, nullptr, "selected_truck_level_is"}, {3, nullptr, "selected_point_level_is"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in mode " + std::to_string(c.mode));
        // The first three rows share CurrentLevel, so without this a row could pass on the 10 left
        // by the one before.
        Prefs::deleteAll();
        Prefs::setInt("mode_is", c.mode);
        if (c.flag) Prefs::setInt(c.flag, 1);
        open();
        sel->next_half();
        sel->SelectLevel(3);
        // On-page number 3 on the second page: index 10, but multiplayer adds no page.
        EXPECT_EQ(Prefs::getInt(c.key), c.mode == 1 ? 2 : 10);
    }
}

TEST_F(LevelPanelTest, AModeWithoutLevelsStoresNothing) {
    Prefs::setInt("mode_is", 7);
    open();
    sel->SelectLevel(2);
    for (const char* key : {"CurrentLevel", "selected_multi_level_is", "selected_truck_level_is", "selected_point_level_is"}) {
        // Asks for the key and not its value, since a stored 0 would be a real level, the first
        // one.
        EXPECT_FALSE(Prefs::hasKey(key)) << key;
    }
}

TEST_F(LevelPanelTest, EachModeOpensTheButtonsUpToItsOwnUnlockKey) {
    struct Case {
        int mode;
        const char* flag;
        const char* key;
    };
    // Zombie is tested before titan when both flags are set.
    const Case cases[] = {{0, nullptr, "UnlockedLevels"}, {0, "ZombieMode", "UnlockedLevels_Zombie"},
                          {0, "TitanMode", "UnlockedLevels_Titan"}, {1, nullptr, "UnlockedLevels_multi_levels"},
                          {2, nullptr, "UnlockedLevels_truck"}, {3, nullptr, "UnlockedLevels_point"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::deleteAll();
        Prefs::setInt("mode_is", c.mode);
        if (c.flag) Prefs::setInt(c.flag, 1);
        // All keys get 1 and then this row's key gets 5, in that order. Reading a wrong key would
        // open two buttons where six are expected.
        for (const Case& other : cases) Prefs::setInt(other.key, 1);
        Prefs::setInt(c.key, 5);
        open();
        EXPECT_EQ(sel->unlocklevels, 5);
        // The stored value is the highest open index, counted from 0, so 5 opens buttons 0 to 5.
        EXPECT_EQ(openCount(), 6);
        EXPECT_TRUE(isOpen(5));
        EXPECT_FALSE(isOpen(6));
    }
    Prefs::setInt("mode_is", 0);
    Prefs::setInt("ZombieMode", 1);
    Prefs::setInt("TitanMode", 1);
    ASSERT_NE(progress::storedUnlockKey(), nullptr);
    EXPECT_STREQ(progress::storedUnlockKey()->name(), "UnlockedLevels_Zombie");
    Prefs::setInt("mode_is", 4);
    EXPECT_EQ(progress::storedUnlockKey(), nullptr);
}

TEST_F(LevelPanelTest, UnlockValuesOpenAtLeastTheFirstAndAtMostEveryButton) {
    struct Case {
        int stored;
        int open;
    };
    // The count is the stored value plus one, held between 1 and the 24 buttons: 23 gives 24, 500
    // also gives 24, and -4 gives 1.
    const Case cases[] = {{0, 1}, {-4, 1}, {23, 24}, {500, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE("UnlockedLevels " + std::to_string(c.stored));
        Prefs::setInt("mode_is", 0);
        Prefs::setInt("UnlockedLevels", c.stored);
        open();
        EXPECT_EQ(openCount(), c.open);
        EXPECT_TRUE(isOpen(0));
    }
}

TEST_F(LevelPanelTest, ButtonsAreNumberedInLevelOrderAcrossPages) {
    open();
    EXPECT_EQ(button(0).child(0)->getComponent<Text>()->text, "1");
    // Numbers run on over the pages: index 10 is the third button of the second page and reads 11,
    // not 3.
    EXPECT_EQ(button(10).child(0)->getComponent<Text>()->text, "11");
    EXPECT_EQ(button(23).child(0)->getComponent<Text>()->text, "24");
}

TEST_F(LevelPanelTest, PagesWrapAroundBothWays) {
    open(3);
    auto shown = [this] {
        std::vector<bool> out;
        for (const auto& p : sel->halfs) out.push_back(p->activeSelf());
        return out;
    };
    // From page 0 back leads to page 2, the last of three, and next from there returns to 0.
    // Exactly one page is active after each turn.
    sel->previous_half();
    EXPECT_EQ(sel->current_half_acivated, 2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    sel->next_half();
    EXPECT_EQ(sel->current_half_acivated, 0);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    sel->next_half();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    sel->off_all_paritions();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(LevelPanelTest, TheFirstOpeningEverIsTold) {
    EXPECT_FALSE(Prefs::hasKey("firstime_cutscene"));
    open();
    // The flag is static and outlives the panel, so each opening has to set it anew: false on the
    // first, true on the second.
    EXPECT_FALSE(LevelSelection::cutSceneState);
    EXPECT_EQ(Prefs::getInt("firstime_cutscene"), 56);
    // The first opening also creates these two unlock keys, so later readers find them present.
    EXPECT_TRUE(Prefs::hasKey("UnlockedLevels_multi_levels"));
    EXPECT_TRUE(Prefs::hasKey("UnlockedLevels_point"));
    open();
    EXPECT_TRUE(LevelSelection::cutSceneState);
    EXPECT_EQ(Prefs::getInt("firstime_cutscene"), 56);
}

TEST_F(LevelPanelTest, TheChosenLevelIsHighlightedAndTheOldOneLosesItsLook) {
    Prefs::setInt("mode_is", 0);
    Prefs::setInt("CurrentLevel", 1);
    open();
    // Switched on by hand so that its going off after the press can be seen. The sprite likewise
    // changes from Glow to the panel's default, Plain.
    button(1).getComponent<Animator>()->setEnabled(true);
    sel->SelectLevel(5);
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(button(1).getComponent<Image>()->sprite, "Plain");
    // On-page number 5 of the first page is index 4.
    EXPECT_TRUE(highlighted(4));
}

TEST_F(LevelPanelTest, ALevelKeyPastTheButtonsHighlightsNothing) {
    for (int stored : {500, -2}) {
        SCOPED_TRACE(stored);
        Prefs::setInt("mode_is", 2);
        // The highlight goes by CurrentLevel even in mode 2, where the press writes the truck key
        // instead. Neither 500 nor -2 is a button, so nothing lights up although level 0 is
        // stored.
        Prefs::setInt("CurrentLevel", stored);
        open();
        sel->SelectLevel(1);
        for (size_t i = 0; i < sel->LevelButtons.size(); ++i) EXPECT_FALSE(highlighted(static_cast<int>(i)));
        EXPECT_EQ(Prefs::getInt("selected_truck_level_is"), 0);
    }
    Prefs::setInt("mode_is", 0);
    open(1);
    sel->current_half_acivated = 4;  // a page past the last one
    sel->SelectLevel(8);
    // 4 * 8 + 8 - 1 = 39 is stored as computed, while the single page has only 8 buttons, so the
    // highlight must check its range before indexing.
    EXPECT_EQ(Prefs::getInt("CurrentLevel"), 39);
    for (size_t i = 0; i < sel->LevelButtons.size(); ++i) EXPECT_FALSE(highlighted(static_cast<int>(i)));
}

TEST_F(LevelPanelTest, TheGameLoadsAfterNineSecondsOfRealTimeOnce) {
    open();
    sel->SelectLevel(1);
    EXPECT_TRUE(active(sel->LoadingDailog));
    sel->SelectLevel(2);  // a second press while waiting changes the level but starts no second wait
    // At 60 frames a second the wait is 540 frames: 530 are not enough, and the 20 that follow
    // pass the mark.
    frames(60 * 9 - 10);
    EXPECT_EQ(scene().name(), "LevelSelection0");
    frames(20);
    EXPECT_EQ(scene().name(), "GamePlay");
}

TEST_F(LevelPanelTest, TheWaitRunsWhileTheGameIsPausedAndBackLeadsToTheFrontEnd) {
    open();
    // Scaled time stands still from here on, so only a wait measured in real time can end. The way
    // back uses the same nine seconds.
    engine.time().setTimeScale(0.0f);
    sel->BackToMenu();
    frames(60 * 9 + 5);
    EXPECT_EQ(scene().name(), "CarRobotSelection");
    engine.time().setTimeScale(1.0f);
}

TEST_F(LevelPanelTest, ASceneNotInTheBuildKeepsThePlayerHere) {
    load([](Scene& s) {
        // A bare panel without buttons, labels or a loading card, so starting and loading must
        // cope with unset references as well.
        s.createObject("LevelSelection").addComponent<LevelSelection>();
    }, "Lonely");
    frames(1);
    auto* lonely = scene().find("LevelSelection")->getComponent<LevelSelection>();
    lonely->Loading("NoSuchScene");
    // Goes past the nine seconds, so the load has been tried and refused by the time the scene is
    // checked.
    frames(60 * 10);
    EXPECT_EQ(scene().name(), "Lonely");
    EXPECT_TRUE(Log::contains("\"NoSuchScene\" is not in this build"));
}

TEST_F(LevelPanelTest, TheOpenerShowsTheCanvasOfTheMode) {
    // Only mode 1 gets the multiplayer canvas; 0, 2 and 3 share the first, and an unknown mode
    // such as 9 shows neither.
    const std::pair<int, std::vector<bool>> cases[] = {
        {0, {true, false}}, {1, {false, true}}, {2, {true, false}}, {3, {true, false}}, {9, {false, false}}};
    for (const auto& [mode, shown] : cases) {
        SCOPED_TRACE(mode);
        Prefs::setInt("mode_is", mode);
        open();
        EXPECT_EQ((std::vector<bool>{active(opener->canvas[0]), active(opener->canvas[1])}), shown);
        // The opener switches itself off once it has chosen.
        EXPECT_FALSE(opener->enabled());
    }
}

TEST_F(LevelPanelTest, RewardedCoinsShowAtOnce) {
    PlayerPrefsManager::SetPlayerCoins(40.0f);
    open();
    EXPECT_EQ(sel->coinstext->text, "40");
    sel->AdCoins();
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 340.0f);
    // No frame passes between the payment and this check, so AdCoins has to refresh the label
    // itself: 40 + 300 = 340.
    EXPECT_EQ(sel->coinstext->text, "340");
}

}  // namespace
