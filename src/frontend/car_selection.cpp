/*
 * Runs the robot panel: browsing, buying, confirming, and leaving for another scene. temp is the
 * robot on show and drives the rest; showRobot and the Next and Previous buttons set it, then
 * redraw the bars, arrows and buttons. CheckRobotStatus does more than draw: it also grants the
 * partner robot and can clear robot 1's ownership, so when it is called matters. SelectCar and
 * CarSelected turn temp into stored body and texture keys through choiceFor, while Loading starts
 * a scene load that onPhysicsStep follows.
 */
#include "frontend/car_selection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kits/ads/ad_service.h"
#include "platform/audio/audio.h"
#include "frontend/loading.h"
#include "platform/prefs.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

// The built-in watchCoins text of the shop catalog promises +300 COINS, so the two have to change
// together.
constexpr float kRewardCoins = 300.0f;

void keepAwake(Behaviour& b) { b.scene().engine().device().setKeepScreenAwake(true); }

}  // namespace

// Both robots of a pair share a profile, and the three profiles repeat from robot 6 on: robot 5
// gives 2, robot 6 gives 0, robot 14 gives -1.
int CarSelection::statProfile(int robot) {
    static constexpr std::array<int, kMaxRobots> kProfiles{0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0, 0};
    return robot >= 0 && robot < kMaxRobots ? kProfiles[static_cast<size_t>(robot)] : -1;
}

// An even robot pairs with the next one and an odd robot with the one before: 4 gives 5, and 5
// gives 4. For 0..13 the result stays within 0..13; CheckRobotStatus tests that range before
// calling.
int CarSelection::partnerOf(int robot) { return robot % 2 == 0 ? robot + 1 : robot - 1; }

// Robots 0 to 3 are skins of body 0, with 0 and 1 sharing skin 0; robots 4 to 6 are skins 0 to 2
// of body 1. Others get -1 throughout, which writes nothing.
CarSelection::Choice CarSelection::choiceFor(int robot) {
    switch (robot) {
        case 0:
        case 1: return {0, 0, -1};
        case 2: return {0, 1, -1};
        case 3: return {0, 2, -1};
        case 4: return {1, -1, 0};
        case 5: return {1, -1, 1};
        case 6: return {1, -1, 2};
        default: return {};
    }
}

// ---- showing ------------------------------------------------------------------------------------------

void CarSelection::statBars(int robot) {
    const int p = statProfile(robot);
    if (p < 0) return;
    // This order must match the order of the images in statsFIllerImages. The values are indexed
    // by profile, not by robot: robot 3 reads entry 1 of each list.
    const std::array<const std::vector<float>*, 4> stats{&power, &weight, &grip, &shiftTime};
    for (size_t i = 0; i < stats.size(); ++i) {
        const auto* bar = frontend::entry(statsFIllerImages, static_cast<int>(i));
        if (bar) PowerPanelAnimate(*bar, frontend::valueAt(*stats[i], p));
    }
}

void CarSelection::PowerPanelAnimate(Ref<Image> img, float amount) { m_bars.animate(*this, img, amount); }

void CarSelection::showRobot(int index) {
    frontend::showAll(Cars, false);
    // Must be set before CheckRobotStatus below, which plays its click through myAudio.
    myAudio = Ref<AudioSource>(object().getComponent<AudioSource>());
    UpdatePlayerCoinsText();
    temp = frontend::safeIndex(index, Cars.size(), "Robot");
    actvated_car = temp;
    frontend::showAt(Cars, temp, true);
    statBars(temp);
    CheckNextPrevButtons();
    CheckRobotStatus(temp);
    UpdatePlayerCoinsText();
    keepAwake(*this);
}

void CarSelection::onEnable() { showRobot(PlayerPrefsManager::GetCurrentPlayer()); }

void CarSelection::onStart() {
    scene().engine().analytics().progressionEvent(ProgressionStatus::Start, "Robot Selection");
    // Draws the robot temp holds by now, without reading the stored choice again as onEnable does.
    showRobot(temp);
}

void CarSelection::onDisable() { frontend::showAt(Cars, temp, false); }

void CarSelection::Next() {
    frontend::showAll(Cars, false);
    PlayClickSound();
    // The cast keeps an empty list harmless: the limit becomes -1 and temp stays put, where an
    // unsigned size minus one would wrap to a huge number.
    if (temp < static_cast<int>(Cars.size()) - 1) {
        ++temp;
        actvated_car = temp;
        frontend::showAt(Cars, temp, true);
        statBars(temp);
        CheckNextPrevButtons();
        CheckRobotStatus(temp);
    } else {
        frontend::showAt(Cars, temp, true);
    }
}

void CarSelection::Previous() {
    frontend::showAll(Cars, false);
    PlayClickSound();
    if (temp > 0) {
        --temp;
        actvated_car = temp;
        frontend::showAt(Cars, temp, true);
        statBars(temp);
        CheckNextPrevButtons();
        CheckRobotStatus(temp);
    } else {
        frontend::showAt(Cars, temp, true);
    }
}

void CarSelection::CheckNextPrevButtons() {
    setActive(nextButton, temp + 1 != static_cast<int>(Cars.size()));
    setActive(previousButton, temp != 0);
}

// ---- ownership and buying ------------------------------------------------------------------------------

void CarSelection::CheckRobotStatus(int index) {
    PlayClickSound();
    if (index == 1 && !progress::keys::Firsttime.on()) {
        // Until Firsttime is set, robot 1 loses the ownership that the pair rule gives it through
        // robot 0. Coming from robot 0, m_checkedRobot is 0, so the flag is cleared and the robot
        // is for sale. If it then becomes owned while still on show, the last check reads robot 1,
        // not owned, so the grant is kept and marked in Firsttime.
        const bool grantedOnShow = m_checkedRobot == 1 && !m_checkedOwned && PlayerPrefsManager::GetRobotStatus(1);
        if (grantedOnShow) progress::keys::Firsttime.set(1);
        // The one place an ownership flag is cleared, so it bypasses the accessor, which only grants.
        else progress::keys::robotStatus.set(1, 0);
    }
    // Runs after the clearing above, so a robot 1 that was just cleared does not count as owned
    // here and grants nothing to robot 0.
    if (index >= 0 && index < kMaxRobots && PlayerPrefsManager::GetRobotStatus(index)) {
        PlayerPrefsManager::SetRobotStatus(partnerOf(index), true);
    }
    const bool owned = PlayerPrefsManager::GetRobotStatus(index);
    if (owned) {
        setActive(buyButton, false);
        setActive(selectButton, true);
    } else {
        setActive(buyButton, true);
        frontend::setText(buyButtonText, frontend::coinText(frontend::valueAt(coinPrices, index)));
        setActive(selectButton, false);
    }
    // Stored last, because the test for robot 1 above needs the result of the previous check, not
    // of this one.
    m_checkedRobot = index;
    m_checkedOwned = owned;
}

void CarSelection::Buy() {
    PlayClickSound();
    const float price = frontend::valueAt(coinPrices, temp);
    const float coins = PlayerPrefsManager::GetPlayerCoins();
    // The coins, the robot and its first-purchase mark are one save.
    PrefsTransaction save;
    if (std::isfinite(coins) && std::isfinite(price) && coins >= price) {
        if (temp == 1 && !PlayerPrefsManager::GetRobotStatus(1)) {
            // Set before any further check: with Firsttime on, CheckRobotStatus no longer clears
            // robot 1, so the purchase below lasts.
            progress::keys::Firsttime.set(1);
            CheckRobotStatus(1);
        }
        // The result can be ignored, since the condition above already made the same test on the
        // same balance and price.
        frontend::spendCoins(price);
        PlayerPrefsManager::SetRobotStatus(temp, true);
        // Also grants the partner inside the same save: buying robot 2 unlocks robot 3 at no extra
        // cost.
        CheckRobotStatus(temp);
        UpdatePlayerCoinsText();
    } else {
        NotEnoughCoin();
    }
    save.commit();
    UpdatePlayerCoinsText();
    CheckRobotStatus(temp);
}

// ---- confirming ----------------------------------------------------------------------------------------

void CarSelection::SelectCar() {
    frontend::showAll(Cars, false);
    PlayClickSound();
    // A robot past the painted ones stores nothing, but the panel still closes and the main menu
    // opens below.
    if (temp >= kPaintedRobots) {
        Log::warning("Robot " + std::to_string(temp) + " has no body or skin in a level; the stored choice stays");
    } else {
        const Choice c = choiceFor(temp);
        PrefsTransaction save;
        // At most one skin key is written, so the other body keeps its skin. Robot 5 gives {1, -1,
        // 1}: skin 1 for body 2's key, body 1 as the current player, and 5 for both textures.
        if (c.skinOfBody1 >= 0) progress::keys::player_1_selected_skin_is.set(c.skinOfBody1);
        if (c.skinOfBody2 >= 0) progress::keys::player_2_selected_skin_is.set(c.skinOfBody2);
        if (c.body >= 0) PlayerPrefsManager::SetCurrentPlayer(c.body);
        progress::keys::MyRobotTex.set(temp);
        progress::keys::MyCarTex.set(temp);
        save.commit();
    }
    setActive(GunSelection, false);
    setActive(mainMenuNewObject, true);
    setActive(CarRobotSelectionObject, false);
}

void CarSelection::CarSelected() {
    if (temp >= kPaintedRobots) {
        Log::warning("Robot " + std::to_string(temp) + " has no body or skin in a level; the stored choice stays");
        return;
    }
    // Unlike SelectCar, this leaves the two skin keys untouched and keeps the panel open.
    PrefsTransaction save;
    progress::keys::MyRobotTex.set(temp);
    progress::keys::MyCarTex.set(temp);
    // The body is the one SelectCar stores, so the skin painted and the body played agree.
    if (const Choice c = choiceFor(temp); c.body >= 0) PlayerPrefsManager::SetCurrentPlayer(c.body);
    save.commit();
    Prefs::save();
}

// ---- coins, messages, leaving ----------------------------------------------------------------------------

void CarSelection::UpdatePlayerCoinsText() {
    frontend::setText(playerCoinsText, frontend::coinText(PlayerPrefsManager::GetPlayerCoins()));
}

void CarSelection::NotEnoughCoin() { setActive(NotEnoughCoins, true); }
void CarSelection::DisableNotEnough() { setActive(NotEnoughCoins, false); }

void CarSelection::AdCoins() {
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + kRewardCoins);
    UpdatePlayerCoinsText();
}

void CarSelection::PlayClickSound() { frontend::click(myAudio); }

void CarSelection::BackToMenu() {
    PlayClickSound();
    Loading("MainMenu");
}

void CarSelection::Loading(std::string sceneName) {
    // A second request during a load is ignored, and a load that fails to start leaves the loading
    // dialog hidden.
    if (asyncLevelLoad || !asyncLevelLoad.start(scene(), sceneName)) return;
    setActive(LoadingDailog, true);
    callOnce = true;
}

void CarSelection::onPhysicsStep(const Frame&) {
    // callOnce starts out true, so the load has to be tested as well; otherwise steps before any
    // load would go on to refresh it.
    if (!asyncLevelLoad || !callOnce) return;
    asyncLevelLoad.refresh();
    frontend::stepProgressLoading(asyncLevelLoad.load, LoadingFiller.get(), callOnce);
}

MECHDRIVE_CLASS(CarSelection) {
    cls.field("asyncLevelLoad", &CarSelection::asyncLevelLoad)
        .field("myAudio", &CarSelection::myAudio)
        .field("LoadingFiller", &CarSelection::LoadingFiller)
        .field("LoadingDailog", &CarSelection::LoadingDailog)
        .field("Cars", &CarSelection::Cars)
        .field("NotEnoughCoins", &CarSelection::NotEnoughCoins)
        .field("nextButton", &CarSelection::nextButton)
        .field("previousButton", &CarSelection::previousButton)
        .field("buyButton", &CarSelection::buyButton)
        .field("selectButton", &CarSelection::selectButton)
        .field("buyButtonText", &CarSelection::buyButtonText)
        .field("playerCoinsText", &CarSelection::playerCoinsText)
        .field("coinPrices", &CarSelection::coinPrices)
        .field("statsFIllerImages", &CarSelection::statsFIllerImages)
        .field("power", &CarSelection::power)
        .field("grip", &CarSelection::grip)
        .field("weight", &CarSelection::weight)
        .field("shiftTime", &CarSelection::shiftTime)
        .field("temp", &CarSelection::temp)
        .field("CarRobotSelectionObject", &CarSelection::CarRobotSelectionObject)
        .field("mainMenuNewObject", &CarSelection::mainMenuNewObject)
        .field("GunSelection", &CarSelection::GunSelection)
        .field("actvated_car", &CarSelection::actvated_car)
        .field("callOnce", &CarSelection::callOnce)
        .op("Next", &CarSelection::Next)
        .op("Previous", &CarSelection::Previous)
        .op("Buy", &CarSelection::Buy)
        .op("SelectCar", &CarSelection::SelectCar)
        .op("CarSelected", &CarSelection::CarSelected)
        .op("CheckRobotStatus", &CarSelection::CheckRobotStatus)
        .op("CheckNextPrevButtons", &CarSelection::CheckNextPrevButtons)
        .op("UpdatePlayerCoinsText", &CarSelection::UpdatePlayerCoinsText)
        .op("NotEnoughCoin", &CarSelection::NotEnoughCoin)
        .op("DisableNotEnough", &CarSelection::DisableNotEnough)
        .op("AdCoins", &CarSelection::AdCoins)
        .op("BackToMenu", &CarSelection::BackToMenu)
        .op("PlayClickSound", &CarSelection::PlayClickSound)
        .op("Loading", &CarSelection::Loading)
        .op("PowerPanelAnimate", &CarSelection::PowerPanelAnimate);
}
