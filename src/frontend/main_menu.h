#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "progress/scene_flags.h"

// The front end's conductor: it owns the scene's panels and switches between
// them behind a short loading card, plays the menu music, brings the menu
// buttons' animations in one after another, gives a new player the starting
// robot and guns, and leads on to the level selection, the derby and the
// open world. The store buttons, the share button and the exit dialog live
// here too.
class MainMenu final : public platform::Behaviour {
public:
    // Set by the gameplay scene's way back to the mode choice; the next
    // start of the front end opens on the mode-selection panel and clears it.
    // The flag itself is progress's, which the gameplay scene reaches too.
    static inline bool& mode_selection_on = progress::SceneFlags::mode_selection_on;
    static platform::Ref<MainMenu> instance;

    platform::Ref<platform::Object> CarRobotSelectionObject;
    platform::Ref<platform::Object> mainMenuNewObject;
    platform::Ref<platform::Object> GunSelection;
    platform::Ref<platform::Object> RobotGunSelection;
    platform::Ref<platform::Object> mode_selection;
    platform::Ref<platform::Object> using_obj;
    platform::Ref<platform::Object> old_obj;
    platform::Ref<platform::Object> loading;
    platform::Ref<platform::AudioSource> myAudio;
    platform::Ref<platform::AudioSource> BGM_Source;
    // [0] the play button, [2] more games, [3] rate us.
    std::vector<platform::Ref<platform::Animator>> animators;
    std::vector<platform::Ref<platform::Object>> characterSelectionBackOnObj;
    std::vector<platform::Ref<platform::Object>> robotselectionOnBack;
    std::vector<platform::Ref<platform::Object>> gunselectionBackOn;
    platform::Ref<platform::AudioSource> mainMenuBGM;
    // [0] the main menu's music, [1] the selection screens'.
    std::vector<std::string> mainMenuAudioClips;
    platform::Ref<platform::Object> exitPanel;
    // A short note that the share text was handed over (shown for
    // kShareNoteSeconds).
    platform::Ref<platform::Object> shareConfirmation;

    static constexpr float kSwitchDelay = 5.0f;
    static constexpr float kShareNoteSeconds = 2.5f;

    void PlayButton();
    void DerbyMode();
    void OpenWorldMode();
    void Loading(std::string sceneName);

    // The main menu's mode button and the mode panel's back button.
    void OpenModeSelection();
    void CloseModeSelection();

    void newCraSelection();
    void newCraSelectionwork();
    void newRobotGunSelection();
    void newRobotGunSelectionwork();
    // The car gun panel (GunSelection) alone, from the main menu's own button.
    void newCarGunSelection();
    void newCarGunSelectionwork();
    void BackToRobotSelection();
    void ReturnToRobotSelection();
    void BackToGunSelection();
    void ReturnToGunSelection();
    void backToMainMenu();
    void ReturnToMainMenu();

    void ad();
    void BackBtnAd() { ad(); }
    void MoreGamesButton();
    void RateUsButton();
    void ShareItBtn();
    void HideShareConfirmation();
    void OnExitBtn();
    void OnYes();
    void OnCancel();
    void ExitGame();
    void _quit();
    void Exit() { PlayClickSound(); }
    void PlayClickSound();
    void PlayBGm(bool On);
    void MainMenuBGMPlay(bool aid);

    void MoreGamesAnim() { switchOn(2); }
    void RateUsAnim() { switchOn(3); }
    void PlayAnim() { switchOn(0); }

protected:
    void onAwake() override;
    void onStart() override;

private:
    void switchOn(size_t animator);
    void quitApp();
};
