/*
 * Runs the robot gun panel around one index, temp, the gun on show: stepping, buying, video
 * unlocking and selecting all act on it. showStored takes the index from the saved choice, and
 * showGun moves it, changing the model, buttons, stat bars and video count together. Ownership,
 * coins and video counts live in saved progress, and CheckWeaponStatus rereads ownership to decide
 * which buttons show. Level buttons take another path: Loading starts a background scene load, and
 * the physics step then advances its progress bar.
 */
#include "frontend/robot_gun_selection.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "frontend/loading.h"
#include "platform/prefs.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {
constexpr float kRewardCoins = 300.0f;
}

void RobotGunSelection::PowerPanelAnimate(Ref<Image> img, float amount) { m_bars.animate(*this, img, amount); }

void RobotGunSelection::statBars() {
    // Bars and stats pair up by position, so statsFIllerImages must list the damage bar first,
    // then range, then recoil. A bar that entry does not find is skipped.
    const std::vector<float>* stats[] = {&damage, &range, &recoil};
    for (int i = 0; i < 3; ++i) {
        if (const auto* bar = frontend::entry(statsFIllerImages, i)) PowerPanelAnimate(*bar, frontend::valueAt(*stats[i], temp));
    }
}

void RobotGunSelection::showVideoCount() {
    frontend::setText(videoAdText,
                      std::to_string(progress::keys::RobotVidLock.get(temp)) + "/" + std::to_string(kVideosToUnlock));
}

// Both onStart and onEnable come here, so it has to stand being run twice in a row; StatBars helps
// by stopping a fill still running on the same bar. temp must be set before the status, bars,
// count and arrow buttons are refreshed, since they all read it. A saved index of 9 with six guns
// shows gun 0, and the saved value is left alone.
void RobotGunSelection::showStored() {
    // Replaces whatever the field held, so click sounds come from the audio source on this same
    // object.
    myAudio = Ref<AudioSource>(object().getComponent<AudioSource>());
    UpdatePlayerCoinsText();
    frontend::showAll(Weapons, false);
    temp = frontend::safeIndex(PlayerPrefsManager::GetRobotGun(), Weapons.size(), "Robot gun");
    frontend::showAt(Weapons, temp, true);
    CheckWeaponStatus(temp);
    UpdatePlayerCoinsText();
    statBars();
    showVideoCount();
    CheckNextPrevButtons();
    scene().engine().device().setKeepScreenAwake(true);
}

void RobotGunSelection::onStart() { showStored(); }

void RobotGunSelection::onEnable() {
    showStored();
    scene().engine().analytics().progressionEvent(ProgressionStatus::Start, "Gun Selection");
}

// Only the model is hidden here. The next enable starts again from the saved gun, so one that was
// merely browsed to is forgotten.
void RobotGunSelection::onDisable() { frontend::showAt(Weapons, temp, false); }

// The old model and its video button are hidden before temp changes, because afterwards nothing
// remembers the old index. The index is not checked here; each caller makes sure it lies within
// Weapons.
void RobotGunSelection::showGun(int index) {
    frontend::showAt(Weapons, temp, false);
    frontend::showAt(rewardedButtons, temp, false);
    temp = index;
    // The video button follows ownership: an owned gun offers no video.
    CheckWeaponStatus(temp);
    frontend::showAt(Weapons, temp, true);
    statBars();
    showVideoCount();
}

void RobotGunSelection::Next() {
    // Two limits apply, the fixed gun count and the models actually present. With six models the
    // last step goes from 4 to 5; with four models it goes from 2 to 3.
    if (temp <= kGuns - 2 && temp + 1 < static_cast<int>(Weapons.size())) showGun(temp + 1);
    CheckNextPrevButtons();
}

void RobotGunSelection::Previous() {
    if (temp > 0) showGun(temp - 1);
    CheckNextPrevButtons();
}

void RobotGunSelection::viewSelectGun(int index) {
    if (index < 0 || index >= static_cast<int>(Weapons.size())) {
        Log::warning("Robot gun " + std::to_string(index) + " is not on the panel; the gun shown stays");
        return;
    }
    showGun(index);
    CheckNextPrevButtons();
}

void RobotGunSelection::CheckNextPrevButtons() {
    // This is the same limit Next uses, so the button goes off exactly where Next would stop
    // moving: at index 5 with six models, at 3 with four.
    setActive(nextButton, temp < std::min(kGuns, static_cast<int>(Weapons.size())) - 1);
    setActive(previousButton, temp != 0);
}

// The buy, video and select buttons are shared by all guns, while rewardedButtons holds one per
// gun. Only the entry for index is touched, which is why showGun has to hide the previous gun's
// entry itself.
void RobotGunSelection::CheckWeaponStatus(int index) {
    if (PlayerPrefsManager::GetRobotGunStatus(index)) {
        frontend::setText(buyButtonText, "");
        frontend::showAt(rewardedButtons, index, false);
        setActive(buyButton, false);
        setActive(videoAdButton, false);
        setActive(selectButton, true);
    } else {
        frontend::showAt(rewardedButtons, index, true);
        setActive(buyButton, true);
        setActive(videoAdButton, true);
        frontend::setText(buyButtonText, frontend::coinText(frontend::valueAt(coinPrices, index)));
        setActive(selectButton, false);
    }
}

void RobotGunSelection::Buy() {
    PlayClickSound();
    // The coin payment and the ownership flag are both written before the commit, so they belong
    // to one save. A refused payment changes neither and opens the not-enough-coins note instead.
    // The refresh comes last because it rereads the balance and the ownership.
    PrefsTransaction save;
    if (frontend::spendCoins(frontend::valueAt(coinPrices, temp))) PlayerPrefsManager::SetRobotGunStatus(temp, true);
    else NotEnoughCoin();
    save.commit();
    UpdatePlayerCoinsText();
    CheckWeaponStatus(temp);
}

void RobotGunSelection::WatchVideoAdToUnlock() {
    // An owned gun has nothing left to unlock, so its count never passes 2.
    if (PlayerPrefsManager::GetRobotGunStatus(temp)) return;
    // The first video stores 1 and the second stores 2, which also sets ownership in the same
    // transaction. The cap keeps a larger stored count from showing as something like 5/2.
    const int watched = std::min(progress::keys::RobotVidLock.get(temp) + 1, kVideosToUnlock);
    PrefsTransaction save;
    progress::keys::RobotVidLock.set(temp, watched);
    if (watched >= kVideosToUnlock) PlayerPrefsManager::SetRobotGunStatus(temp, true);
    save.commit();
    if (watched >= kVideosToUnlock) CheckWeaponStatus(temp);
    showVideoCount();
}

void RobotGunSelection::SelectRobot() {
    PlayClickSound();
    // This is the index showStored reads back. Ownership is not tested here; the method relies on
    // CheckWeaponStatus offering the select button for owned guns only.
    PlayerPrefsManager::SetRobotGun(temp);
    Prefs::save();
}

void RobotGunSelection::SelectLevel(int levelNo) {
    PlayClickSound();
    // Level buttons count from 1 and the stored level from 0, so button 3 stores 2. It is stored
    // before the load starts, so that the gameplay scene finds it.
    PlayerPrefsManager::SetCurrentLevel(levelNo - 1);
    Loading("GamePlay");
}

void RobotGunSelection::Loading(std::string sceneName) {
    // A second press while a load is under way is ignored. If the load cannot start, the method
    // leaves before the loading dialog opens, so the panel stays usable.
    if (asyncLevelLoad || !asyncLevelLoad.start(scene(), sceneName)) return;
    setActive(LoadingDailog, true);
    callOnce = true;
}

void RobotGunSelection::onPhysicsStep(const Frame&) {
    // callOnce is already true on a fresh panel, so it is the test on the load that keeps this
    // idle until Loading has started one.
    if (!asyncLevelLoad || !callOnce) return;
    asyncLevelLoad.refresh();
    if (!frontend::stepProgressLoading(asyncLevelLoad.load, LoadingFiller.get(), callOnce)) Log::info("Async not loaded!");
}

void RobotGunSelection::UpdatePlayerCoinsText() {
    frontend::setText(playerCoinsText, frontend::coinText(PlayerPrefsManager::GetPlayerCoins()));
}
void RobotGunSelection::NotEnoughCoin() { setActive(NotEnoughCoins, true); }
void RobotGunSelection::DisableNotEnough() { setActive(NotEnoughCoins, false); }
void RobotGunSelection::AdCoins() {
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + kRewardCoins);
    UpdatePlayerCoinsText();
}
void RobotGunSelection::PlayClickSound() { frontend::click(myAudio); }
void RobotGunSelection::BackToMenu() { PlayClickSound(); }

// The strings are the names the fields and operations are registered under, odd spellings
// included. Renaming a member in C++ does not require changing its string, and anything that looks
// it up by name depends on the string staying the same.
MECHDRIVE_CLASS(RobotGunSelection) {
    cls.field("asyncLevelLoad", &RobotGunSelection::asyncLevelLoad)
        .field("statsFIllerImages", &RobotGunSelection::statsFIllerImages)
        .field("damage", &RobotGunSelection::damage)
        .field("range", &RobotGunSelection::range)
        .field("recoil", &RobotGunSelection::recoil)
        .field("myAudio", &RobotGunSelection::myAudio)
        .field("LoadingFiller", &RobotGunSelection::LoadingFiller)
        .field("LoadingDailog", &RobotGunSelection::LoadingDailog)
        .field("Weapons", &RobotGunSelection::Weapons)
        .field("rewardedButtons", &RobotGunSelection::rewardedButtons)
        .field("NotEnoughCoins", &RobotGunSelection::NotEnoughCoins)
        .field("buyButton", &RobotGunSelection::buyButton)
        .field("videoAdButton", &RobotGunSelection::videoAdButton)
        .field("selectButton", &RobotGunSelection::selectButton)
        .field("videoAdText", &RobotGunSelection::videoAdText)
        .field("buyButtonText", &RobotGunSelection::buyButtonText)
        .field("playerCoinsText", &RobotGunSelection::playerCoinsText)
        .field("coinPrices", &RobotGunSelection::coinPrices)
        .field("temp", &RobotGunSelection::temp)
        .field("callOnce", &RobotGunSelection::callOnce)
        .field("nextButton", &RobotGunSelection::nextButton)
        .field("previousButton", &RobotGunSelection::previousButton)
        .op("Next", &RobotGunSelection::Next)
        .op("Previous", &RobotGunSelection::Previous)
        .op("viewSelectGun", &RobotGunSelection::viewSelectGun)
        .op("Buy", &RobotGunSelection::Buy)
        .op("WatchVideoAdToUnlock", &RobotGunSelection::WatchVideoAdToUnlock)
        .op("SelectRobot", &RobotGunSelection::SelectRobot)
        .op("SelectLevel", &RobotGunSelection::SelectLevel)
        .op("CheckWeaponStatus", &RobotGunSelection::CheckWeaponStatus)
        .op("CheckNextPrevButtons", &RobotGunSelection::CheckNextPrevButtons)
        .op("UpdatePlayerCoinsText", &RobotGunSelection::UpdatePlayerCoinsText)
        .op("NotEnoughCoin", &RobotGunSelection::NotEnoughCoin)
        .op("DisableNotEnough", &RobotGunSelection::DisableNotEnough)
        .op("AdCoins", &RobotGunSelection::AdCoins)
        .op("PlayClickSound", &RobotGunSelection::PlayClickSound)
        .op("BackToMenu", &RobotGunSelection::BackToMenu)
        .op("Loading", &RobotGunSelection::Loading)
        .op("PowerPanelAnimate", &RobotGunSelection::PowerPanelAnimate);
}
