/*
 * Drives the match flow from outside, through its public calls, saved keys and the frame clock,
 * and checks panels, payments, unlocks, analytics, sound and time scale. A typical test sets the
 * keys, calls `start()`, reports an outcome with `GameOverUI`, runs frames past the delays and
 * reads the result. Waits are chosen to fall just before or after a step of the flow, so changing
 * a delay there means changing numbers here. Tests that loop over cases call `start()` again for a
 * fresh scene but share keys and level data, hence the resets inside the loops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/vehicle_audio_off.h"
#include "match_fixture.h"
#include "progress/player_prefs_manager.h"

using namespace platform;
using mdtest::MatchTest;

namespace {

// ---- the coin tally -----------------------------------------------------------------------------------

struct TallyCase {
    // A reward of 0 goes with 0 frames: the tally is then done as soon as it is asked for.
    int reward;
    int frames;      // frames until the reward shows
    std::string first;  // the figure after one frame
};

class TallyTest : public MatchTest, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(TallyTest, EndsOnTheRewardWithTheButtonsShown) {
    const TallyCase c = GetParam();
    start();
    ui->AddTotalCoins(c.reward);
    if (c.frames > 0) {
        frames(1);
        EXPECT_EQ(coinText(), c.first);
        // One frame has run and one follows, so this stops a frame short of the end: for 500 it is
        // 1 + 98 + 1 = 100.
        frames(c.frames - 2);
        EXPECT_FALSE(ui->tallyDone()) << "one frame early";
        EXPECT_FALSE(shown(ui->levelendbuttons[1]));
        frames(1);
    }
    EXPECT_TRUE(ui->tallyDone());
    EXPECT_EQ(coinText(), std::to_string(c.reward));
    for (const auto& b : ui->levelendbuttons) EXPECT_TRUE(b->activeSelf()) << b->name();
}

// The numbers fit a step of reward / 100 in whole numbers, but at least 1: 500 climbs by 5 in 100
// frames, while 50 and 199 climb by 1 and need as many frames as coins.
INSTANTIATE_TEST_SUITE_P(Rewards, TallyTest,
                         ::testing::Values(TallyCase{0, 0, ""}, TallyCase{50, 50, "1"}, TallyCase{500, 100, "5"},
                                           TallyCase{199, 199, "1"}));

TEST_F(MatchTest, TheCoinBurstEndsWithTheBalanceAndHidesItsImages) {
    start([](Scene& s) { s.createObject("Balance").addComponent<Text>(); });
    // The fixture leaves this text unset, so the test supplies one of its own before starting the
    // burst.
    ui->gemsText = Ref<Text>(scene().find("Balance")->getComponent<Text>());
    PlayerPrefsManager::SetPlayerCoins(1500.0f);
    ui->AddGems();
    frames(1);
    EXPECT_TRUE(ui->gemsAnim[0]->activeSelf());
    seconds(1.3);
    EXPECT_EQ(ui->gemsText->text, "1500");
    for (const auto& g : ui->gemsAnim) EXPECT_FALSE(g->activeSelf());
}

// ---- unlocking ----------------------------------------------------------------------------------------

struct UnlockCase {
    const char* name;
    const char* flagKey;  // a career variant flag, or null
    const char* unlockKey;
    // Level numbers count from 0, so with a count of 10 the last level is 9.
    int current;
    int unlocked;
    int count;  // levels in the set, 0 unknown
    int expected;
};

TEST_F(MatchTest, WinningTheNewestLevelUnlocksTheNextAndAnOlderOneNothing) {
    start();
    const std::vector<UnlockCase> cases = {
        {"newest career", nullptr, "UnlockedLevels", 4, 4, 10, 5},
        {"older career", nullptr, "UnlockedLevels", 2, 4, 10, 4},
        {"the last level", nullptr, "UnlockedLevels", 9, 9, 10, 9},
        {"count unknown", nullptr, "UnlockedLevels", 3, 3, 0, 4},
        {"zombie", "ZombieMode", "UnlockedLevels_Zombie", 1, 1, 5, 2},
        {"titan", "TitanMode", "UnlockedLevels_Titan", 0, 0, 5, 1},
        {"titan older", "TitanMode", "UnlockedLevels_Titan", 0, 3, 5, 3},
    };
    // Saved keys outlive a case, so both variant flags are cleared before the one under test is
    // set.
    for (const UnlockCase& c : cases) {
        Prefs::setInt("ZombieMode", 0);
        Prefs::setInt("TitanMode", 0);
        if (c.flagKey) Prefs::setInt(c.flagKey, 1);
        // Has to come before the write to `c.unlockKey`: in the career cases that is the same key,
        // and the later write must win.
        Prefs::setInt("UnlockedLevels", 0);
        Prefs::setInt("CurrentLevel", c.current);
        Prefs::setInt(c.unlockKey, c.unlocked);
        // All three sets get the same count, so a case need not say which set its flag selects.
        level.counts = {{LevelList::Career, c.count}, {LevelList::Zombie, c.count}, {LevelList::Titan, c.count}};
        // Level 4 played with 4 unlocked gives 5. Level 2 with 4 unlocked changes nothing, and
        // neither does level 9 of 10, as there is no level 10 to open.
        ui->UnlockLevel();
        EXPECT_EQ(Prefs::getInt(c.unlockKey), c.expected) << c.name;
        if (c.flagKey) { EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 0) << c.name << ": the career key stays"; }
    }
}

TEST_F(MatchTest, TruckAndPointLevelsUnlockOnlyFromTheirNewestLevel) {
    start();
    level.counts = {{LevelList::Truck, 8}, {LevelList::Point, 8}};
    Prefs::setInt("selected_truck_level_is", 2);
    Prefs::setInt("UnlockedLevels_truck", 2);
    ui->UnlockLevel_truck();
    EXPECT_EQ(Prefs::getInt("UnlockedLevels_truck"), 3);
    // The selected level is still 2 while the unlocked one is now 3, so a repeated call must not
    // raise it again.
    ui->UnlockLevel_truck();
    EXPECT_EQ(Prefs::getInt("UnlockedLevels_truck"), 3) << "level 2 is no longer the newest";
    Prefs::setInt("selected_point_level_is", 0);
    Prefs::setInt("UnlockedLevels_point", 5);
    ui->UnlockLevelPoint();
    EXPECT_EQ(Prefs::getInt("UnlockedLevels_point"), 5);
}

// ---- a whole win --------------------------------------------------------------------------------------

TEST_F(MatchTest, AWinPaysUnlocksReportsAndEndsPaused) {
    start();
    Prefs::setInt("CurrentLevel", 4);
    Prefs::setInt("UnlockedLevels", 4);
    // The level's own number feeds the analytics text, while `CurrentLevel` above feeds the
    // unlock, so both are set to 4.
    level.numbers["levelNo"] = 4;
    level.counts[LevelList::Career] = 10;
    PlayerPrefsManager::SetPlayerCoins(100.0f);
    level.reward = 300;
    winAndWait();
    EXPECT_TRUE(shown(ui->WinDialouge));
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 400.0f);
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 5);
    // The text puts a 1 directly behind the level number: level 4 reads as 41, not as 5.
    EXPECT_TRUE(engine.analytics().contains("Career Mode Level 41 win"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(level.calls, std::vector<std::string>{"play_victory_sounds"});
    // The tally goes on although the time scale is 0. A reward of 300 rises by 3 a frame, so 100
    // frames, under two seconds, are enough.
    seconds(3);
    EXPECT_TRUE(shown(ui->Next));
    // A source counts as silent when it is inactive, disabled or muted; the test does not care
    // which.
    EXPECT_FALSE(engineSound->isActiveAndEnabled() && !engineSound->mute) << "the run's sound stays off";

    // The shown figure doubles from 300 to 600, but the balance gains only the second 300: 400
    // becomes 700.
    ui->double_coins();
    EXPECT_EQ(coinText(), "600");
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 700.0f);
    ui->double_coins();
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 700.0f) << "doubling pays once";
}

TEST_F(MatchTest, TheNinetyNineRuleKeepsNextHiddenAfterTheTally) {
    // Career is checked through the level being played, the two variants through their unlocked
    // level.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"CurrentLevel", nullptr}, {"UnlockedLevels_Zombie", "ZombieMode"}, {"UnlockedLevels_Titan", "TitanMode"}};
    for (const auto& [key, variant] : cases) {
        Prefs::setInt("ZombieMode", 0);
        Prefs::setInt("TitanMode", 0);
        if (variant) Prefs::setInt(variant, 1);
        Prefs::setInt(key, 99);
        start();
        // With nothing to count, the tally is already done when `winAndWait()` returns, so `Next`
        // is judged after the buttons have appeared.
        level.reward = 0;
        winAndWait();
        EXPECT_TRUE(ui->tallyDone()) << key;
        EXPECT_FALSE(ui->Next->activeSelf()) << key;
        EXPECT_TRUE(ui->levelendbuttons[1]->activeSelf()) << key;
        // Otherwise the 99 would still be stored when the next case runs.
        Prefs::setInt(key, 0);
    }
}

TEST_F(MatchTest, TheLastLevelOffersNoNextLevel) {
    start();
    // Level 2 of 3 is the last one, since numbering starts at 0.
    Prefs::setInt("CurrentLevel", 2);
    level.counts[LevelList::Career] = 3;
    // Ten coins take ten frames, short enough for the tally to end within `winAndWait()`.
    level.reward = 10;
    winAndWait();
    EXPECT_TRUE(ui->tallyDone());
    EXPECT_FALSE(ui->Next->activeSelf());
}

// ---- analytics texts ----------------------------------------------------------------------------------

struct TextCase {
    // The value stored under `mode_is`: 0 for career and its variants, 1 multiplayer, 2 truck, 3
    // point.
    int mode;
    int titan, zombie;
    const char* win;
    const char* lose;
};

TEST_F(MatchTest, WinAndLoseTextsFollowTheModeAndVariant) {
    // With both variant flags set, Titan comes before Zombie. The texts are compared exactly,
    // including the capital in the variants' "Win" and the small letter in the other modes.
    const std::vector<TextCase> cases = {
        {0, 0, 0, "Career Mode Level 31 win", "Career Mode Level 31 lose"},
        {0, 1, 0, "Titan Mode Level 31 Win", "Titan Mode Level 31 lose"},
        {0, 0, 1, "Zombie Mode Level 31 Win", "Zombie Mode Level 31 lose"},
        {0, 1, 1, "Titan Mode Level 31 Win", "Titan Mode Level 31 lose"},
        {1, 0, 0, "Multiplayer Mode Level 71 win", "Multiplayer Mode Level 71 lose"},
        {3, 0, 0, "Point Mode Level 51 win", "Point Mode Level 51 lose"},
    };
    for (const TextCase& c : cases) {
        Prefs::setInt("mode_is", c.mode);
        Prefs::setInt("TitanMode", c.titan);
        Prefs::setInt("ZombieMode", c.zombie);
        start();
        // Each list has a different number (3, 7, 5), so a text built from the wrong list would
        // fail.
        level.numbers = {{"levelNo", 3}, {"mulitpler_selected_level_is", 7}, {"levelNo_point", 5}};
        // Drops events from earlier cases, so that index 0 is this win and index 1 this loss.
        engine.analytics().clear();
        winAndWait();
        // The flow accepts an outcome only while this is true, and the win has used it up. Setting
        // it again lets the same scene report a loss too.
        ui->gameOverOnce = true;
        ui->GameOverUI(false, 0.0f);
        frames(2);
        ui->failthelevel();
        // Stops the test here if an event is missing, as the next lines index into the list.
        ASSERT_EQ(engine.analytics().events().size(), 2u) << c.win;
        EXPECT_EQ(engine.analytics().events()[0].text, c.win);
        EXPECT_EQ(engine.analytics().events()[1].text, c.lose);
    }
}

TEST_F(MatchTest, TruckLevelsReportNothing) {
    Prefs::setInt("mode_is", 2);
    start();
    winAndWait();
    EXPECT_TRUE(engine.analytics().events().empty());
}

// ---- pause --------------------------------------------------------------------------------------------

// Pause and the end of a run switch off the vehicles' sound objects through
// the registry on the object tagged for it; Resume and a revive switch them
// back on.
TEST_F(MatchTest, PauseAndTheEndOfARunSwitchTheVehicleSoundsThroughTheirRegistry) {
    // Filled in by the builder through a reference capture, which is fine because `start()` has
    // run it before the pointer is used.
    Object* hum = nullptr;
    start([&](Scene& s) {
        Object& holder = s.createObject("VehicleSounds");
        holder.setTag("vehicle_audio_off");
        auto& registry = holder.addComponent<vehicle_audio_off>();
        hum = &s.createObject("CarHum");
        registry.get_all_audiosources(Ref<Object>(hum));
    });
    ui->Pause();
    EXPECT_FALSE(hum->activeSelf());
    ui->Resume();
    EXPECT_TRUE(hum->activeSelf());
    ui->GameOverUI(false, 0.0f);
    EXPECT_FALSE(hum->activeSelf());
    // Even with a delay of 0 the panel is not expected at once; the tests allow two frames.
    frames(2);
    ASSERT_TRUE(shown(ui->RevivePanel));
    ui->ReviveThePlayer();
    EXPECT_TRUE(hum->activeSelf());
}

TEST_F(MatchTest, PauseMutesAndResumeBringsBackEverySource) {
    start();
    ui->Pause();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(shown(ui->PauseDialouge));
    // The second mute inside Pause found nothing new; the list still holds both.
    std::vector<AudioSource*> listed;
    // The list holds references, so it is turned into plain pointers that `std::find` can compare
    // with the fixture's.
    for (const auto& s : ui->sources) listed.push_back(s.get());
    EXPECT_NE(std::find(listed.begin(), listed.end(), engineSound), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), ignoredSound), listed.end());
    EXPECT_TRUE(engineSound->mute);
    // A pause both mutes and disables a source, so Resume has two states to restore.
    EXPECT_FALSE(engineSound->enabled());
    EXPECT_FALSE(ignoredSound->mute) << "tagged Ignore";
    EXPECT_FALSE(level.objects["heliCanvas"]->activeSelf());

    ui->Resume();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(shown(ui->PauseDialouge));
    EXPECT_FALSE(engineSound->mute);
    EXPECT_TRUE(engineSound->enabled());
    EXPECT_TRUE(ui->sources.empty());
    EXPECT_TRUE(level.objects["heliCanvas"]->activeSelf()) << "shown before the pause";
    EXPECT_FALSE(level.objects["bikeCanvas"]->activeSelf()) << "hidden before the pause";

    // A second pause and resume in a row work the same.
    ui->Pause();
    // Pausing twice must not store the silenced state as the one to go back to; if it did, the
    // single Resume below would leave the sound off.
    ui->Pause();
    ui->Resume();
    EXPECT_FALSE(engineSound->mute);
    EXPECT_TRUE(engineSound->enabled());
}

TEST_F(MatchTest, PauseAndResumeDoNothingBehindAnEndPanel) {
    start();
    ui->GameOverUI(false, 0.0f);
    frames(2);
    ASSERT_TRUE(shown(ui->RevivePanel));
    // Resume comes first because it is the riskier call here: it would set the time scale to 1
    // behind the revive panel. The second one checks that the ignored Pause left nothing to
    // resume.
    ui->Resume();
    ui->Pause();
    ui->Resume();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(shown(ui->PauseDialouge));
}

// ---- outcomes -----------------------------------------------------------------------------------------

TEST_F(MatchTest, TheFirstOutcomeReportedWins) {
    start();
    ui->GameOverUI(true, 3.0f);
    seconds(0.5);
    // Due at 2.5 seconds, ahead of the win at 3.0, and the next call is due at once. Neither may
    // count: the order of the reports decides, not which delay ends first.
    ui->GameOverUI(false, 2.0f);
    ui->GameOverUI(false, 0.0f);
    // Brings the total to 3.1 seconds, past the time when either death would have opened the
    // revive panel.
    seconds(2.6);
    EXPECT_FALSE(shown(ui->RevivePanel));
    seconds(16);
    EXPECT_TRUE(shown(ui->WinDialouge));
    EXPECT_FALSE(shown(ui->LoseDialouge));
    EXPECT_EQ(std::count(level.calls.begin(), level.calls.end(), "play_victory_sounds"), 1);
}

TEST_F(MatchTest, ADeathFirstIgnoresALaterWin) {
    start();
    ui->GameOverUI(false, 2.0f);
    seconds(1);
    ui->GameOverUI(true, 3.0f);
    seconds(1.2);
    EXPECT_TRUE(shown(ui->RevivePanel));
    seconds(5);
    EXPECT_FALSE(shown(ui->WinDialouge));
}

TEST_F(MatchTest, DyingInTheOpenWorldShowsTheWinPanelAndPaysNothing) {
    Prefs::setInt("NewOpenWorld", 1);
    start();
    // Lends the visible canvas to the HUD list, which otherwise holds only nulls and would give
    // the test nothing to watch.
    level.objects["robotPlayerCanvas"] = level.objects["heliCanvas"];
    ui->GameOverUI(false, 2.0f);
    // Just past the 2 second delay the HUD is gone but the win panel is not up yet; it has
    // appeared by 5.1 seconds.
    seconds(2.1);
    EXPECT_FALSE(shown(ui->RevivePanel));
    EXPECT_FALSE(level.objects["robotPlayerCanvas"]->activeSelf()) << "the HUD goes first";
    EXPECT_FALSE(shown(ui->WinDialouge));
    seconds(3.0);
    EXPECT_TRUE(shown(ui->WinDialouge));
    EXPECT_TRUE(engine.analytics().contains("open world Mode GamePlay Started win"));
    // The coin key was cleared before the test, so 0 means that nothing was paid.
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 0.0f);
    EXPECT_EQ(timeScale(), 0.0f);
}

// ---- revive -------------------------------------------------------------------------------------------

TEST_F(MatchTest, TheCountdownShowsFiveThenCountsDownAndLoses) {
    start();
    ui->GameOverUI(false, 0.0f);
    frames(2);
    ASSERT_TRUE(shown(ui->RevivePanel));
    // The countdown loses 1.2 units a second: 5.2 are left after 4 seconds, 4.6 after 4.5 and 4.0
    // after 5.
    seconds(4.0);  // 5 / 1.2 = 4.17 s above five
    EXPECT_EQ(countdown->countDown->text, "5");
    seconds(0.5);
    EXPECT_EQ(countdown->countDown->text, "5") << "4.5 units left rounds to 5";
    seconds(0.5);
    EXPECT_EQ(countdown->countDown->text, "4");
    EXPECT_NEAR(countdown->TimeLeft, 10.0f - 1.2f * 5.0f, 0.05f);
    EXPECT_NEAR(countdown->TimeRatio, countdown->TimeLeft / 10.0f, 1e-4f);
    // At 8 seconds 0.4 units are left, so the panel still stands. The 10 units run out at about
    // 8.33 seconds, before the next check at 8.5.
    seconds(3.0);
    EXPECT_TRUE(shown(ui->RevivePanel));
    seconds(0.5);
    EXPECT_FALSE(shown(ui->RevivePanel));
    EXPECT_TRUE(shown(ui->LoseDialouge));
    // Tries both ways into a revive, the video's callback and the direct call, once the loss is
    // settled.
    countdown->OnSuccessVideoShown();
    ui->ReviveThePlayer();
    EXPECT_EQ(timeScale(), 0.0f) << "a video ending after the countdown revives no one";
    EXPECT_EQ(level.revives, 0);
    EXPECT_FALSE(ui->gameOverOnce);
}

TEST_F(MatchTest, TheCountdownStandsStillWhileTheVideoPlaysAndTheVideoRevives) {
    start();
    ui->GameOverUI(false, 2.0f);
    seconds(2.1);
    ASSERT_TRUE(shown(ui->RevivePanel));
    kits::AdService::get()->rewardedDuration = 12.0f;  // longer than the whole countdown
    countdown->ShowReviveVideo();
    ASSERT_TRUE(countdown->videoShowing());
    // Compared exactly below, because a countdown that is held must not lose even one frame's
    // worth.
    const float left = countdown->TimeLeft;
    seconds(10);
    EXPECT_EQ(countdown->TimeLeft, left);
    EXPECT_FALSE(shown(ui->LoseDialouge));
    // Now 12.5 seconds into a 12 second video: it has ended and the revive has run.
    seconds(2.5);
    EXPECT_FALSE(shown(ui->RevivePanel));
    EXPECT_FALSE(shown(ui->LoseDialouge));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(ui->gameOverOnce);
    EXPECT_TRUE(level.objects["activePlayer"]->activeSelf());
    EXPECT_FALSE(engineSound->mute);
    EXPECT_TRUE(engineSound->enabled());
    EXPECT_EQ(level.clockRestarts, 1);
    EXPECT_EQ(level.revives, 1) << "the manager's health comes back too";
    EXPECT_TRUE(engine.analytics().events().empty()) << "no lose event";

    // A second death gets a second offer, with a fresh countdown.
    ui->GameOverUI(false, 2.0f);
    // The panel opens after 2.0 seconds, leaving 0.1 seconds of countdown, about 0.12 units,
    // inside the tolerance of 0.2.
    seconds(2.1);
    EXPECT_TRUE(shown(ui->RevivePanel));
    EXPECT_NEAR(countdown->TimeLeft, 10.0f, 0.2f) << "counted down for about 0.1 s only";
}

TEST_F(MatchTest, ASkippedVideoLetsTheCountdownGoOn) {
    start();
    ui->GameOverUI(false, 0.0f);
    frames(2);
    countdown->ShowReviveVideo();
    seconds(1);
    kits::AdService::instance->skipRewarded();
    EXPECT_FALSE(countdown->videoShowing());
    // More than the 8.33 seconds a full countdown takes, so it must run out wherever the video
    // stopped it.
    seconds(9);
    EXPECT_TRUE(shown(ui->LoseDialouge));
}

// ---- leaving ------------------------------------------------------------------------------------------

TEST_F(MatchTest, NextLevelRaisesTheKeyUpToTheLastLevel) {
    struct Case {
        int mode;
        const char* key;
        LevelList set;
        int from, count, expected;
    };
    // The key rises by one but stays within 0 and the last level: 2 of 3 stays 2, and -4 becomes
    // 0. Multiplayer leaves `CurrentLevel` alone, so its 1 stays.
    const std::vector<Case> cases = {
        {0, "CurrentLevel", LevelList::Career, 0, 3, 1},
        {0, "CurrentLevel", LevelList::Career, 2, 3, 2},
        {0, "CurrentLevel", LevelList::Career, -4, 3, 0},
        {2, "selected_truck_level_is", LevelList::Truck, 1, 5, 2},
        {3, "selected_point_level_is", LevelList::Point, 4, 5, 4},
        {1, "CurrentLevel", LevelList::Multiplayer, 1, 5, 1},
    };
    for (const Case& c : cases) {
        Prefs::setInt("mode_is", c.mode);
        Prefs::setInt(c.key, c.from);
        start();
        level.counts[c.set] = c.count;
        ui->NextLevel();
        EXPECT_EQ(Prefs::getInt(c.key), c.expected) << c.key << " from " << c.from;
        EXPECT_TRUE(shown(ui->LoadingDialouge));
        ui->NextLevel();
        EXPECT_EQ(Prefs::getInt(c.key), c.expected) << "a second press while loading";
        // One entry of each after two presses, which shows that the second did not run the exit
        // again.
        EXPECT_EQ(level.calls, (std::vector<std::string>{"stop_victory_sounds", "reset_level_no"}));
        // `level` outlives `start()`, so these calls would otherwise be counted in the next case.
        level.calls.clear();
    }
}

TEST_F(MatchTest, RestartReloadsTheSceneAfterTheLoadingWait) {
    start();
    ui->Pause();
    ui->Restart();
    // Time runs again at once, not only after the reload, even though the game was paused.
    EXPECT_EQ(timeScale(), 1.0f);
    seconds(8.9);
    UIManager* before = ui;
    EXPECT_EQ(UIManager::instance.get(), before);
    seconds(0.3);
    EXPECT_NE(UIManager::instance.get(), nullptr);
    EXPECT_FALSE(UIManager::instance->paused()) << "a fresh flow";
}

TEST_F(MatchTest, AMenuThatIsNotInTheBuildLogsOneLineAndTheGameGoesOn) {
    start();
    ui->Pause();
    UIManager& flow = *ui;
    const std::vector<std::function<void()>> exits = {[&flow] { flow.Menu(); }, [&flow] { flow.Menu_mode_selection(); },
                                                      [&flow] { flow.goto_level_selection(); }};
    for (const auto& leave : exits) {
        // Emptied before each exit, so the count below belongs to that exit alone.
        Log::clearRecent();
        leave();
        int lines = 0;
        for (const auto& l : Log::recent()) lines += l.find("is not in this build") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(shown(ui->LoadingDialouge));
        // A failed exit must leave the pause as it was, or the Resume at the end would have
        // nothing to undo.
        EXPECT_EQ(timeScale(), 0.0f) << "still paused";
    }
    // This exit works once, and a failed try must not use that up.
    EXPECT_FALSE(ui->clicked) << "the level-selection exit was never used";
    ui->Resume();
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(MatchTest, TheLevelSelectionExitWorksOnce) {
    // Registering the target scene is what sets this apart from the test above, where the same
    // exit fails.
    addScene("LevelSelection", [](Scene&) {});
    start();
    ui->goto_level_selection();
    EXPECT_TRUE(ui->clicked);
    EXPECT_TRUE(shown(ui->LoadingDialouge));
    seconds(9.2);
    EXPECT_EQ(engine.activeSceneName(), "LevelSelection");
}

}  // namespace
