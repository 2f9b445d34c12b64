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

// The robot-selection panel of the front end: browse the robots (each one
// also its car form and skin) with their four stat bars, buy one with coins,
// confirm one for the gameplay scene.
class CarSelection final : public platform::Behaviour {
public:
    // The stat profile of each robot: the design holds at most 14 robots.
    static constexpr int kMaxRobots = 14;
    // The robots a level can paint: confirming a later one would show nothing.
    static constexpr int kPaintedRobots = 7;

    BackgroundSceneLoad asyncLevelLoad;
    platform::Ref<platform::AudioSource> myAudio;
    platform::Ref<platform::Image> LoadingFiller;
    platform::Ref<platform::Object> LoadingDailog;
    std::vector<platform::Ref<platform::Object>> Cars;
    platform::Ref<platform::Object> NotEnoughCoins;
    platform::Ref<platform::Object> nextButton;
    platform::Ref<platform::Object> previousButton;
    platform::Ref<platform::Object> buyButton;
    platform::Ref<platform::Object> selectButton;
    platform::Ref<platform::Text> buyButtonText;
    platform::Ref<platform::Text> playerCoinsText;
    std::vector<float> coinPrices;
    std::vector<platform::Ref<platform::Image>> statsFIllerImages;
    std::vector<float> power;
    std::vector<float> grip;
    std::vector<float> weight;
    std::vector<float> shiftTime;
    int temp = 0;
    platform::Ref<platform::Object> CarRobotSelectionObject;
    platform::Ref<platform::Object> mainMenuNewObject;
    platform::Ref<platform::Object> GunSelection;
    int actvated_car = 0;
    bool callOnce = true;

    void Next();
    void Previous();
    void Buy();
    void SelectCar();
    void CarSelected();
    void CheckRobotStatus(int index);
    void CheckNextPrevButtons();
    void UpdatePlayerCoinsText();
    void NotEnoughCoin();
    void DisableNotEnough();
    void AdCoins();
    void BackToMenu();
    void PlayClickSound();
    void Loading(std::string sceneName);
    void PowerPanelAnimate(platform::Ref<platform::Image> img, float amount);

    // The stat profile of robot n (0..13), -1 past the table.
    static int statProfile(int robot);
    // The other robot of n's pair: pairs 0-1, 2-3, … unlock each other.
    static int partnerOf(int robot);
    // What confirming robot n writes: the body ("currentPlayer") and which of
    // the two skin keys with which skin; -1 for "left unchanged".
    struct Choice {
        int body = -1;
        int skinOfBody1 = -1;
        int skinOfBody2 = -1;
    };
    static Choice choiceFor(int robot);

protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    void showRobot(int index);
    void statBars(int robot);
    frontend::StatBars m_bars{0.01f, 0.01};
    // The robot of the last ownership check and whether it was owned then:
    // robot 1 turning owned while it stays on show was granted from outside
    // the pair rule (a rewarded video) and is kept.
    int m_checkedRobot = -1;
    bool m_checkedOwned = false;
};
