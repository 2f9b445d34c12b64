/*
 * Calls the operations of MainMenu on the fixture's front end, steps frames and reads the outcome
 * from panels, music, the active scene, the device and the log. Preferences or flags that the menu
 * reads at its start are set before build(), which runs that start. Delays are checked from both
 * sides, with one look shortly before the expected moment and one shortly after.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/main_menu_links.h"
#include "menu_fixture.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MainMenuTest : public mdtest::MenuTest {};

TEST_F(MainMenuTest, AnEmptyStoreGetsTheStartingRobotAndGunsAtStart) {
    // Has to come before build(), since the start is what fills in the missing defaults.
    Prefs::deleteAll();
    build();
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(0));
    EXPECT_TRUE(PlayerPrefsManager::GetRobotGunStatus(0));
    EXPECT_TRUE(PlayerPrefsManager::GetCarGunStatus(0));
    // Shows that the start grants the first robot rather than all of them.
    EXPECT_FALSE(PlayerPrefsManager::GetRobotStatus(1));
    EXPECT_TRUE(engine.analytics().contains("MainMenu"));
    EXPECT_TRUE(engine.device().keepScreenAwake());
    EXPECT_EQ(MainMenu::instance.get(), &menu());
}

TEST_F(MainMenuTest, ReturningFromTheModeExitOpensTheModePanelOnceWithTheSelectionMusic) {
    struct Case {
        bool flag;
        bool modePanel;
        const char* music;
    };
    // The front end is built once per case within the same test, so the second case also shows
    // that a later visit opens the main panel again.
    for (const Case c : {Case{true, true, "selection"}, Case{false, false, "music"}}) {
        SCOPED_TRACE(c.flag);
        MainMenu::mode_selection_on = c.flag;
        build();
        EXPECT_EQ(active("mode_selection"), c.modePanel);
        EXPECT_EQ(active("MainPanel"), !c.modePanel);
        // Matters for the first case, where the flag was true: the start has to clear it, or the
        // next visit would open the mode panel again.
        EXPECT_FALSE(MainMenu::mode_selection_on);
        EXPECT_EQ(menu().mainMenuBGM->clip, c.music);
        EXPECT_TRUE(menu().mainMenuBGM->loop);
    }
}

TEST_F(MainMenuTest, TheFlagIsReachedByItsRegisteredName) {
    const FieldInfo* flag = Registry::global().find("MainMenu")->field("mode_selection_on");
    ASSERT_NE(flag, nullptr);
    ASSERT_TRUE(flag->isStatic);
    // A static field belongs to no object, hence the null instance. No scene is built, and the
    // fixture's destructor resets the flag.
    flag->set(nullptr, 0, Value(true));
    EXPECT_TRUE(MainMenu::mode_selection_on);
}

TEST_F(MainMenuTest, PanelSwitchesWaitBehindTheLoadingCard) {
    build();
    struct Case {
        const char* op;
        const char* shown;  // what the switch shows once the card goes
    };
    const Case cases[] = {
        {"newCraSelection", "RobotPanel"},
        {"newRobotGunSelection", "RobotGunPanel"},
        {"BackToRobotSelection", "RobotPanel"},
        {"BackToGunSelection", "RobotGunPanel"},
        {"backToMainMenu", "MainPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Hides all three candidates first, so a panel seen later was shown by this switch and not
        // left over from the previous row.
        for (const char* p : {"RobotPanel", "RobotGunPanel", "MainPanel"}) find(p)->setActive(false);
        ASSERT_TRUE(menu().call(c.op));
        EXPECT_TRUE(active("SwitchLoading"));
        // At 60 frames a second this is 294 frames, and the 0.2 below adds 12, which brackets a
        // five second delay between 4.9 and 5.1.
        seconds(4.9);
        EXPECT_FALSE(active(c.shown));
        seconds(0.2);
        EXPECT_FALSE(active("SwitchLoading"));
        EXPECT_TRUE(active(c.shown));
    }
    // The robot screen also opens the car gun panel and leaves the main panel.
    menu().ReturnToMainMenu();
    // From here the switch is followed both ways: into the robot screen, with its extra panel and
    // the selection music, and back, which must undo both.
    menu().newCraSelection();
    seconds(5.1);
    EXPECT_TRUE(active("CarGunPanel"));
    EXPECT_FALSE(active("MainPanel"));
    EXPECT_EQ(menu().mainMenuBGM->clip, "selection");
    menu().backToMainMenu();
    seconds(5.1);
    EXPECT_FALSE(active("RobotPanel"));
    EXPECT_FALSE(active("CarGunPanel"));
    EXPECT_TRUE(active("MenuTitle"));
    EXPECT_EQ(menu().mainMenuBGM->clip, "music");
}

TEST_F(MainMenuTest, ButtonAnimationsComeOnOneAfterAnother) {
    build();
    auto on = [&](size_t i) { return menu().animators[i]->enabled(); };
    // The looks fall at about 3.9, 4.1, 6.1 and 7.1 seconds after build(). Animator 2 comes on
    // between the first two, 3 before the third and 0 before the last.
    seconds(3.9);
    EXPECT_FALSE(on(2));
    seconds(0.2);
    EXPECT_TRUE(on(2));
    EXPECT_FALSE(on(3));
    seconds(2.0);
    EXPECT_TRUE(on(3));
    EXPECT_FALSE(on(0));
    seconds(1.0);
    EXPECT_TRUE(on(0));
    EXPECT_FALSE(on(1));  // no delayed call names it
}

TEST_F(MainMenuTest, PlayWaitsNineRealSecondsEvenWhilePaused) {
    build();
    menu().PlayButton();
    // With a time scale of zero, scaled time stands still, so the scene change below can come
    // about only if the wait counts real time.
    engine.time().setTimeScale(0.0f);
    seconds(8.9);
    EXPECT_EQ(engine.activeSceneName(), "CarRobotSelection");
    seconds(0.2);
    EXPECT_EQ(engine.activeSceneName(), "LevelSelection");
}

TEST_F(MainMenuTest, ASceneNotInTheBuildIsLoggedAndTheMenuStays) {
    build();
    menu().DerbyMode();
    // No frame has run since the call, so the message must be logged at once and not after the
    // wait.
    EXPECT_TRUE(Log::contains("\"DerbyGamePlay\" is not in this build"));
    // Longer than the nine second wait of a working scene change, so a change that was merely
    // delayed would show up here. The next call proves that the menu still works after the
    // refusal.
    seconds(9.5);
    EXPECT_EQ(engine.activeSceneName(), "CarRobotSelection");
    menu().OpenWorldMode();
    seconds(9.1);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
}

TEST_F(MainMenuTest, TheDelayedAdvertWaitsForTheFirstLevel) {
    build();
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        Prefs::setInt("TheFirstAdSkip", skip);
        // The counter runs on across cases, so the difference is compared: none while the
        // preference is 0, two for the pair of calls once it is 1.
        const int before = kits::AdService::get()->interstitialsShown;
        menu().ad();
        menu().BackBtnAd();
        EXPECT_EQ(kits::AdService::get()->interstitialsShown - before, skip ? 2 : 0);
    }
}

TEST_F(MainMenuTest, ExitDialogCancelsOrQuits) {
    build();
    menu().OnExitBtn();
    EXPECT_TRUE(active("ExitPanel"));
    menu().OnCancel();
    EXPECT_FALSE(active("ExitPanel"));
    // Checked before the dialog is opened again, so cancelling alone must not ask for a quit.
    EXPECT_FALSE(engine.device().quitRequested());
    menu().OnExitBtn();
    menu().OnYes();
    EXPECT_TRUE(engine.device().quitRequested());
}

TEST_F(MainMenuTest, StoreLinksOpenOnlyHttpsAddressesFromSettings) {
    build();
    struct Case {
        const char* stored;
        bool opens;
    };
    // The refused rows each break one rule: a scheme other than https, nothing after the scheme,
    // or a space within the address.
    const Case cases[] = {
        {"https://games.example.org/maker", true},
        {"http://games.example.org/maker", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://games.example.org/a b", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::setString("developer_page_link", c.stored);
        // Opened addresses pile up over the rows, so the count is compared with the one taken
        // here, while the log is emptied to count refusals from zero.
        const size_t opened = engine.device().openedUrls().size();
        Log::clearRecent();
        menu().MoreGamesButton();
        EXPECT_EQ(engine.device().openedUrls().size() - opened, c.opens ? 1u : 0u);
        int refusals = 0;
        // The comparison adds 1 for a matching line and 0 for any other, so exactly one refusal is
        // expected for each refused address.
        for (const std::string& line : Log::recent()) refusals += line.find("store link refused") != std::string::npos;
        EXPECT_EQ(refusals, c.opens ? 0 : 1);
    }
    // With no preference the data file's address is used, and it is one that opens.
    Prefs::deleteKey("store_page_link");
    const std::string fromFile = frontend::storeLink(frontend::StoreLink::StorePage);
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(fromFile.rfind("https://", 0), 0u);
    menu().RateUsButton();
    EXPECT_EQ(engine.device().openedUrls().back(), fromFile);
}

TEST_F(MainMenuTest, ShareHandsOverTheStoreLinkAloneAndShowsANoteForAWhile) {
    build();
    Prefs::setString("store_page_link", "https://games.example.org/this-game");
    menu().ShareItBtn();
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(engine.device().sharedTexts().size(), 1u);
    EXPECT_EQ(engine.device().sharedTexts()[0], "https://games.example.org/this-game");
    EXPECT_TRUE(engine.analytics().contains("Share Button Pressed"));
    EXPECT_TRUE(active("ShareNote"));
    // The extra 0.1 seconds, six frames, carries the test past the moment the note is due to go.
    seconds(MainMenu::kShareNoteSeconds + 0.1);
    EXPECT_FALSE(active("ShareNote"));
}

}  // namespace
