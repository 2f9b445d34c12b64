#pragma once

#include <vector>

#include "frontend/shop_common.h"
#include "platform/platform.h"

namespace platform {
class AudioSource;
}

// The car gun panel of the front end: three guns mounted on the car form of
// the current robot body, each with two stat bars, bought with coins or
// unlocked by a rewarded video, and confirmed for the gameplay scene.
class CarGunSelectionManager final : public platform::Behaviour {
public:
    static constexpr int kGuns = 3;

    std::vector<platform::Ref<platform::Image>> statsFIllerImages;
    std::vector<float> damage;
    std::vector<float> range;
    platform::Ref<platform::AudioSource> myAudio;
    std::vector<platform::Ref<platform::Object>> carsWithWeapons;
    std::vector<platform::Ref<platform::Object>> weaponParent;
    std::vector<platform::Ref<platform::Object>> rewardedButtons;
    platform::Ref<platform::Object> buyButton;
    platform::Ref<platform::Object> selectButton;
    platform::Ref<platform::Text> buyButtonText;
    platform::Ref<platform::Text> playerCoinsText;
    platform::Ref<platform::Object> NotEnoughCoins;
    std::vector<float> coinPrices;
    int temp = 0;
    platform::Ref<platform::Object> nextButton;
    platform::Ref<platform::Object> previousButton;

    void Next();
    void Previous();
    void Buy();
    void SelectGun();
    void CheckWeaponStatus(int index);
    void CheckNextPrevButtons();
    void UpdatePlayerCoinsText();
    void NotEnoughCoin();
    void DisableNotEnough();
    void PlayClickSound();
    void BackToMenu();
    void PowerPanelAnimate(platform::Ref<platform::Image> img, float amount);

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showStored();
    // The gun model `gun` of the body's car, when both exist.
    platform::Object* gunModel(int gun) const;
    void statBars();
    frontend::StatBars m_bars{0.01f, 0.01};
    int m_body = 0;
};
