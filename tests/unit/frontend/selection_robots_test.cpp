/*
 * Checks which body, skin and material a confirmed robot stores, how buying and pairing change
 * ownership, and how browsing moves the model, the arrows and the stat bars. The panel tests call
 * open() for a panel of seven robots, step through it or set its position, then confirm or buy and
 * read Prefs, coins and objects back. Ownership is saved state, and showing a robot can itself
 * change it, so the order of browsing matters. The last test needs no panel and checks the profile
 * table alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/car_selection.h"
#include "progress/player_prefs_manager.h"
#include "selection_fixture.h"

using namespace platform;

namespace {

constexpr int kRobots = 7;

// The robot panel with seven models priced 0, 100, …, 600, and stat
// profiles far apart so a bar shows which robot it belongs to.
class RobotPanelTest : public SelectionTest {
protected:
    CarSelection& open(bool grantRobot0 = true) {
        if (grantRobot0) PlayerPrefsManager::SetRobotStatus(0, true);
        load([this](Scene& s) {
            // The panel is built inactive and switched on after its fields are filled, because it
            // picks and shows its robot when it becomes active. Active from the start, it would
            // open on empty lists.
            Object& panel = make(s, "RobotSelection", nullptr, false);
            panel.addComponent<AudioSource>();
            auto& c = panel.addComponent<CarSelection>();
            c.Cars = models(s, "Robot", kRobots);
            for (int i = 0; i < kRobots; ++i) c.coinPrices.push_back(100.0f * static_cast<float>(i));
            c.statsFIllerImages = bars(s, 4);
            c.power = {0.2f, 0.5f, 0.9f};
            c.weight = {0.3f, 0.6f, 0.8f};
            c.grip = {0.4f, 0.1f, 0.7f};
            c.shiftTime = {0.5f, 0.2f, 0.6f};
            c.nextButton = ref(s, "Next");
            c.previousButton = ref(s, "Previous");
            c.buyButton = ref(s, "Buy");
            c.selectButton = ref(s, "Select");
            c.buyButtonText = label(s, "Price");
            c.playerCoinsText = label(s, "Coins");
            c.NotEnoughCoins = ref(s, "NotEnough", false);
            c.CarRobotSelectionObject = Ref<Object>(&panel);
            c.mainMenuNewObject = ref(s, "MainMenu", false);
            c.GunSelection = ref(s, "GunSelection");
            panel.setActive(true);
            sel = &c;
        });
        frames(1);
        return *sel;
    }
    // Walks one robot at a time, so each one passed is really shown, with its effects on
    // ownership. The target must lie between 0 and 6: browsing stops at the ends, so a target
    // beyond them would loop forever.
    void showRobot(int n) {
        while (sel->temp < n) sel->Next();
        while (sel->temp > n) sel->Previous();
    }
    float bar(int i) const { return sel->statsFIllerImages[static_cast<size_t>(i)]->fillAmount; }
    CarSelection* sel = nullptr;
};

TEST_F(RobotPanelTest, ConfirmingStoresTheBodyTheSkinAndTheMaterials) {
    struct Case {
        int robot;
        int body, skin1, skin2;  // -1: left as the store held it (7)
        int tex;
    };
    // Robots 0 to 3 use body 0 and robots 4 to 6 body 1, and a choice writes the skin of its own
    // body alone. Robots 0 and 1 share body and skin, so just the material index tells them apart.
    const Case cases[] = {
        {0, 0, 0, -1, 0}, {1, 0, 0, -1, 1}, {2, 0, 1, -1, 2}, {3, 0, 2, -1, 3},
        {4, 1, -1, 0, 4}, {5, 1, -1, 1, 5}, {6, 1, -1, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.robot));
        // 7 is none of the expected values, so a key that still holds 7 afterwards was not
        // written.
        for (const char* key : {"currentPlayer", "player_1_selected_skin_is", "player_2_selected_skin_is"}) Prefs::setInt(key, 7);
        for (int i = 0; i < kRobots; ++i) PlayerPrefsManager::SetRobotStatus(i, true);
        // Without this key, walking onto robot 1 would take back the ownership just granted.
        Prefs::setInt("Firsttime", 1);
        open();
        showRobot(c.robot);
        sel->SelectCar();
        EXPECT_EQ(Prefs::getInt("currentPlayer"), c.body);
        EXPECT_EQ(Prefs::getInt("player_1_selected_skin_is"), c.skin1 < 0 ? 7 : c.skin1);
        EXPECT_EQ(Prefs::getInt("player_2_selected_skin_is"), c.skin2 < 0 ? 7 : c.skin2);
        EXPECT_EQ(Prefs::getInt("MyRobotTex"), c.tex);
        EXPECT_EQ(Prefs::getInt("MyCarTex"), c.tex);
        EXPECT_TRUE(active(sel->mainMenuNewObject));
        EXPECT_FALSE(active(sel->CarRobotSelectionObject));
        EXPECT_FALSE(active(sel->GunSelection));
    }
}

TEST_F(RobotPanelTest, ARobotNoLevelCanPaintIsNeverConfirmed) {
    // The table stops at robot 6: a later one would play in the scene's own look.
    EXPECT_EQ(CarSelection::choiceFor(7).body, -1);
    open();
    Prefs::setInt("MyRobotTex", 2);
    // The position is set past the table by hand, since Next() stops at robot 6. Both ways of
    // confirming must then leave the stored material at 2.
    sel->temp = CarSelection::kPaintedRobots;
    sel->SelectCar();
    sel->CarSelected();
    EXPECT_EQ(Prefs::getInt("MyRobotTex"), 2);
    EXPECT_TRUE(Log::contains("has no body or skin in a level"));
}

TEST_F(RobotPanelTest, TheSecondConfirmationPlaysRobot3OnTheBodyItsSkinPaints) {
    open();
    for (int robot : {0, 3, 4, 6}) {
        sel->temp = robot;
        sel->CarSelected();
        EXPECT_EQ(Prefs::getInt("currentPlayer"), robot < 4 ? 0 : 1) << "robot " << robot;
        EXPECT_EQ(Prefs::getInt("MyRobotTex"), robot);
    }
}

TEST_F(RobotPanelTest, BuyingPaysThePriceOnlyWhenTheCoinsCoverIt) {
    struct Case {
        float coins;
        int robot;  // priced 100 × robot
        bool bought;
        float left;
    };
    // The first row pays exactly the price of 400 and ends at 0; the third is one coin short and
    // must keep its 399. The second has 1000 - 200 = 800 left.
    const Case cases[] = {{400.0f, 4, true, 0.0f}, {1000.0f, 2, true, 800.0f}, {399.0f, 4, false, 399.0f},
                          {0.0f, 3, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("robot " + std::to_string(c.robot) + " with " + std::to_string(c.coins));
        // Without this, robot 4 would still be owned from the first row when the third row tries
        // to buy it.
        Prefs::deleteAll();
        PlayerPrefsManager::SetPlayerCoins(c.coins);
        open();
        showRobot(c.robot);
        EXPECT_TRUE(active(sel->buyButton));
        EXPECT_EQ(sel->buyButtonText->text, std::to_string(100 * c.robot));
        sel->Buy();
        EXPECT_EQ(PlayerPrefsManager::GetRobotStatus(c.robot), c.bought);
        EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), c.left);
        EXPECT_EQ(active(sel->NotEnoughCoins), !c.bought);
        EXPECT_EQ(active(sel->selectButton), c.bought);
        EXPECT_EQ(sel->playerCoinsText->text, std::to_string(static_cast<int>(c.left)));
        sel->DisableNotEnough();
        EXPECT_FALSE(active(sel->NotEnoughCoins));
    }
}

TEST_F(RobotPanelTest, Robot1IsForSaleUntilBoughtThoughRobot0UnlocksIt) {
    PlayerPrefsManager::SetPlayerCoins(150.0f);
    open();
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(1)) << "showing robot 0 unlocks its pair";
    sel->Next();
    EXPECT_FALSE(PlayerPrefsManager::GetRobotStatus(1)) << "showing robot 1 takes it back";
    EXPECT_TRUE(active(sel->buyButton));
    // Buying sets Firsttime to 1, and from then on showing robot 1 no longer takes it back. The
    // trip to robot 0 and back below proves it; the price leaves 150 - 100 = 50 coins.
    sel->Buy();
    EXPECT_EQ(Prefs::getInt("Firsttime"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 50.0f);
    sel->Previous();
    sel->Next();
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(1));
    EXPECT_TRUE(active(sel->selectButton));
}

TEST_F(RobotPanelTest, Robot1GrantedWhileOnShowIsKept) {
    open();
    sel->Next();
    ASSERT_FALSE(PlayerPrefsManager::GetRobotStatus(1));
    // A rewarded video grants the robot on show and asks for a refresh.
    PlayerPrefsManager::SetRobotStatus(sel->temp, true);
    // The refresh finds robot 1 owned while it is on show and sets Firsttime, just as a purchase
    // does, so browsing away and back keeps it.
    sel->CheckRobotStatus(sel->temp);
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(1));
    EXPECT_EQ(Prefs::getInt("Firsttime"), 1);
    sel->Previous();
    sel->Next();
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(1));
}

TEST_F(RobotPanelTest, ABoughtRobotOwnsItsPartnerToo) {
    PlayerPrefsManager::SetPlayerCoins(400.0f);
    open();
    showRobot(4);
    // Robot 4 uses up all 400 coins, so robot 5, priced 500, can be owned through the pair alone.
    // A pair is an even number and the odd one after it, such as 12 and 13.
    sel->Buy();
    sel->Next();
    EXPECT_TRUE(PlayerPrefsManager::GetRobotStatus(5));
    EXPECT_TRUE(active(sel->selectButton)) << "robot 5 is offered without payment";
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetPlayerCoins(), 0.0f);
    EXPECT_EQ(CarSelection::partnerOf(12), 13);
    EXPECT_EQ(CarSelection::partnerOf(13), 12);
}

TEST_F(RobotPanelTest, BrowsingStopsAtTheEndsAndHidesTheirArrows) {
    open();
    EXPECT_EQ(sel->temp, 0);
    EXPECT_FALSE(active(sel->previousButton));
    sel->Previous();
    EXPECT_EQ(sel->temp, 0);
    EXPECT_TRUE(active(sel->Cars[0]));
    showRobot(kRobots - 1);
    EXPECT_FALSE(active(sel->nextButton));
    sel->Next();
    EXPECT_EQ(sel->temp, kRobots - 1);
    EXPECT_EQ(sel->actvated_car, kRobots - 1);
    int shown = 0;
    for (const auto& m : sel->Cars) shown += active(m) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(active(sel->Cars[kRobots - 1]));
}

TEST_F(RobotPanelTest, QuickBrowsingLeavesTheBarsOfTheRobotShown) {
    open();
    sel->Next();
    sel->Next();  // robot 2: profile 1, the highest power bar
    // After three frames the bars may still be on their way to robot 2's values, such as a power
    // of 0.5. That fill must not go on once robot 1 is shown, or the bar would end away from robot
    // 1's 0.2.
    frames(3);
    sel->Previous();  // robot 1: profile 0
    settle();
    EXPECT_FLOAT_EQ(bar(0), sel->power[0]);
    EXPECT_FLOAT_EQ(bar(1), sel->weight[0]);
    EXPECT_FLOAT_EQ(bar(2), sel->grip[0]);
    EXPECT_FLOAT_EQ(bar(3), sel->shiftTime[0]);
}

TEST_F(RobotPanelTest, AStoredBodyOutsideTheModelsOpensOnTheFirst) {
    for (int stored : {-3, 9}) {
        PlayerPrefsManager::SetCurrentPlayer(stored);
        Log::clearRecent();
        open();
        EXPECT_EQ(sel->temp, 0) << stored;
        EXPECT_TRUE(active(sel->Cars[0]));
        EXPECT_TRUE(Log::contains("Robot " + std::to_string(stored) + " is outside"));
    }
}

TEST_F(RobotPanelTest, ClosingThePanelHidesItsModelAndReopeningStartsOnTheBody) {
    PlayerPrefsManager::SetCurrentPlayer(1);
    open();
    EXPECT_EQ(sel->temp, 1);
    sel->Next();
    // Closing hides model 2, and reopening goes by the stored body 1, not by the robot last
    // browsed to.
    sel->object().setActive(false);
    EXPECT_FALSE(active(sel->Cars[2]));
    sel->object().setActive(true);
    EXPECT_EQ(sel->temp, 1);
    EXPECT_TRUE(active(sel->Cars[1]));
}

TEST_F(RobotPanelTest, BackToMenuLoadsTheMainMenuSceneWithItsProgress) {
    addScene("MainMenu", [](Scene& s) { s.createObject("Menu"); });
    open();
    Image& filler = make(scene(), "Filler").addComponent<Image>();
    sel->LoadingFiller = Ref<Image>(&filler);
    sel->LoadingDailog = ref(scene(), "Loading", false);
    sel->BackToMenu();
    EXPECT_TRUE(active(sel->LoadingDailog));
    EXPECT_EQ(sel->asyncLevelLoad.sceneName, "MainMenu");
    frames(2);
    EXPECT_GT(filler.fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(sel->asyncLevelLoad.progress, filler.fillAmount);
    frames(120);
    EXPECT_EQ(scene().name(), "MainMenu");
}

TEST(RobotTables, StatProfilesRepeatInThrees) {
    // The profile is n / 2 in whole numbers, modulo 3: robot 5 gives 2, while robot 6 gives 3 and
    // so profile 0 again. Numbers outside 0 to 13 give -1.
    const int expected[] = {0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0, 0};
    for (int n = 0; n < CarSelection::kMaxRobots; ++n) EXPECT_EQ(CarSelection::statProfile(n), expected[n]) << n;
    EXPECT_EQ(CarSelection::statProfile(14), -1);
    EXPECT_EQ(CarSelection::statProfile(-1), -1);
}

}  // namespace
