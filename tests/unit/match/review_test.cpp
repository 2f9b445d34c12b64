#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"

using namespace platform;
using mdtest::MatchTest;

namespace {

// Stands in for the player's damage receiver: counts the revives it is asked for.
class ReviveCounter : public Behaviour {
public:
    int revived = 0;
    void ReviveThePlayer() { ++revived; }
};

}  // namespace

// The test never calls this method on the counter itself, so the count rises only if the flow
// finds the receiver on the player.
MECHDRIVE_CLASS(ReviveCounter) { cls.op("ReviveThePlayer", &ReviveCounter::ReviveThePlayer); }

namespace {

// ---- an outcome that lands while the game is paused ----------------------------------------------------

struct PausedOutcome {
    const char* name;
    bool won;
    float delay;
    double wait;  // seconds until the end panel is up
};

TEST_F(MatchTest, AnOutcomeDuringAPauseEndsThePauseAndReachesItsPanel) {
    // A loss needs only its delay, so the wait is the delay plus 0.1 s. A win adds 14.5 s of
    // celebration steps to its 3 s delay, and with 0.2 s of slack the wait comes to 17.7 s.
    const std::vector<PausedOutcome> cases = {
        {"death", false, 2.0f, 2.1},
        {"clock", false, 0.0f, 0.1},
        {"win", true, 3.0f, 3.0 + 1.5 + 6.0 + 1.0 + 5.0 + 1.0 + 0.2},
    };
    for (const PausedOutcome& c : cases) {
        start();
        ui->Pause();
        ui->GameOverUI(c.won, c.delay);
        // No time has passed since GameOverUI, so the pause dialogue must close inside that call.
        EXPECT_FALSE(shown(ui->PauseDialouge)) << c.name;
        seconds(c.wait);
        EXPECT_TRUE(shown(c.won ? ui->WinDialouge : ui->RevivePanel)) << c.name << ": the lead-in ran";
        // Either panel holds the game still once it is up.
        EXPECT_EQ(timeScale(), 0.0f) << c.name;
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
        // Clears the revive count and object pointers left by the previous case, so 0 or 1 is the
        // count for this case alone.
        level = {};
        start();
        ReviveCounter* counter = nullptr;
        // Has to follow start(), which creates the player the counter sits on.
        if (c.receiver) counter = &level.objects["activePlayer"]->addComponent<ReviveCounter>();
        ui->GameOverUI(false, 0.0f);
        frames(2);
        ASSERT_TRUE(shown(ui->RevivePanel)) << c.name;
        ui->ReviveThePlayer();
        if (counter) {
            EXPECT_EQ(counter->revived, 1) << c.name;
        }
        // The counter passes nothing on to the manager, so 0 here shows that the flow left the
        // manager's revive to the receiver. Without a receiver the flow does it itself, once.
        EXPECT_EQ(level.revives, c.managerRevives) << c.name;
    }
}

}  // namespace
