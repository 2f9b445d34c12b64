#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "content/gameplay/race_hud.h"
#include "kits/car/car_camera.h"
#include "kits/car/car_controller.h"
#include "kits/minimap/minimap.h"
#include "kits/racing/race_manager.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/widgets.h"

using namespace platform;

TEST(RaceHud, ReadsMinutesSecondsAndTenths) {
    const struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{0.0f, "0:00.0"}, {9.96f, "0:09.9"}, {65.25f, "1:05.2"}, {600.0f, "10:00.0"}, {-2.0f, "0:00.0"}};
    for (const Case& c : cases) EXPECT_EQ(RaceHud::format(c.seconds), c.shown) << c.seconds;
}

namespace {

// A race on the first track, the player in the car of skin 0.
class RaceInGamePlay : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Prefs::deleteAll();
        Prefs::setInt("mode_is", progress::kMultiplayer);
        Prefs::setInt("selected_multi_level_is", 0);
        Prefs::setFloat("player_coins", 0.0f);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        engine.step(kFrame);
        gm = GameManager::instance.get();
        race = kits::RaceManager::instance.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(race, nullptr);
        car = gm->vehiclePlayer[0].get();
        camera = scene().findPath("CarCamera");
    }
    void TearDown() override { Log::setEcho(true); }

    Scene& scene() { return *engine.activeScene(); }
    bool shown(const char* path) {
        const Object* o = scene().findPath(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* path) { return scene().findPath(path)->getComponent<Text>()->text; }
    // Runs frames until `done`, checking the camera keeps close behind the
    // car while the car is out; false when `seconds` pass first.
    template <class F>
    bool runUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.step(kFrame);
            if (car->activeInHierarchy() && camera->activeInHierarchy()) {
                const float gap = glm::distance(camera->transform().position(), car->transform().position());
                if (gap > farthestCamera) farthestCamera = gap;
            }
        }
        return done();
    }

    static constexpr double kFrame = 1.0 / 60.0;
    Engine engine;
    GameManager* gm = nullptr;
    kits::RaceManager* race = nullptr;
    Object* car = nullptr;
    Object* camera = nullptr;
    float farthestCamera = 0.0f;
};

}  // namespace

// The race starts at once: the player's car at the back of a grid of four,
// the car camera behind it, the race HUD up with the place, lap and clock.
TEST_F(RaceInGamePlay, StartsOnTheGridWithTheCameraBehindTheCarAndTheRaceHud) {
    ASSERT_TRUE(race->racing);
    ASSERT_EQ(race->standings().size(), 4u);
    EXPECT_EQ(race->player(), car->getComponent<kits::Racer>());
    EXPECT_EQ(race->player()->rank, 4) << "the player starts behind the rivals";
    EXPECT_EQ(camera->getComponent<kits::CarCamera>()->target.get(), car);
    EXPECT_LT(glm::distance(camera->transform().position(), car->transform().position()), 10.0f);
    EXPECT_GT(camera->transform().position().y, car->transform().position().y + 1.0f) << "above the car, not under it";
    EXPECT_TRUE(shown("RaceCanvas/Figures"));
    EXPECT_EQ(text("RaceCanvas/Figures/Position/Value"), "4/4");
    EXPECT_EQ(text("RaceCanvas/Figures/Lap/Value"), "1/2");
    EXPECT_EQ(scene().findPath("RaceCanvas/Figures/Minimap")->getComponent<kits::Minimap>()->target.get(), car)
        << "the race's map is centred on the car, the rivals round it";
    EXPECT_FALSE(shown("RobotCanvas"));
    EXPECT_FALSE(shown("CarCanvas"));
}

// Driven well (here by the kit's own driver, threading between rivals held
// on the grid: the kit's drivers do not overtake), the player takes first place: the camera stays on the car all the
// way, and the win pays the track's own reward and unlocks nothing.
TEST_F(RaceInGamePlay, FirstPlaceWinsAndPaysTheTracksReward) {
    Prefs::setInt("UnlockedLevels", 3);
    for (const char* rival : {"Rivals/Rival1", "Rivals/Rival2", "Rivals/Rival3"})
        scene().findPath(rival)->getComponent<kits::RaceDriver>()->speed = 0.0f;
    car->getComponent<kits::CarController>()->setEnabled(false);
    auto& autopilot = car->addComponent<kits::RaceDriver>();
    autopilot.speed = 16.0f;
    autopilot.laneOffset = 0.0f;
    ASSERT_TRUE(runUntil([&] { return race->raceEnded; }, 200.0));
    std::string times;
    for (const kits::Racer* r : race->standings()) times += r->object().name() + " " + std::to_string(r->finishTime) + "; ";
    EXPECT_EQ(race->playerRank, 1) << times << "recoveries " << autopilot.recoveries;
    EXPECT_LT(farthestCamera, 15.0f) << "the camera followed the car round the track";
    EXPECT_TRUE(shown("MissionCanvas/MultiplayerResult"));
    EXPECT_EQ(text("MissionCanvas/MultiplayerResult/Rank"), "1");
    EXPECT_FALSE(shown("RaceCanvas/Figures")) << "the result has the screen";
    ASSERT_TRUE(runUntil([&] { return shown("MatchCanvas/WinPanel/Card/MenuButton"); }, 40.0));
    const int reward = scene().findPath("MultiplayerTracks/Track0")->getComponent<LevelStats>()->reward;
    EXPECT_EQ(reward, 800);
    EXPECT_FLOAT_EQ(Prefs::getFloat("player_coins"), static_cast<float>(reward));
    EXPECT_EQ(Prefs::getInt("UnlockedLevels"), 3);
    EXPECT_TRUE(engine.analytics().contains("Multiplayer Mode Level 01 win"));
}

// A player who never gets going is last once the rivals are home: the race
// is lost, with no revive offered (a revive brings back no rival).
TEST_F(RaceInGamePlay, LastPlaceLosesWithNoReviveOffer) {
    bool reviveOffered = false;
    ASSERT_TRUE(runUntil([&] {
        reviveOffered = reviveOffered || shown("MatchCanvas/RevivePanel");
        return shown("MatchCanvas/LosePanel");
    }, 240.0));
    EXPECT_FALSE(reviveOffered);
    EXPECT_EQ(race->playerRank, 4);
    EXPECT_EQ(text("MissionCanvas/MultiplayerResult/Rank"), "4");
    EXPECT_FLOAT_EQ(Prefs::getFloat("player_coins"), 0.0f);
    EXPECT_TRUE(engine.analytics().contains("Multiplayer Mode Level 01 lose"));
    EXPECT_FALSE(engine.analytics().contains("Multiplayer Mode Level 01 win"));
}

// A track whose data gives no reward pays the level reward's default, and
// says so in the log.
TEST_F(RaceInGamePlay, ATrackWithNoRewardPaysTheDefaultLogged) {
    Object* track = scene().findPath("MultiplayerTracks/Track0");
    track->removeComponent(*track->getComponent<LevelStats>());
    engine.step(kFrame);
    gm->multiplayer_race_end(1);
    ASSERT_TRUE(runUntil([&] { return shown("MatchCanvas/WinPanel/Card/MenuButton"); }, 40.0));
    EXPECT_FLOAT_EQ(Prefs::getFloat("player_coins"), 500.0f);
    EXPECT_TRUE(Log::contains("no level data on Track0, paying 500"));
}
