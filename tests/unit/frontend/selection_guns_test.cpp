/*
 * Runs the robot gun panel and the car gun panel in one scene, covering browsing, buying,
 * unlocking by video, confirming and stat bars. A test first writes coins, owned guns or stored
 * choices, then calls open(), since the panels take up the stored state as they open. From there
 * it calls the panels' own methods and compares the objects shown with what PlayerPrefsManager
 * holds. Calling open() again loads a fresh scene over the same prefs, so tests with several rows
 * must clear whatever would carry over.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "frontend/car_gun_selection_manager.h"
#include "frontend/robot_gun_selection.h"
#include "progress/player_prefs_manager.h"
#include "selection_fixture.h"
#include "support/temp_dir.h"
#include "platform/prefs_store.h"

using namespace platform;

namespace {

// Both gun panels side by side: six robot guns priced 0, 50, …, 250 and three
// car guns priced 0, 70, 140 on the cars of two robot bodies.
class GunPanelTest : public SelectionTest {
protected:
    // Adds ownership of gun 0 on both panels and leaves other prefs alone, so what a test stored
    // beforehand is still there when the panels open. It may be called repeatedly; each call
    // replaces the scene and both panel pointers.
    void open() {
        PlayerPrefsManager::SetRobotGunStatus(0, true);
        PlayerPrefsManager::SetCarGunStatus(0, true);
        load([this](Scene& s) {
            // Made inactive and switched on only at the end, so the panel finds its references set
            // when it becomes active.
            Object& robotPanel = make(s, "RobotGunSelection", nullptr, false);
            robotPanel.addComponent<AudioSource>();
            auto& r = robotPanel.addComponent<RobotGunSelection>();
            r.Weapons = models(s, "Gun", RobotGunSelection::kGuns);
            r.rewardedButtons = models(s, "Watch", RobotGunSelection::kGuns);
            for (int i = 0; i < RobotGunSelection::kGuns; ++i) {
                // Damage climbs from 0.1 to 0.6 while range falls from 0.9 to 0.4, so those two
                // bars tell the guns apart. Recoil is 0.5 throughout and cannot.
                r.coinPrices.push_back(50.0f * static_cast<float>(i));
                r.damage.push_back(0.1f * static_cast<float>(i + 1));
                r.range.push_back(0.9f - 0.1f * static_cast<float>(i));
                r.recoil.push_back(0.5f);
            }
            r.statsFIllerImages = bars(s, 3);
            r.buyButton = ref(s, "RobotBuy");
            r.videoAdButton = ref(s, "RobotVideo");
            r.selectButton = ref(s, "RobotSelect");
            r.videoAdText = label(s, "VideoCount");
            r.buyButtonText = label(s, "RobotPrice");
            r.playerCoinsText = label(s, "RobotCoins");
            r.NotEnoughCoins = ref(s, "RobotNotEnough", false);
            r.nextButton = ref(s, "RobotNext");
            r.previousButton = ref(s, "RobotPrevious");
            robot = &r;

            Object& carPanel = make(s, "CarGunSelection", nullptr, false);
            auto& c = carPanel.addComponent<CarGunSelectionManager>();
            for (int body = 0; body < 2; ++body) {
                c.carsWithWeapons.push_back(ref(s, "Car" + std::to_string(body), false));
                // The guns hang below their car, so a gun is visible only when both it and its car
                // are active. That is why tests use activeInHierarchy for a gun on show and
                // activeSelf for one switched off itself.
                Object& guns = make(s, "Guns", c.carsWithWeapons.back().get());
                for (int g = 0; g < CarGunSelectionManager::kGuns; ++g) make(s, "CarGun" + std::to_string(g), &guns, false);
                c.weaponParent.emplace_back(&guns);
            }
            c.rewardedButtons = models(s, "CarWatch", CarGunSelectionManager::kGuns);
            c.coinPrices = {0.0f, 70.0f, 140.0f};
            c.damage = {0.3f, 0.6f, 0.9f};
            c.range = {0.4f, 0.5f, 0.8f};
            c.statsFIllerImages = bars(s, 2);
            c.buyButton = ref(s, "CarBuy");
            c.selectButton = ref(s, "CarSelect");
            c.buyButtonText = label(s, "CarPrice");
            c.playerCoinsText = label(s, "CarCoins");
            c.NotEnoughCoins = ref(s, "CarNotEnough", false);
            c.nextButton = ref(s, "CarNext");
            c.previousButton = ref(s, "CarPrevious");
            car = &c;
            // Comes after both panels are filled in, since activating them starts their work on
            // the stored guns and body.
            robotPanel.setActive(true);
            carPanel.setActive(true);
        });
        frames(1);
    }
    // Children come in the order they were made, so the child index is the gun index. Valid only
    // after open().
    Object* carGun(int body, int gun) const { return car->weaponParent[static_cast<size_t>(body)]->child(static_cast<size_t>(gun)); }
    // Both pointers are borrowed from the loaded scene and go stale once another scene replaces
    // it.
    RobotGunSelection* robot = nullptr;
    CarGunSelectionManager* car = nullptr;
};

TEST_F(GunPanelTest, BrowsingStopsAtEachPanelsEnds) {
    open();
    robot->Previous();
    EXPECT_EQ(robot->temp, 0);
    EXPECT_FALSE(active(robot->previousButton));
    // Eight steps over six guns: the extra ones must stay at 5 and not wrap round to 0. The car
    // panel gets four steps over three guns for the same reason.
    for (int i = 0; i < 8; ++i) robot->Next();
    EXPECT_EQ(robot->temp, 5);
    EXPECT_FALSE(active(robot->nextButton));
    EXPECT_TRUE(active(robot->Weapons[5]));
    EXPECT_FALSE(active(robot->Weapons[4]));

    car->Previous();
    EXPECT_EQ(car->temp, 0);
    for (int i = 0; i < 4; ++i) car->Next();
    EXPECT_EQ(car->temp, 2);
    EXPECT_FALSE(active(car->nextButton));
    EXPECT_TRUE(carGun(0, 2)->activeInHierarchy());
    EXPECT_FALSE(carGun(0, 1)->activeSelf());
}

TEST_F(GunPanelTest, BuyingEitherGunNeedsItsPriceAndAnEqualBalanceIsEnough) {
    struct Case {
        bool carPanel;
        int gun;
        float coins;
        bool bought;
    };
    // Robot gun 3 costs 3 * 50 = 150, so 150 buys it and 149 does not. Car gun 1 costs 70, and
    // 69.5 must not be rounded up to it.
    const Case cases[] = {{false, 3, 150.0f, true}, {false, 3, 149.0f, false}, {true, 2, 140.0f, true},
                          {true, 1, 69.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.carPanel ? "car" : "robot") + " gun " + std::to_string(c.gun));
        // Robot gun 3 is bought in the first row and must be unowned again for the second. This
        // has to come before the coins are set, or it would wipe them too.
        Prefs::deleteAll();
        PlayerPrefsManager::SetPlayerCoins(c.coins);
        open();
        if (c.carPanel) {
            while (car->temp < c.gun) car->Next();
            // Buy acts on the gun on show, which is why the panel was first stepped along to it.
            car->Buy();
            EXPECT_EQ(PlayerPrefsManager::GetCarGunStatus(c.gun), c.bought);
            EXPECT_EQ(active(car->NotEnoughCoins), !c.bought);
            EXPECT_EQ(active(car->selectButton), c.bought);
        } else {
            robot->viewSelectGun(c.gun);
            robot->Buy();
            EXPECT_EQ(PlayerPrefsManager::GetRobotGunStatus(c.gun), c.bought);
            EXPECT_EQ(active(robot->NotEnoughCoins), !c.bought);
            EXPECT_EQ(active(robot->selectButton), c.bought);
            EXPECT_EQ(robot->buyButtonText->text, c.bought ? "" : std::to_string(50 * c.gun));
        }
        // The bought rows hold exactly the price, so a purchase leaves 0; a refused one must not
        // touch the balance.
        EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), c.bought ? 0.0f : c.coins);
    }
}

TEST_F(GunPanelTest, ABalanceStoredAsNotANumberBuysNothing) {
    mdtest::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        // Lives in its own block so that this store is gone before SQLite opens the same file and
        // edits the row.
        PrefsStore made;
        ASSERT_TRUE(made.open(file));
        made.setFloat("player_coins", 40.0f);
    }
    // SQLite keeps a NaN as NULL: what a balance gone NaN leaves in the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = NULL WHERE key = 'player_coins'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Outlives the engine, which may still write while its scene unloads.
    static PrefsStore store;
    ASSERT_TRUE(store.open(file));
    // Must come before open(), which already writes ownership and lets the panels read the
    // balance.
    engine.usePrefs(store);
    open();
    // The dearest gun, at 250. Every ordered comparison with NaN is false, so a check written as
    // coins < price would let such a balance buy it.
    robot->viewSelectGun(5);
    robot->Buy();
    EXPECT_FALSE(PlayerPrefsManager::GetRobotGunStatus(5));
    EXPECT_TRUE(active(robot->NotEnoughCoins));
    EXPECT_EQ(robot->playerCoinsText->text, "0");
    while (car->temp < 2) car->Next();
    car->Buy();
    EXPECT_FALSE(PlayerPrefsManager::GetCarGunStatus(2));
    EXPECT_EQ(car->playerCoinsText->text, "0");
    // NaN equals nothing, itself included, so this also proves that the balance reads as a real
    // zero.
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 0.0f);
}

TEST_F(GunPanelTest, TwoVideosUnlockARobotGunAndAnOwnedGunOffersNone) {
    open();
    robot->viewSelectGun(3);
    EXPECT_TRUE(active(robot->rewardedButtons[3]));
    robot->WatchVideoAdToUnlock();
    EXPECT_EQ(robot->videoAdText->text, "1/2");
    EXPECT_FALSE(PlayerPrefsManager::GetRobotGunStatus(3));
    // The second video completes the count and grants ownership without touching coins.
    robot->WatchVideoAdToUnlock();
    EXPECT_EQ(Prefs::getInt("RobotVidLock3"), 2);
    EXPECT_TRUE(PlayerPrefsManager::GetRobotGunStatus(3));
    EXPECT_FALSE(active(robot->rewardedButtons[3]));
    // The gun is owned by now, so a further video must not raise the count.
    robot->WatchVideoAdToUnlock();
    EXPECT_EQ(Prefs::getInt("RobotVidLock3"), 2) << "the count never passes 2";
    // Stepping away and back makes the panel work out its buttons afresh, this time from the
    // stored ownership.
    robot->Next();
    robot->Previous();
    EXPECT_FALSE(active(robot->rewardedButtons[3])) << "browsing back shows no video for an owned gun";
    EXPECT_EQ(robot->videoAdText->text, "2/2");
    robot->Next();
    EXPECT_TRUE(active(robot->rewardedButtons[4]));
    // The count is kept per gun under its own key, so gun 4 starts at 0 although gun 3 is done.
    EXPECT_EQ(robot->videoAdText->text, "0/2");
}

TEST_F(GunPanelTest, ConfirmingStoresTheShownGun) {
    PlayerPrefsManager::SetRobotGunStatus(2, true);
    open();
    robot->viewSelectGun(2);
    robot->SelectRobot();
    EXPECT_EQ(PlayerPrefsManager::GetRobotGun(), 2);
    car->Next();
    car->SelectGun();
    EXPECT_EQ(PlayerPrefsManager::GetCarCurrentGun(), 1);
}

TEST_F(GunPanelTest, PanelsOpenOnTheStoredGunsAndBody) {
    PlayerPrefsManager::SetRobotGun(4);
    PlayerPrefsManager::SetCarCurrentGun(2);
    // The current player picks which body's car is shown, so the car gun to look for is on body 1.
    PlayerPrefsManager::SetCurrentPlayer(1);
    open();
    EXPECT_EQ(robot->temp, 4);
    EXPECT_TRUE(active(robot->Weapons[4]));
    EXPECT_EQ(car->temp, 2);
    EXPECT_TRUE(active(car->carsWithWeapons[1]));
    EXPECT_FALSE(active(car->carsWithWeapons[0]));
    EXPECT_TRUE(carGun(1, 2)->activeInHierarchy());
    // The cars stand outside the panel in the scene, so hiding the panel does not hide them by
    // itself. The panel has to switch off the car and the gun on it.
    car->object().setActive(false);
    EXPECT_FALSE(active(car->carsWithWeapons[1]));
    EXPECT_FALSE(carGun(1, 2)->activeSelf());
}

TEST_F(GunPanelTest, StoredIndicesOutsideThePanelsShowTheFirstEntries) {
    PlayerPrefsManager::SetRobotGun(17);
    PlayerPrefsManager::SetCarCurrentGun(-1);
    PlayerPrefsManager::SetCurrentPlayer(5);
    open();
    EXPECT_EQ(robot->temp, 0);
    EXPECT_TRUE(active(robot->Weapons[0]));
    EXPECT_EQ(car->temp, 0);
    EXPECT_TRUE(active(car->carsWithWeapons[0]));
    EXPECT_TRUE(carGun(0, 0)->activeInHierarchy());
    // The fallback to entry 0 is logged with the refused value, so a bad store can be told from a
    // player who really chose the first entry.
    for (const char* what : {"Robot gun 17", "Car gun -1", "Robot body 5"}) EXPECT_TRUE(Log::contains(what)) << what;
}

TEST_F(GunPanelTest, StatBarsFollowTheGunShownAtEachPanelsPace) {
    open();
    robot->viewSelectGun(5);
    frames(1);
    // Only one frame after gun 5, so the bars are turned round on their way: the damage target
    // drops from 0.6 to 0.2 and the range target rises from 0.4 to 0.8.
    robot->viewSelectGun(1);
    settle();
    EXPECT_FLOAT_EQ(robot->statsFIllerImages[0]->fillAmount, robot->damage[1]);
    EXPECT_FLOAT_EQ(robot->statsFIllerImages[1]->fillAmount, robot->range[1]);
    car->Next();
    car->Next();
    settle();
    EXPECT_FLOAT_EQ(car->statsFIllerImages[0]->fillAmount, car->damage[2]);
    EXPECT_FLOAT_EQ(car->statsFIllerImages[1]->fillAmount, car->range[2]);
}

TEST_F(GunPanelTest, AQuickStartStoresTheCareerLevelWhateverTheModeAndLoadsTheGame) {
    addScene("GamePlay", [](Scene& s) { s.createObject("Level"); });
    for (int mode : {0, 1, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Prefs::setInt("mode_is", mode);
        open();
        // open() leaves this reference unset, so it is added once the scene is loaded.
        robot->LoadingDailog = ref(scene(), "Loading", false);
        robot->SelectLevel(4);
        // Button 4 is stored as index 3, and always as the career level, unlike the level
        // selection, which picks a key by mode.
        EXPECT_EQ(PlayerPrefsManager::GetCurrentLevel(), 3);
        EXPECT_TRUE(active(robot->LoadingDailog));
        frames(2);
        EXPECT_TRUE(Log::contains("Async not loaded!")) << "no filler to show the progress on";
        // Long enough for the load to finish. The next row then leaves GamePlay again through
        // open().
        frames(120);
        EXPECT_EQ(scene().name(), "GamePlay");
    }
}

}  // namespace
