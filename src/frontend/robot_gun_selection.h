/*
 * Declares a gun shop panel whose state centres on temp, the index of the gun on show. Weapons,
 * rewardedButtons, coinPrices and the three stat lists run in parallel, so one index must mean the
 * same gun in each. The public methods are registered as operations, the private ones redraw the
 * panel, and the lifecycle hooks restore the saved choice and advance a scene load.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/background_scene_load.h"
#include "frontend/shop_common.h"
#include "platform/platform.h"

namespace platform {
class AudioSource;
}  // namespace platform

// The robot gun panel of the front end: six guns for the robot form, each
// with three stat bars, bought with coins or unlocked by two rewarded
// videos, and level buttons that start a career level directly.
class RobotGunSelection final : public platform::Behaviour {
public:
    // Caps stepping with the arrows even when Weapons holds more entries.
    static constexpr int kGuns = 6;
    // Serves both as the count that grants the gun and as the second number in the "1/2" label.
    static constexpr int kVideosToUnlock = 2;

    BackgroundSceneLoad asyncLevelLoad;
    std::vector<platform::Ref<platform::Image>> statsFIllerImages;
    // Stat values are shares of a full bar: StatBars clamps them to 0..1 before filling.
    std::vector<float> damage;
    std::vector<float> range;
    std::vector<float> recoil;
    platform::Ref<platform::AudioSource> myAudio;
    platform::Ref<platform::Image> LoadingFiller;
    platform::Ref<platform::Object> LoadingDailog;
    std::vector<platform::Ref<platform::Object>> Weapons;
    std::vector<platform::Ref<platform::Object>> rewardedButtons;
    platform::Ref<platform::Object> NotEnoughCoins;
    platform::Ref<platform::Object> buyButton;
    platform::Ref<platform::Object> videoAdButton;
    platform::Ref<platform::Object> selectButton;
    platform::Ref<platform::Text> videoAdText;
    platform::Ref<platform::Text> buyButtonText;
    platform::Ref<platform::Text> playerCoinsText;
    std::vector<float> coinPrices;
    int temp = 0;
    bool callOnce = true;
    platform::Ref<platform::Object> nextButton;
    platform::Ref<platform::Object> previousButton;

    void Next();
    void Previous();
    void viewSelectGun(int index);
    void Buy();
    void WatchVideoAdToUnlock();
    void SelectRobot();
    void SelectLevel(int levelNo);
    void CheckWeaponStatus(int index);
    void CheckNextPrevButtons();
    void UpdatePlayerCoinsText();
    void NotEnoughCoin();
    void DisableNotEnough();
    void AdCoins();
    void PlayClickSound();
    void BackToMenu();
    void Loading(std::string sceneName);
    void PowerPanelAnimate(platform::Ref<platform::Image> img, float amount);

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    void showStored();
    void showGun(int index);
    void statBars();
    void showVideoCount();
    // Remembers the fills in progress, so that showing another gun stops a bar's old fill before a
    // new one starts.
    frontend::StatBars m_bars{0.02f, 0.005};
};
