/*
 * Runs the car gun panel: one gun model at a time stands on the current body's car, with its stat
 * bars, price and buttons. showStored reads the body and gun from the prefs into m_body and temp;
 * the other methods act on that pair, so it has to run first. Next and Previous move temp and
 * redraw, Buy records ownership, and only SelectGun stores the choice, so browsing alone leaves
 * the stored gun as it was.
 */
#include "frontend/car_gun_selection_manager.h"

#include <algorithm>

#include "kits/ads/ad_service.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

void CarGunSelectionManager::PowerPanelAnimate(Ref<Image> img, float amount) { m_bars.animate(*this, img, amount); }

// Bar 0 shows damage and bar 1 range, both looked up by the gun on show. A missing bar is skipped
// without stopping the other.
void CarGunSelectionManager::statBars() {
    const std::vector<float>* stats[] = {&damage, &range};
    for (int i = 0; i < 2; ++i) {
        if (const auto* bar = frontend::entry(statsFIllerImages, i)) PowerPanelAnimate(*bar, frontend::valueAt(*stats[i], temp));
    }
}

// A gun is found by position: gun n is child n of the body's weaponParent entry, so the children
// must stand in the same order as damage, range and coinPrices. Callers take null to mean there is
// no such gun.
Object* CarGunSelectionManager::gunModel(int gun) const {
    Object* parent = frontend::objectAt(weaponParent, m_body);
    if (!parent || gun < 0) return nullptr;
    return parent->child(static_cast<size_t>(gun));
}

void CarGunSelectionManager::showStored() {
    myAudio = Ref<AudioSource>(object().getComponent<AudioSource>());
    UpdatePlayerCoinsText();
    // The body is settled first because weaponParent is indexed by it and the gun limit below
    // depends on that parent. A stored body outside carsWithWeapons becomes 0.
    m_body = frontend::safeIndex(PlayerPrefsManager::GetCurrentPlayer(), carsWithWeapons.size(), "Robot body");
    const Object* parent = frontend::objectAt(weaponParent, m_body);
    // The stored gun must fit both the mounted models and kGuns: with two models, a stored gun 2
    // falls back to 0. Without a parent, kGuns alone is the limit.
    const size_t guns = parent ? std::min<size_t>(parent->childCount(), kGuns) : kGuns;
    temp = frontend::safeIndex(PlayerPrefsManager::GetCarCurrentGun(), guns, "Car gun");
    frontend::showAll(carsWithWeapons, false);
    frontend::showAt(carsWithWeapons, m_body, true);
    if (parent) {
        for (size_t i = 0; i < parent->childCount(); ++i) parent->child(i)->setActive(false);
    }
    if (Object* gun = gunModel(temp)) gun->setActive(true);
    CheckWeaponStatus(temp);
    UpdatePlayerCoinsText();
    statBars();
    CheckNextPrevButtons();
    scene().engine().device().setKeepScreenAwake(true);
}

void CarGunSelectionManager::onStart() { showStored(); }

void CarGunSelectionManager::onEnable() {
    showStored();
    kits::AdService::showInterstitial();
}

void CarGunSelectionManager::onDisable() {
    frontend::showAt(carsWithWeapons, m_body, false);
    if (Object* gun = gunModel(temp)) gun->setActive(false);
}

void CarGunSelectionManager::Next() {
    // With kGuns at 3, temp may be at most 1 here, so the step lands on 2 at the latest. The model
    // check ends browsing earlier when fewer guns are mounted.
    if (temp <= kGuns - 2 && gunModel(temp + 1)) {
        PlayClickSound();
        // Has to run before temp changes: CheckWeaponStatus touches only the video button of the
        // index it is given, so the old gun's button would stay on screen.
        frontend::showAt(rewardedButtons, temp, false);
        if (Object* gun = gunModel(temp)) gun->setActive(false);
        ++temp;
        // The video button follows ownership: CheckWeaponStatus shows it only for a gun still for sale.
        CheckWeaponStatus(temp);
        if (Object* gun = gunModel(temp)) gun->setActive(true);
        statBars();
    }
    CheckNextPrevButtons();
}

void CarGunSelectionManager::Previous() {
    if (temp > 0) {
        PlayClickSound();
        frontend::showAt(rewardedButtons, temp, false);
        if (Object* gun = gunModel(temp)) gun->setActive(false);
        --temp;
        CheckWeaponStatus(temp);
        if (Object* gun = gunModel(temp)) gun->setActive(true);
        statBars();
    }
    CheckNextPrevButtons();
}

void CarGunSelectionManager::CheckNextPrevButtons() {
    // The same test as in Next, so the button is hidden exactly when Next would not move.
    setActive(nextButton, temp < kGuns - 1 && gunModel(temp + 1) != nullptr);
    setActive(previousButton, temp != 0);
}

void CarGunSelectionManager::CheckWeaponStatus(int index) {
    if (PlayerPrefsManager::GetCarGunStatus(index)) {
        frontend::showAt(rewardedButtons, index, false);
        setActive(buyButton, false);
        setActive(selectButton, true);
    } else {
        setActive(buyButton, true);
        frontend::showAt(rewardedButtons, index, true);
        frontend::setText(buyButtonText, frontend::coinText(frontend::valueAt(coinPrices, index)));
        setActive(selectButton, false);
    }
}

void CarGunSelectionManager::Buy() {
    PlayClickSound();
    // Groups the coin deduction and the ownership flag into one save, so that neither is stored
    // without the other.
    PrefsTransaction save;
    // A false result means no coins were taken, so the gun is granted only once it is paid for.
    // With 3000 coins and a price of 2500, 500 remain.
    if (frontend::spendCoins(frontend::valueAt(coinPrices, temp))) PlayerPrefsManager::SetCarGunStatus(temp, true);
    else NotEnoughCoin();
    save.commit();
    UpdatePlayerCoinsText();
    CheckWeaponStatus(temp);
}

// Relies on CheckWeaponStatus, which shows the select button only for an owned gun. showStored
// reads the stored value back.
void CarGunSelectionManager::SelectGun() {
    PlayClickSound();
    PlayerPrefsManager::SetCarCurrentGun(temp);
}

void CarGunSelectionManager::UpdatePlayerCoinsText() {
    frontend::setText(playerCoinsText, frontend::coinText(PlayerPrefsManager::GetPlayerCoins()));
}
void CarGunSelectionManager::NotEnoughCoin() { setActive(NotEnoughCoins, true); }
void CarGunSelectionManager::DisableNotEnough() { setActive(NotEnoughCoins, false); }
void CarGunSelectionManager::PlayClickSound() { frontend::click(myAudio); }
void CarGunSelectionManager::BackToMenu() { PlayClickSound(); }

MECHDRIVE_CLASS(CarGunSelectionManager) {
    cls.field("statsFIllerImages", &CarGunSelectionManager::statsFIllerImages)
        .field("damage", &CarGunSelectionManager::damage)
        .field("range", &CarGunSelectionManager::range)
        .field("myAudio", &CarGunSelectionManager::myAudio)
        .field("carsWithWeapons", &CarGunSelectionManager::carsWithWeapons)
        .field("weaponParent", &CarGunSelectionManager::weaponParent)
        .field("rewardedButtons", &CarGunSelectionManager::rewardedButtons)
        .field("buyButton", &CarGunSelectionManager::buyButton)
        .field("selectButton", &CarGunSelectionManager::selectButton)
        .field("buyButtonText", &CarGunSelectionManager::buyButtonText)
        .field("playerCoinsText", &CarGunSelectionManager::playerCoinsText)
        .field("NotEnoughCoins", &CarGunSelectionManager::NotEnoughCoins)
        .field("coinPrices", &CarGunSelectionManager::coinPrices)
        .field("temp", &CarGunSelectionManager::temp)
        .field("nextButton", &CarGunSelectionManager::nextButton)
        .field("previousButton", &CarGunSelectionManager::previousButton)
        .op("Next", &CarGunSelectionManager::Next)
        .op("Previous", &CarGunSelectionManager::Previous)
        .op("Buy", &CarGunSelectionManager::Buy)
        .op("SelectGun", &CarGunSelectionManager::SelectGun)
        .op("CheckWeaponStatus", &CarGunSelectionManager::CheckWeaponStatus)
        .op("CheckNextPrevButtons", &CarGunSelectionManager::CheckNextPrevButtons)
        .op("UpdatePlayerCoinsText", &CarGunSelectionManager::UpdatePlayerCoinsText)
        .op("NotEnoughCoin", &CarGunSelectionManager::NotEnoughCoin)
        .op("DisableNotEnough", &CarGunSelectionManager::DisableNotEnough)
        .op("PlayClickSound", &CarGunSelectionManager::PlayClickSound)
        .op("BackToMenu", &CarGunSelectionManager::BackToMenu)
        .op("PowerPanelAnimate", &CarGunSelectionManager::PowerPanelAnimate);
}
