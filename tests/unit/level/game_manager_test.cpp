/*
 * Runs a level manager in a small scene built in code and reads the results from its labels, its
 * objects, the stored preferences and the outcomes it reports. A test usually goes through start,
 * which stores the mode and level first, then loads a new scene that build wires up, steps a frame
 * and returns the manager. The run's end arrives at the probe on the manager's object, where tests
 * read it as text such as "won 3". Preferences and the recent log outlive a scene load, so loops
 * that depend on a clean store or log clear it themselves before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/shooter/character_motor.h"
#include "level/check_point.h"
#include "level/destroy_itself.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/timer.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "progress/player_prefs_manager.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Stands in for the match flow beside the level manager and hears the
// outcome it is handed.
class OutcomeProbe : public Behaviour, public MatchFlow {
public:
    // One entry per call, in order, so a run that is ended twice shows up as two entries instead
    // of overwriting the first.
    std::vector<std::string> outcomes;
    void GameOverUI(bool won, float delay) override {
        // A whole delay is written without decimals: a win with a delay of 3 seconds becomes "won
        // 3", a loss with 2 becomes "lost 2". The expected strings in the tests rely on that form.
        outcomes.push_back((won ? "won " : "lost ") + text::floatDefault(delay));
    }
};

}  // namespace

// The text is tied to the member function by hand. A rename of the method leaves the string as it
// was, so both have to be changed together.
MECHDRIVE_CLASS(OutcomeProbe) { cls.op("GameOverUI", &OutcomeProbe::GameOverUI); }

namespace {

// A level manager with one level of each mode and the HUD labels it writes.
class LevelTest : public mdtest::EngineTest {
protected:
    // Stores one level number under three keys, so a test need not know which key its mode reads.
    // The caller's own pairs are written last and therefore win over the defaults. The preferences
    // must be in place before the load, because the set-up picks the mode and level from them. A
    // further call loads another scene, so use the reference from the latest call.
    GameManager& start(int mode, int level, int objectives = 3, std::vector<std::pair<const char*, int>> keys = {}) {
        Prefs::setInt("mode_is", mode);
        Prefs::setInt("CurrentLevel", level);
        Prefs::setInt("selected_truck_level_is", level);
        Prefs::setInt("selected_point_level_is", level);
        for (auto& [key, value] : keys) Prefs::setInt(key, value);
        // The counter gives each load a scene name of its own, "Level0", then "Level1", so a
        // builder added for one call is not mixed up with that of the next. The objective count is
        // captured by value because it is a parameter of this call.
        load([this, objectives](Scene& s) { build(s, objectives); }, "Level" + std::to_string(m_loads++));
        frames(1);
        return *GameManager::instance;
    }

    // Wires the manager completely before the first frame. The timer, the audio source and the
    // probe sit on the manager's own object, where a test can also fetch the clock with
    // getComponent.
    void build(Scene& s, int objectives) {
        Object& manager = s.createObject("GameManager");
        auto& gm = manager.addComponent<GameManager>();
        manager.addComponent<Timer>();
        manager.addComponent<AudioSource>();
        // Set again by every build, so the pointer belongs to the newest scene and its list starts
        // empty after each start.
        outcome = &manager.addComponent<OutcomeProbe>();
        Object& robot = s.createObject("Robot");
        // The order matters: the win switches on child 2, which is "WinMark" here. The children
        // start hidden so that a test can see the change.
        for (const char* child : {"A", "B", "WinMark"}) s.createObject(child, &robot).setActive(false);
        gm.robotPlayer = Ref<Object>(&robot);
        auto label = [&](const char* name) { return Ref<Text>(&s.createObject(name).addComponent<Text>()); };
        gm.objectCount = label("Count");
        gm.healthPercent = label("Health");
        gm.CashTxt = label("Cash");
        gm.points = label("Points");
        gm.goodCollectablesText = label("Cans");
        gm.KillTxtObj = Ref<Object>(&s.createObject("Kill"));
        gm.warning_buzzer = Ref<Object>(&s.createObject("Warning"));
        gm.warning_buzzer->setActive(false);
        // Child 1, "Off", is the one the button shows while enemies are kept away, so it has to be
        // the second child and start hidden.
        Object& leave = s.createObject("LeaveMeAlone");
        s.createObject("Icon", &leave);
        s.createObject("Off", &leave).setActive(false);
        gm.LeaveMeAloneBtn = Ref<Object>(&leave);
        // Makes a hidden level with its data, one spawn point and hidden objectives. Set-up is
        // expected to show the chosen level and its first objective, which could not be noticed if
        // they started out visible.
        auto level = [&](const char* name) {
            Object& l = s.createObject(name);
            auto& stats = l.addComponent<LevelStats>();
            // The clock test expects exactly this figure as its starting time.
            stats.time_ = 60.0f;
            stats.spawnPoints.emplace_back(&s.createObject("Spawn", &l));
            for (int i = 0; i < objectives; ++i) {
                Object& o = s.createObject("Objective" + std::to_string(i), &l);
                o.setActive(false);
                stats.objectives.emplace_back(&o);
            }
            l.setActive(false);
            return Ref<Object>(&l);
        };
        // Five career levels give the indices 0 to 4, while the truck and point lists hold index 0
        // alone. The multiplayer list stays empty, which the reward and count checks use.
        for (int i = 0; i < 5; ++i) gm.Levels.push_back(level("Career"));
        gm.Levels_Truck.push_back(level("Truck"));
        gm.Levels_Point.push_back(level("Point"));
    }

    // Counts the cans in the scene itself, not the entries in the manager's list, so a can that
    // was dropped from the list but left in the world is still noticed.
    int cans() { return static_cast<int>(engine.activeScene()->findAll<DestroyItself>().size()); }
    // Looks for a part of a line among the recent ones. Lines from set-up are among them too, so a
    // test that expects a line to be absent has to clear the log first.
    bool logged(const std::string& part) const {
        for (const auto& line : Log::recent())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    OutcomeProbe* outcome = nullptr;
    // Carries DestroyItself because cans() counts by that component. The blast below has no
    // builder and is found by its name instead.
    const Template fuelCan{"FuelCan", [](Object& root) { root.addComponent<DestroyItself>(); }};
    const Template blast{"Blast", nullptr};

private:
    int m_loads = 0;
};

// The number in the text is the stored index followed by the digit 1, not the index plus one:
// index 0 reads "01", 9 reads "91" and 12 reads "121". With both flags set the titan text is
// chosen over the zombie one, and mode 2 has no text at all.
TEST_F(LevelTest, StartEventTextsFollowTheModeAndItsFlags) {
    struct Case {
        int mode;
        std::vector<std::pair<const char*, int>> flags;
        int level;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, {}, 0, "Career Mode Level 01 Start"},
        {0, {{"ZombieMode", 1}}, 9, "Zombie Mode Level 91 Start"},
        {0, {{"TitanMode", 1}}, 4, "Titan Mode Level 41 Start"},
        {0, {{"TitanMode", 1}, {"ZombieMode", 1}}, 2, "Titan Mode Level 21 Start"},
        {0, {{"NewOpenWorld", 1}}, 0, "open world Mode GamePlay Started"},
        {3, {}, 12, "Point Mode Level 121 Start"},
        {1, {}, 2, "Multiplayer Mode Level 21 Start"},
        {2, {}, 1, ""},
    };
    // One bare manager without levels serves all the cases, since the text depends on the
    // preferences and the level fields that the loop sets anew each time.
    load([](Scene& s) { s.createObject("GameManager").addComponent<GameManager>(); });
    GameManager& gm = *scene().findFirst<GameManager>(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Prefs::deleteAll();
        Prefs::setInt("mode_is", c.mode);
        for (auto& [key, value] : c.flags) Prefs::setInt(key, value);
        // Fills three level fields with the same number, so the table can leave open which of them
        // a mode uses.
        gm.levelNo = gm.levelNo_point = gm.mulitpler_selected_level_is = c.level;
        EXPECT_EQ(gm.startEventText(), c.text);
    }
}

// What the match flow asks at the end of a run comes from the level being
// played: its reward (the logged default when it has no data), the length of
// each list, the level's index, and more time for a clock that ran out.
TEST_F(LevelTest, TheMatchFlowsQuestionsAreAnsweredFromTheLevelBeingPlayed) {
    struct Case {
        const char* what;
        int mode, level;
        LevelList list;
        int reward;  // -1: the level has no data of its own
        int paid;
    };
    const std::vector<Case> cases = {
        {"career", 0, 2, LevelList::Career, 750, 750},
        {"truck", 2, 0, LevelList::Truck, 120, 120},
        {"point", 3, 0, LevelList::Point, 90, 90},
        {"a race with no track data", 1, 0, LevelList::Multiplayer, -1, kDefaultLevelReward},
    };
    // Asks through the const MatchLevel interface, so the answers have to come without changing
    // the manager.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::deleteAll();
        GameManager& gm = start(c.mode, c.level);
        const MatchLevel& asked = gm;
        // The race row skips this write, as there is no track in the scene and so no level data to
        // write to.
        if (c.reward >= 0) gm.activeLevel->getComponent<LevelStats>()->reward = c.reward;
        // Drops what set-up logged, so the line looked for below can come only from the question
        // about the reward.
        Log::clearRecent();
        EXPECT_EQ(asked.levelReward(), c.paid);
        // Checks both directions: a level with data must answer without the line, and the race
        // without data must log it.
        EXPECT_EQ(logged("LevelStats.reward"), c.reward < 0);
        EXPECT_EQ(asked.playedLevel(c.list), c.level);
        EXPECT_EQ(asked.levelCount(LevelList::Career), 5);
        EXPECT_EQ(asked.levelCount(LevelList::Truck), 1);
        EXPECT_EQ(asked.levelCount(LevelList::Multiplayer), 0);
        EXPECT_EQ(asked.playerForm(), gm.activePlayer.get());
    }
    GameManager& gm = start(0, 1);
    gm.DeactiveMissionDialog();
    Timer& clock = *gm.object().getComponent<Timer>();
    clock.timeLeft = 20.0f;
    gm.restartRunOutClock();
    EXPECT_EQ(clock.timeLeft, 20.0f) << "a clock still running keeps its time";
    // A clock that ran out may stand slightly below zero, not exactly on it, so a tiny negative
    // time has to count as run out. It then gets the revive time and runs again.
    clock.timeLeft = -0.01f;
    gm.restartRunOutClock();
    EXPECT_EQ(clock.timeLeft, kReviveClockSeconds);
    EXPECT_FALSE(clock.stop);
}

// Index 1 is the second career level. Its start event therefore reads "Level 11", the index
// followed by a 1, while the counter starts at "0/3" for the three objectives built by default.
TEST_F(LevelTest, CareerSetUpReportsAndShowsTheLevel) {
    GameManager& gm = start(0, 1);
    EXPECT_TRUE(gm.Levels[1]->activeSelf());
    EXPECT_FALSE(gm.Levels[0]->activeSelf());
    EXPECT_EQ(gm.objectCount->text, "0/3");
    EXPECT_EQ(gm.activeObjective.get(), gm.levelObj[0].get());
    EXPECT_TRUE(gm.activeObjective->activeSelf());
    EXPECT_EQ(gm.activePlayer.get(), gm.robotPlayer.get());
    EXPECT_TRUE(engine.analytics().contains("Career Mode Level 11 Start"));
}

// The stored number is clamped at both ends of the five levels: 40 becomes 4 and -3 becomes 0.
TEST_F(LevelTest, AStoredLevelPastTheLastStartsTheLastOne) {
    GameManager& gm = start(0, 40);
    EXPECT_EQ(gm.levelNo, 4);
    EXPECT_TRUE(gm.Levels[4]->activeSelf());
    // Loads a second scene, so the check below goes through the static instance and not through
    // the reference taken from the first one.
    start(0, -3);
    EXPECT_EQ(GameManager::instance->levelNo, 0);
}

TEST_F(LevelTest, ObjectivesAdvanceByMode) {
    // The field calls says how often UpdateObjective runs, which may be more often than there are
    // objectives. An empty counter means that the label must keep the text it had after set-up.
    struct Case {
        const char* what;
        int mode, level, objectives, calls;
        std::vector<std::pair<const char*, int>> keys;
        const char* counter;
        std::vector<std::string> outcomes;
        float coins;
    };
    // Open world pays 200 a kill, so three kills give 600. The rows with a win expect 0 coins,
    // because the level's reward is not paid by UpdateObjective itself.
    const std::vector<Case> cases = {
        {"career, three of three wins once", 0, 1, 3, 3, {}, "3/3", {"won 3"}, 0},
        {"career, a kill after the win counts nothing", 0, 1, 3, 5, {}, "3/3", {"won 3"}, 0},
        {"career, two of three", 0, 2, 3, 2, {}, "2/3", {}, 0},
        {"truck levels advance alike", 2, 0, 2, 2, {}, "2/2", {"won 3"}, 0},
        {"a race ignores kills", 1, 0, 3, 3, {}, "", {}, 0},
        {"a point level has no objectives to win by", 3, 0, 0, 2, {}, "", {}, 0},
        {"open world pays each kill", 0, 0, 3, 3, {{"NewOpenWorld", 1}}, "", {}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::deleteAll();
        GameManager& gm = start(c.mode, c.level, c.objectives, c.keys);
        const std::string before = gm.objectCount->text;
        // With five calls on three objectives, the third call wins and the last two must change
        // neither the counter nor the list of outcomes.
        for (int i = 0; i < c.calls; ++i) gm.UpdateObjective();
        EXPECT_EQ(gm.objectCount->text, *c.counter ? std::string(c.counter) : before);
        EXPECT_EQ(outcome->outcomes, c.outcomes);
        EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), c.coins);
    }
}

// With two objectives the first call hides number 0 and shows number 1, and the second call is the
// win, which also switches on the third child of the robot.
TEST_F(LevelTest, TheWinShowsChildTwoAndKeepsEarlierObjectivesHidden) {
    GameManager& gm = start(0, 1, 2);
    gm.UpdateObjective();
    EXPECT_FALSE(gm.levelObj[0]->activeSelf());
    EXPECT_TRUE(gm.levelObj[1]->activeSelf());
    // The tag has to be set before the winning call: an objective tagged like this is still
    // visible after the win.
    gm.levelObj[1]->setTag("CompanionAI");
    gm.UpdateObjective();
    EXPECT_TRUE(gm.levelObj[1]->activeSelf());
    EXPECT_TRUE(gm.gameOver);
    EXPECT_TRUE(gm.robotPlayer->child(2)->activeSelf());
}

TEST_F(LevelTest, HealthTextsDeathAndRevive) {
    GameManager& gm = start(0, 1);
    gm.playerHealth = 500.0f;
    gm.ReducePlayerHealth(250.0f);
    EXPECT_EQ(gm.healthPercent->text, "50");
    gm.ReducePlayerHealth(249.6f);
    EXPECT_EQ(gm.healthPercent->text, "0");
    EXPECT_FALSE(gm.gameOver);
    EXPECT_TRUE(outcome->outcomes.empty());
    // Takes the remaining 0.4 and so brings the health to zero or a rounding step below it, which
    // already counts as death.
    gm.ReducePlayerHealth(0.4f);
    EXPECT_TRUE(gm.gameOver);
    EXPECT_FALSE(gm.deadOnce);
    // A hit after death still lowers the number, to -100 of 500 or "-20", but must not report the
    // loss a second time.
    gm.ReducePlayerHealth(100.0f);
    EXPECT_EQ(gm.healthPercent->text, "-20");
    EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"lost 2"}));

    // Reviving clears gameOver, so the next death is reported again and the list grows to two
    // losses. deadOnce turns true here and not at the first death.
    gm.RevivePlayer(500.0f);
    EXPECT_EQ(gm.playerHealth, 500.0f);
    EXPECT_TRUE(gm.deadOnce);
    EXPECT_FALSE(gm.gameOver);
    gm.ReducePlayerHealth(500.0f);
    EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"lost 2", "lost 2"}));
}

// The single objective makes the first call a win. A hit far above the full health must then leave
// "won 3" as the sole outcome. deadOnce ends up true here without a revive.
TEST_F(LevelTest, NoDeathAfterAWin) {
    GameManager& gm = start(0, 1, 1);
    gm.UpdateObjective();
    gm.ReducePlayerHealth(10000.0f);
    EXPECT_TRUE(gm.deadOnce);
    EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"won 3"}));
}

TEST_F(LevelTest, SixtySecondClockLosesJustAfterSixtySeconds) {
    GameManager& gm = start(0, 1);
    gm.DeactiveMissionDialog();
    Timer& timer = *Timer::instance;
    EXPECT_EQ(timer.timeLeft, 60.0f);
    // 3599 frames at 60 a second are just under 60 seconds, so the clock must still run. The three
    // frames further down pass the limit by two, which leaves room for rounding in the summed
    // frame times.
    frames(60 * 60 - 1);
    EXPECT_FALSE(timer.stop);
    EXPECT_TRUE(outcome->outcomes.empty());
    frames(3);
    EXPECT_TRUE(timer.stop);
    EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"lost 0"}));
    // Paused, the clock holds.
    timer.StartTimer(60.0f);
    // The clock was stopped by the loss and has just been started afresh. With a time scale of 0
    // even 120 frames may not take anything off it, hence the exact comparison.
    engine.time().setTimeScale(0.0f);
    frames(120);
    EXPECT_EQ(timer.timeLeft, 60.0f);
}

// Level 3 sounds the buzzer, level 4 does not, and neither does level 20 while the player flies.
TEST_F(LevelTest, TheBuzzerSoundsOnThe1202ndFrameOfItsLevels) {
    struct Case {
        int level;
        bool flies;
        bool fires;
    };
    for (const Case& c : {Case{3, false, true}, Case{4, false, false}, Case{20, true, false}}) {
        SCOPED_TRACE(c.level);
        Prefs::deleteAll();
        start(0, c.level, 3);
        GameManager& gm = *GameManager::instance;
        // Set-up has clamped level 20 to 4, as there are five levels. The list is stretched to 21
        // entries by repeating the first, so that index 20 exists before the level number is set
        // by hand.
        gm.Levels.resize(21, gm.Levels[0]);
        gm.levelNo = c.level;
        // The frame stepped by start may already have moved the counter. Setting it here fixes the
        // point from which the 1202 frames are counted.
        gm.counter_for_buzzer = -1;
        gm.player_fly_or_not = c.flies;
        frames(1201);
        EXPECT_FALSE(gm.buzzer);
        frames(1);
        EXPECT_EQ(gm.buzzer, c.fires);
        EXPECT_EQ(gm.warning_buzzer->activeSelf(), c.fires);
    }
}

// The first press stops the enemies, shows the "Off" child and sends the remove event. The second
// press undoes both and sends the find event. One entry each in the list shows that no press sends
// both.
TEST_F(LevelTest, LeaveMeAloneTogglesAndNotifiesInTurn) {
    GameManager& gm = start(0, 0, 3, {{"NewOpenWorld", 1}});
    std::vector<std::string> heard;
    gm.TargetRemover.add([&] { heard.push_back("remove"); });
    gm.TargetFinderOpen.add([&] { heard.push_back("find"); });
    gm.spawnEnemies = true;
    gm.LeaveMeAlone();
    EXPECT_FALSE(gm.spawnEnemies);
    EXPECT_TRUE(gm.LeaveMeAloneBtn->child(1)->activeSelf());
    gm.LeaveMeAlone();
    EXPECT_TRUE(gm.spawnEnemies);
    EXPECT_FALSE(gm.LeaveMeAloneBtn->child(1)->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"remove", "find"}));
}

TEST_F(LevelTest, PointLevelsReadTheirGoalFromTheTable) {
    // Two entries longer than the table, so entry 100 can show that the fill stops after its own
    // 100 values and leaves the 7 alone.
    std::vector<int> table(LevelStats::kPointTableSize + 2, 7);
    // The goals rise by 200 from 500: entry 10 is 500 + 10 * 200 = 2500 and entry 99 is 500 + 99 *
    // 200 = 20300. A shorter list is filled just as far as it goes.
    LevelStats::fillPointTable(table);
    EXPECT_EQ(table[0], 500);
    EXPECT_EQ(table[10], 2500);
    EXPECT_EQ(table[99], 20300);
    EXPECT_EQ(table[100], 7);
    std::vector<int> shortTable(3, 0);
    LevelStats::fillPointTable(shortTable);
    EXPECT_EQ(shortTable, (std::vector<int>{500, 700, 900}));

    GameManager& gm = start(3, 0, 0);
    EXPECT_EQ(gm.total_points_in_level, 500);
    EXPECT_EQ(gm.points->text, "0/500");
    // 300 of 500 is no win yet. The next 200 meet the goal exactly, and that is enough, with no
    // objectives in the level.
    gm.update_points(300);
    EXPECT_EQ(gm.points->text, "300/500");
    EXPECT_TRUE(outcome->outcomes.empty());
    gm.update_points(200);
    EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"won 3"}));
}

TEST_F(LevelTest, FuelCansPayOnceAndOnlyWhileTheMissionRuns) {
    GameManager& gm = start(0, 0, 3, {{"NewOpenWorld", 1}});
    gm.isRidingCar = true;
    gm.targetGoodCollectables = 10;
    gm.InstantiateCollectables();
    // Nine cans gained and one lost make 8 of 10. Two more reach the goal and pay 1000 coins, and
    // the can after that must not pay again.
    for (int i = 0; i < 9; ++i) gm.GoodCollectablesCount(true);
    gm.GoodCollectablesCount(false);
    EXPECT_EQ(gm.goodCollectablesText->text, "8/10");
    gm.GoodCollectablesCount(true);
    gm.GoodCollectablesCount(true);
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 1000.0f);
    EXPECT_TRUE(gm.isMissionCompleted);
    gm.GoodCollectablesCount(true);
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 1000.0f);

    // An abandoned mission's cans pay nothing.
    gm.targetGoodCollectables = 10;
    gm.InstantiateCollectables();
    // Ends the second mission with nothing collected. The can counted afterwards must leave both
    // the coins and the count where they were.
    gm.CheckForCollectableAmount();
    gm.GoodCollectablesCount(true);
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 1000.0f);
    EXPECT_EQ(gm.numberOfGoodCollectables, 0);
}

TEST_F(LevelTest, ACheckpointCountsOnceAndOnlyWhileItIsTheObjective) {
    GameManager& gm = start(0, 1, 3);
    // The objectives come without a checkpoint from build, so two get one here. The contacts are
    // handed to the hook directly, without stepping physics frames.
    auto& first = gm.levelObj[0]->addComponent<CheckPoint>();
    auto& second = gm.levelObj[1]->addComponent<CheckPoint>();
    Object& walker = scene().createObject("Walker");
    auto& body = walker.addComponent<CapsuleCollider>();
    Object& traffic = scene().createObject("Traffic");
    auto& car = traffic.addComponent<BoxCollider>();

    // The walker has no player tag yet and the second checkpoint is not the current objective. The
    // next contacts part the two conditions: an untagged car at the right checkpoint, then the
    // tagged walker at the wrong one.
    Hooks::triggerEnter(second, body);
    walker.setTag("Player");
    Hooks::triggerEnter(first, car);
    EXPECT_EQ(gm.objectiveCount, 0);
    Hooks::triggerEnter(second, body);
    EXPECT_EQ(gm.objectiveCount, 0);
    Hooks::triggerEnter(first, body);
    // The repeated contact must add nothing. The second checkpoint, refused twice before, has
    // meanwhile become the objective and counts at once.
    Hooks::triggerEnter(first, body);
    EXPECT_EQ(gm.objectiveCount, 1);
    Hooks::triggerEnter(second, body);
    EXPECT_EQ(gm.objectiveCount, 2);
    EXPECT_EQ(gm.objectCount->text, "2/3");
}

TEST_F(LevelTest, AFuelCanCountsOnceForThePlayersFormOnly) {
    GameManager& gm = start(0, 0, 3, {{"NewOpenWorld", 1}});
    gm.targetGoodCollectables = 10;
    gm.InstantiateCollectables();
    Object& can = scene().createObject("Can");
    auto& fuel = can.addComponent<DestroyItself>();
    Object& other = scene().createObject("Traffic");
    auto& traffic = other.addComponent<BoxCollider>();
    // The bumper is a child of the active form and gets no tag, so a part of the form has to be
    // enough to collect a can.
    Object& part = scene().createObject("Bumper", gm.activePlayer.get());
    auto& bumper = part.addComponent<BoxCollider>();

    Hooks::triggerEnter(fuel, traffic);
    EXPECT_EQ(gm.numberOfGoodCollectables, 0);
    Hooks::triggerEnter(fuel, bumper);
    // The same can is touched twice within one frame, and the count must still end at 1.
    Hooks::triggerEnter(fuel, bumper);
    EXPECT_EQ(gm.numberOfGoodCollectables, 1);
    EXPECT_EQ(gm.goodCollectablesText->text, "1/10");
}

TEST_F(LevelTest, AWinInAFormWithoutChildTwoSkipsTheMarkAndSaysSo) {
    GameManager& gm = start(0, 1, 1);
    // This form has no children, so there is no child 2 to switch on. The win must still be
    // reported, with a log line naming the form.
    gm.activePlayer = Ref<Object>(&scene().createObject("BareForm"));
    gm.UpdateObjective();
    EXPECT_TRUE(gm.gameOver);
    EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"won 3"}));
    EXPECT_TRUE(logged("\"BareForm\" has no child 2"));
}

// The robot lies down dead, whatever flies or is ridden blows up for 1.5 s,
// the car just stops; every one of them loses the run.
TEST_F(LevelTest, ADeathEndsTheRunInEveryFormAndOnlyFlyersAndRidesBlowUp) {
    // The robot and car values are copied into the manager's two flags. With both false, as for
    // the bike, the manager takes the form for one that blows up.
    struct Case {
        const char* form;
        bool robot, car, blows;
    };
    const std::vector<Case> cases = {
        {"robot", true, false, false},
        {"car", false, true, false},
        {"bike", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        GameManager& gm = start(0, 1);
        gm.blast = &blast;
        // The robot gets its motor and animator in every case, so the car and bike rows can show
        // that neither is touched when another form dies.
        auto& motor = gm.robotPlayer->addComponent<kits::CharacterMotor>();
        auto& pose = scene().createObject("Looks", gm.robotPlayer.get()).addComponent<Animator>();
        pose.setController(AnimatorController{}.addBool("IsDead"));
        if (!c.robot) {
            Object& form = scene().createObject(c.form);
            // A position away from the origin, so that a blast placed at the origin by mistake
            // would fail the comparison below.
            form.transform().setPosition({5.0f, 2.0f, -3.0f});
            gm.activePlayer = Ref<Object>(&form);
        }
        gm.robotPlayerActive = c.robot;
        gm.vehiclePlayerActive = c.car;
        gm.ReducePlayerHealth(gm.playerHealth);
        EXPECT_EQ(outcome->outcomes, (std::vector<std::string>{"lost 2"}));
        EXPECT_EQ(pose.getBool("IsDead"), c.robot);
        EXPECT_EQ(motor.isAlive, !c.robot);
        Object* boom = scene().find("Blast");
        ASSERT_EQ(boom != nullptr, c.blows);
        if (!boom) continue;
        EXPECT_EQ(boom->transform().position(), glm::vec3(5.0f, 2.0f, -3.0f));
        // 85 frames are about 1.42 seconds, so the blast is still there. Ten more make about 1.58
        // seconds, past its 1.5, and it must be gone.
        frames(85);
        EXPECT_NE(scene().find("Blast"), nullptr);
        frames(10);
        EXPECT_EQ(scene().find("Blast"), nullptr);
    }
}

// "Level no " and the changed level number, where the label is there; the
// truck levels write it like the others, and point levels not at all.
TEST_F(LevelTest, TheNextLevelsNumberIsWrittenOnlyWhereThereIsALabel) {
    struct Case {
        int mode;
        bool label;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {0, true, "Level no 4"}, {1, true, "Level no 5"}, {2, true, "Level no 6"},
        {3, true, "before"},     {2, false, "before"},    {0, false, "before"},
    };
    GameManager& gm = start(0, 1);
    // Three different stored numbers show which key each mode reads. The label shows the stored
    // number plus one: 3 becomes "Level no 4", 4 becomes 5 and 5 becomes 6.
    Prefs::setInt("CurrentLevel", 3);
    Prefs::setInt("selected_multi_level_is", 4);
    Prefs::setInt("selected_truck_level_is", 5);
    auto& label = scene().createObject("LevelNumber").addComponent<Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.label ? " with" : " without") + " a label");
        // Reset for each case, or the text left by the one before could pass for a fresh write.
        label.text = "before";
        gm.mode_is = c.mode;
        gm.level_number_text = c.label ? Ref<Text>(&label) : Ref<Text>();
        gm.reset_level_no();
        EXPECT_EQ(label.text, c.shown);
    }
}

// ---- fuel cans in the world ------------------------------------------------------

// However a ride's mission ends, no can of it is left to touch, and the next
// ride's mission places five of its own.
TEST_F(LevelTest, AMissionsCansGoWithItAndTheNextRideBringsFiveAgain) {
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "abandoned");
        GameManager& gm = start(0, 0, 3, {{"NewOpenWorld", 1}});
        gm.pizzaTemplate = &fuelCan;
        gm.isRidingCar = true;
        gm.targetGoodCollectables = 10;
        gm.InstantiateCollectables();
        frames(1);
        EXPECT_EQ(cans(), 5);
        EXPECT_EQ(gm.collectables.size(), 5u);
        if (completed)
            for (int i = 0; i < 10; ++i) gm.GoodCollectablesCount(true);
        // Closes the mission in both passes, after the goal was met or with no can collected. The
        // frame after it gives the removal of the cans time to take effect before they are
        // counted.
        gm.CheckForCollectableAmount();
        frames(1);
        EXPECT_EQ(cans(), 0);
        EXPECT_TRUE(gm.collectables.empty());
        EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), completed ? 1000.0f : 0.0f);

        // The new ride must start from zero, "0/12", with five new cans, whatever the mission
        // before it left behind.
        gm.isRidingCar = true;
        gm.targetGoodCollectables = 12;
        gm.InstantiateCollectables();
        frames(1);
        EXPECT_EQ(cans(), 5);
        EXPECT_EQ(gm.goodCollectablesText->text, "0/12");
        // Removes the 1000 coins of the completed pass, since the abandoned pass expects to end
        // with 0.
        Prefs::deleteAll();
    }
}

// Every ten seconds a can looks for the player: more than 150 away it makes
// way for a new one near the player, closer it stays, and while there is no
// form to measure from it keeps waiting.
TEST_F(LevelTest, AFarCanMakesWayForOneNearThePlayer) {
    struct Case {
        const char* what;
        float distance;
        bool form;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"within 150", 140.0f, true, false},
        {"past 150", 160.0f, true, true},
        {"no form", 400.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager& gm = start(0, 0, 3, {{"NewOpenWorld", 1}});
        // The template is set after this call, so the mission places no cans of its own and the
        // one spawned below is the only one.
        gm.targetGoodCollectables = 10;
        gm.InstantiateCollectables();
        gm.pizzaTemplate = &fuelCan;
        const Ref<Object> player = gm.activePlayer;
        const glm::vec3 at = player->transform().position();
        Object& can = scene().spawn(fuelCan, at + glm::vec3(c.distance, 0.0f, 0.0f));
        // A Ref turns false once its object is destroyed, which is how the test tells a can that
        // stayed from one that was replaced.
        const Ref<Object> first(&can);
        gm.collectables.push_back(first);
        if (!c.form) gm.activePlayer = {};
        frames(1);
        // Five frames more than ten seconds, enough for one look by the can but not for a second.
        frames(60 * 10 + 5);
        EXPECT_EQ(static_cast<bool>(first), !c.replaced);
        ASSERT_EQ(gm.collectables.size(), 1u);
        ASSERT_TRUE(gm.collectables[0]);
        EXPECT_EQ(gm.collectables[0] == first, !c.replaced);
        const glm::vec3 now = gm.collectables[0]->transform().position();
        if (c.replaced) {
            // The new can lies within 220 of the player along x and along z, and at a fixed height
            // of 9.
            EXPECT_LE(std::abs(now.x - at.x), 220.0f);
            EXPECT_LE(std::abs(now.z - at.z), 220.0f);
            EXPECT_FLOAT_EQ(now.y, 9.0f);
        }
        if (c.form) continue;
        // The form comes back far away: the next look moves the can.
        gm.activePlayer = player;
        // The can still lies 400 away, so once there is a form to measure from, its next look
        // replaces it, and one can remains in the scene.
        frames(60 * 10);
        EXPECT_FALSE(first);
        EXPECT_EQ(cans(), 1);
    }
}

// An empty list gives -1 and a single clip gives 0. With two or more the first clip is left out,
// and with three or five the last one too: 5 clips allow 1 to 3. The fixed seed makes the 50 draws
// per length repeatable.
TEST(VictoryClip, PicksAValidClipForEveryListLength) {
    Random random(3);
    struct Case {
        int count, low, high;
    };
    for (const Case& c : {Case{0, -1, -1}, Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 1, 1}, Case{5, 1, 3}}) {
        for (int i = 0; i < 50; ++i) {
            const int index = GameManager::victoryClipIndex(c.count, random);
            EXPECT_GE(index, c.low) << c.count;
            EXPECT_LE(index, c.high) << c.count;
        }
    }
}

}  // namespace
