/*
 * Drives the end of a match through the interface object supplied by the fixture: an outcome is
 * announced, time is run forward, and the panels, sounds and objects are checked at chosen
 * moments. Losses lead to the revive panel and from there back into play, while a win passes
 * through a celebration to its own panel. The remaining tests call the sound methods directly. The
 * scene must be started before the interface is used, and extra objects are added through the
 * callback given to start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/damage/damage_manager.h"
#include "match/vic_sounds.h"
#include "match_fixture.h"

using namespace platform;
using mdtest::MatchTest;

namespace {

// ---- an outcome that lands while the game is paused ----------------------------------------------------

struct PausedOutcome {
    const char* name;
    bool won;
    // Passed to GameOverUI. Each wait below has to cover it: the death row waits 2.1 s for a delay
    // of 2.0, and the win row adds its later stages to the 3.0 and comes to 17.7 s.
    float delay;
    double wait;  // seconds until the end panel is up
};

TEST_F(MatchTest, AnOutcomeDuringAPauseEndsThePauseAndReachesItsPanel) {
    const std::vector<PausedOutcome> cases = {
        {"death", false, 2.0f, 2.1},
        {"clock", false, 0.0f, 0.1},
        {"win", true, 3.0f, 3.0 + 1.5 + 6.0 + 1.0 + 5.0 + 1.0 + 0.2},
    };
    for (const PausedOutcome& c : cases) {
        start();
        ui->Pause();
        ui->GameOverUI(c.won, c.delay);
        // No frame has run since the outcome, so the pause dialogue has to close within the call
        // itself.
        EXPECT_FALSE(shown(ui->PauseDialouge)) << c.name;
        seconds(c.wait);
        EXPECT_TRUE(shown(c.won ? ui->WinDialouge : ui->RevivePanel)) << c.name << ": the lead-in ran";
        EXPECT_EQ(timeScale(), 0.0f) << c.name;
        // A win offers no revive, so the checks below are for the two losses.
        if (c.won) continue;
        // What the pause hid comes back with the revive.
        ui->ReviveThePlayer();
        EXPECT_EQ(timeScale(), 1.0f) << c.name;
        EXPECT_TRUE(level.objects["heliCanvas"]->activeSelf()) << c.name;
        EXPECT_FALSE(engineSound->mute) << c.name;
        EXPECT_TRUE(engineSound->enabled()) << c.name;
    }
}

// ---- the revive reaches the manager's health once ----------------------------------------------------

TEST_F(MatchTest, ARevivedPlayersReceiverRevivesTheManagerAndTheFlowDoesNotAgain) {
    struct Case {
        const char* name;
        bool receiver;
        int managerRevives;
    };
    const std::vector<Case> cases = {{"with a receiver", true, 0}, {"without one", false, 1}};
    for (const Case& c : cases) {
        // Clears what the previous case recorded, so the revive count starts afresh before the new
        // scene is built.
        level = {};
        start();
        DamageManager* receiver = nullptr;
        if (c.receiver) receiver = &level.objects["activePlayer"]->addComponent<DamageManager>();
        ui->GameOverUI(false, 0.0f);
        frames(2);
        ASSERT_TRUE(shown(ui->RevivePanel)) << c.name;
        if (receiver) {
            // Set once the panel is up, so the restored health and the cleared flag can come from
            // nothing but the revive.
            receiver->HP = 3.0f;
            receiver->is_dead = true;
        }
        ui->ReviveThePlayer();
        if (receiver) {
            EXPECT_EQ(receiver->HP, DamageManager::kRevivedHealth) << c.name;
            EXPECT_FALSE(receiver->is_dead) << c.name;
        }
        // With a receiver on the player the flow must leave this count at 0; without one it has to
        // make the single call itself.
        EXPECT_EQ(level.revives, c.managerRevives) << c.name;
    }
}


// ---- stopping every sound -----------------------------------------------------------------------------

TEST_F(MatchTest, StopAllAudiosSparesTheWinSoundAndResumeAllAudiosBringsEveryoneBack) {
    AudioSource* winSound = nullptr;
    AudioSource* listed = nullptr;
    start([&](Scene& s) {
        winSound = &s.createObject("win_aud").addComponent<AudioSource>();
        Object& parked = s.createObject("Parked");
        listed = &parked.addComponent<AudioSource>();
        parked.setActive(false);
    });
    // Both sources are listed, yet they must end differently: the parked one is muted and win_aud
    // is spared even though it is in the list.
    ui->stopAudios = {Ref<AudioSource>(listed), Ref<AudioSource>(winSound)};
    ui->StopAllAudios();
    EXPECT_FALSE(level.objects["activePlayer"]->activeSelf());
    EXPECT_TRUE(ignoredSound->mute) << "the Ignore tag spares a source from the pause only";
    EXPECT_TRUE(listed->mute) << "a listed source is muted even when inactive";
    EXPECT_FALSE(winSound->mute);
    ui->ResumeAllAudios();
    EXPECT_TRUE(level.objects["activePlayer"]->activeSelf());
    EXPECT_FALSE(ignoredSound->mute);
    EXPECT_FALSE(listed->mute);
}

// ---- the celebration -----------------------------------------------------------------------------------

TEST_F(MatchTest, TheCelebrationClearsTheFieldAndCheers) {
    vic_sounds* cheer = nullptr;
    std::vector<Ref<Object>> field;
    start([&](Scene& s) {
        for (const char* tag : {"CompanionAI", "Enemy"}) {
            field.emplace_back(&s.createObject(tag));
            field.back()->setTag(tag);
        }
        Object& o = s.createObject("Cheer");
        cheer = &o.addComponent<vic_sounds>();
        cheer->AudioSource = Ref<AudioSource>(&o.addComponent<AudioSource>());
        cheer->clips = {"win", "powerup"};
    });
    ui->GameOverUI(true, 3.0f);
    // Just past the 3.0 s delay: the player has gone but the enemy still stands. The next 1.5 s
    // bring the total to 4.6 s, by which time both field objects must be hidden.
    seconds(3.1);
    EXPECT_FALSE(level.objects["activePlayer"]->activeSelf()) << "StopAllAudios takes the player away";
    EXPECT_TRUE(field[1]->activeSelf()) << "the field clears only after the fade";
    seconds(1.5);
    for (const auto& o : field) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_FALSE(cheer->AudioSource->mute);
    // Either clip may be picked, so the test accepts both.
    EXPECT_TRUE(cheer->AudioSource->clip == "win" || cheer->AudioSource->clip == "powerup");
}


// ---- praise voice-overs ---------------------------------------------------------------------------------

// Clip names the library lacks, so each play leaves a log line naming the clip.
TEST_F(MatchTest, VoiceOversComeASecondLateAndNeverTheLastClip) {
    start();
    ui->voice_overs = {"vo_a", "vo_b", "vo_c", "vo_d"};
    ui->voice_over_AS = Ref<AudioSource>(ignoredSound);
    Log::clearRecent();
    // The calls pile up within one frame, and each must still lead to its own play a second later,
    // none replacing another.
    for (int i = 0; i < 60; ++i) ui->play_voice_over_sound();
    auto played = [](const std::string& clip) {
        int n = 0;
        // The quotes around the name make the match exact, so a longer clip name that starts the
        // same would not count.
        for (const auto& l : Log::recent()) n += l.find("\"" + clip + "\"") != std::string::npos ? 1 : 0;
        return n;
    };
    seconds(0.9);
    EXPECT_EQ(played("vo_a") + played("vo_b") + played("vo_c") + played("vo_d"), 0) << "too early";
    seconds(0.2);
    // The sum of 60 accounts for every call, so the log must keep at least that many recent lines.
    // With three clips equally likely, the chance of one being missed in 60 picks is far below one
    // in a million.
    EXPECT_EQ(played("vo_a") + played("vo_b") + played("vo_c"), 60);
    for (const char* clip : {"vo_a", "vo_b", "vo_c"}) EXPECT_GT(played(clip), 0) << clip;
    EXPECT_EQ(played("vo_d"), 0);
}

}  // namespace
