#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// The mode-selection screen: the mode and environment choices, the coin
// balance, the player's name and picture, and on the very first visit the
// reward panel and the profile editor.
class manger final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> daily_reward_panel;
    std::vector<platform::Ref<platform::Text>> playerCoinsText;
    platform::Ref<platform::Object> profile_panel;
    std::vector<std::string> images;  // the profile pictures' sprites
    std::vector<platform::Ref<platform::Image>> profile_pic;
    std::vector<platform::Ref<platform::Text>> name_text;
    platform::Ref<platform::Object> using_obj;
    std::vector<platform::Ref<platform::Object>> modes;  // [1] opens with career level 5
    platform::Ref<platform::Object> modeSelectionScreen;
    platform::Ref<platform::Object> Loading;
    platform::Ref<platform::Object> ModeBar;
    platform::Ref<platform::Object> btn;
    platform::Ref<platform::Object> previous_panel;
    std::vector<std::string> clip;

    // The name shown while the store holds none that can be shown.
    static constexpr const char* kDefaultName = "Player";

    void mode_selection(int i);
    void skybox_selection(int i);
    void open_daily_reward();
    void off_daily_reward();
    void open_profile();
    void show_name_pic();
    void UpdatePlayerCoinsText();
    void AdCoins();
    void play_fx();
    void testing_btn();
    void videostart() {}
    void videofailed() {}
    void videoclose() {}
    void WatchRewardedVideo() {}

    // The picture index "profile_pic" stands for: a negative one is stored
    // as 0, one past the pictures shows the first (logged).
    int shownPicture();

protected:
    void onStart() override;
};
