/*
 * Tests the two timed rewards, a mode unlock and a pair of robot skins, from their first countdown
 * to the claim. Each reward keeps its start as text in the preferences and compares it with the
 * fixture's clock, so the tests move that clock and then run a few frames for the timers to
 * notice. A start that cannot be read or lies in the future must begin the wait again and never
 * give the reward early. The last test checks the countdown text alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "menu_fixture.h"
#include "platform/text_format.h"
#include "progress/player_prefs_manager.h"

using namespace platform;
using namespace std::chrono;

namespace {

class RewardTest : public mdtest::MenuTest {
protected:
    // The reward panel and the mode reward's lock both show on a first start.
    RewardTest() { Prefs::deleteAll(); }
    void startFront() {
        build();
        frames(12);  // a few checks of the timers
    }
    // Moving the clock changes nothing by itself; the frames afterwards let the timers check it.
    void later(Clock::duration s) {
        clock += s;
        frames(7);
    }
    std::string storedText(Clock::time_point at) {
        // The stored text has whole seconds, so the fraction is cut off first. The cast brings the
        // result back to the clock's own duration, which to_time_t expects.
        const std::time_t t = Clock::to_time_t(time_point_cast<Clock::duration>(floor<std::chrono::seconds>(at)));
        std::tm tm{};
        localtime_r(&t, &tm);
        // The C calendar counts years from 1900 and months from 0, hence the two additions. The
        // text is in local time, as localtime_r gives it.
        return text::generalText({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
    }
};

TEST_F(RewardTest, FirstShownTheCountdownsStartJustBelowTheirLength) {
    startFront();
    // The mode reward waits 24 hours and the skin reward 1439 minutes, one minute less, so just
    // after the start they show 23:59:59 and 23:58:59.
    EXPECT_EQ(modeReward().t->text, "23:59:59");
    EXPECT_EQ(skinReward().t->text, "23:58:59");
    EXPECT_EQ(Prefs::getString("LastClaimed"), storedText(clock));
    EXPECT_EQ(Prefs::getString("LastClaimedSkin"), storedText(clock));
    EXPECT_EQ(Prefs::getInt("is_mode_unlock_claimed"), 0);
    EXPECT_TRUE(Prefs::hasKey("is_skin_claimed"));
    EXPECT_FALSE(find("SkinReward")->getComponent<Button>()->interactable);
}

TEST_F(RewardTest, TheModeUnlockComesADayLaterAndIsClaimedOnce) {
    startFront();
    // After 23:59:58 one second is left on the label. The two seconds added below bring the total
    // to exactly 24 hours, when the claim panel opens.
    later(hours(23) + minutes(59) + std::chrono::seconds(58));
    EXPECT_EQ(modeReward().t->text, "00:00:01");
    EXPECT_FALSE(active("ModeClaimPanel"));
    modeReward().ClaimPrize();  // early: nothing
    EXPECT_EQ(Prefs::getInt("is_mode_unlock_claimed"), 0);
    later(std::chrono::seconds(2));
    EXPECT_TRUE(active("ModeClaimPanel"));
    EXPECT_EQ(modeReward().t->text, "00:00:01");  // left as it was
    modeReward().ClaimPrize();
    EXPECT_EQ(Prefs::getInt("is_mode_unlock_claimed"), 1);
    EXPECT_FALSE(active("ModeClaimPanel"));
    EXPECT_FALSE(active("ModeLock"));
    EXPECT_FALSE(active("ModeReward"));
    EXPECT_TRUE(find("Mode3")->getComponent<Button>()->interactable);
    // Claimed for good: the next start opens the mode and hides the timer at once.
    build();
    EXPECT_FALSE(active("ModeReward"));
    EXPECT_FALSE(active("ModeLock"));
}

TEST_F(RewardTest, TheSkinPairIsClaimedWithTheGamePausedBehindItsPopUp) {
    startFront();
    later(minutes(1439));
    EXPECT_EQ(skinReward().t->text, BonusReward::kClaimNow);
    ASSERT_TRUE(find("SkinReward")->getComponent<Button>()->interactable);
    skinReward().ClaimPrize();
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(6));
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(7));
    EXPECT_EQ(Prefs::getInt("is_skin_claimed"), 1);
    // Claiming stops game time, and closing the pop-up with off() has to start it again.
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(active("SkinPopup"));
    find("SkinPopup")->getComponent<skin_panel>()->off();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(active("SkinPopup"));
}

TEST_F(RewardTest, OwningRobotSixRetiresTheSkinReward) {
    // Robot 6 is half of the skin pair; owning it before the start is enough to mark the reward
    // claimed and hide its button.
    PlayerPrefsManager::SetRobotStatus(6, true);
    Prefs::setInt("first_time", 0);
    startFront();
    EXPECT_EQ(Prefs::getInt("is_skin_claimed"), 1);
    EXPECT_FALSE(active("SkinReward"));
}

TEST_F(RewardTest, AStartThatDoesNotReadAsADateRestartsTheTimerAndGivesNothing) {
    for (const char* stored : {"garbage", "24.12.2026 10:00:00", "13/01/2020 10:00:00", "02/30/2020 10:00:00", " "}) {
        SCOPED_TRACE(stored);
        // Each text gets an empty store, as the row before has already replaced its bad start with
        // a good one. The dates include a month 13 and a 30 February, which have the right form
        // but do not exist.
        Prefs::deleteAll();
        Prefs::setString("LastClaimed", stored);
        Log::clearRecent();
        startFront();
        EXPECT_TRUE(Log::contains("is not a date and time; the timer starts again"));
        EXPECT_EQ(Prefs::getString("LastClaimed"), storedText(clock));
        EXPECT_EQ(modeReward().t->text, "23:59:59");
        EXPECT_FALSE(active("ModeClaimPanel"));
    }
}

TEST_F(RewardTest, AClockPutBackRestartsTheTimerInsteadOfCountingDays) {
    // One start lies 50 hours ahead and the other five minutes, so a small step back of the clock
    // restarts the wait as well as a large one.
    Prefs::setString("LastClaimed", storedText(clock + hours(50)));
    Prefs::setString("LastClaimedSkin", storedText(clock + minutes(5)));
    startFront();
    EXPECT_TRUE(Log::contains("is later than now; the timer starts again"));
    EXPECT_EQ(modeReward().t->text, "23:59:59");
    EXPECT_EQ(skinReward().t->text, "23:58:59");
    EXPECT_EQ(Prefs::getString("LastClaimed"), storedText(clock));
    // Going back a second time after a wait gives nothing either.
    later(hours(20));
    // 20 hours forward and 30 back leave the clock 10 hours before the stored start, so that start
    // is in the future again.
    clock -= hours(30);
    frames(7);
    EXPECT_FALSE(active("ModeClaimPanel"));
    EXPECT_FALSE(find("SkinReward")->getComponent<Button>()->interactable);
}

TEST(RewardCountdown, ShowsHoursWithinTheDayMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded, and hours wrap at a full day, so 86400 seconds show as zero.
    // 3661 is one hour, one minute and one second; a negative time shows its size without the
    // sign, so -61 gives 00:01:01.
    const Case cases[] = {{86399.75, "23:59:59"}, {86400.0, "00:00:00"}, {3661.0, "01:01:01"},
                          {59.9, "00:00:59"},     {0.4, "00:00:00"},     {-61.0, "00:01:01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(BonusReward::countdownText(c.seconds), c.text);
    }
}

}  // namespace
