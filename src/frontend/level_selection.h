#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "progress/game_modes.h"
#include "progress/scene_flags.h"

namespace platform {
class AudioSource;
}

// The level selection scene: the levels of the chosen mode as numbered
// buttons on pages of eight, open up to the mode's highest unlocked level;
// a press stores the level under the mode's key and loads the gameplay scene.
class LevelSelection final : public platform::Behaviour {
public:
    static constexpr int kButtonsPerPage = progress::kLevelButtonsPerPage;
    static constexpr float kRewardCoins = 300.0f;

    // Whether the level selection had been opened before, in this run or an
    // earlier one; the gameplay scene reads it. The flag itself is progress's.
    static inline bool& cutSceneState = progress::SceneFlags::cutSceneState;

    std::vector<platform::Ref<platform::Object>> halfs;
    int current_half_acivated = 0;
    platform::Ref<platform::AudioSource> myAudio;
    platform::Ref<platform::Object> LoadingDailog;
    platform::Ref<platform::Text> coinstext;
    std::vector<platform::Ref<platform::Object>> LevelButtons;
    int unlocklevels = 0;
    std::string defaultImage;
    int mode_is = -1;

    void SelectLevel(int levelNo);
    void SelectLevel();
    void next_half();
    void previous_half();
    void off_all_paritions();
    void BackToMenu();
    void AdCoins();
    void PlayClickSound();
    void WatchRewardedVideo();
    void Loading(std::string sceneName);

protected:
    void onStart() override;

private:
    void highlight(int index, bool on);
    void showPage(int page);
    platform::Sequence loading(std::string sceneName);
    bool m_leaving = false;
};

// Shows the level canvas that fits the stored mode, then switches itself off:
// [0] career, truck and point levels, [1] the multiplayer tracks.
class level_selection_opener final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> canvas;

protected:
    void onStart() override;
};
