/*
 * Drives the mode-selection screen from saved progress. Starting decides which panels show and
 * whether the second mode can be pressed, then fills the coin and name labels; after that the work
 * arrives through handlers registered by name at the end. Whatever must outlive the screen sits in
 * progress keys and PlayerPrefsManager, so the labels are refilled from there rather than from a
 * copy held in this class.
 */
#include "frontend/manger.h"

#include "frontend/create_profile.h"
#include "platform/audio/audio.h"
#include "progress/game_modes.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

// A button a finger can press again: interactable, and its image takes hits.
void unlock(Object& o) {
    if (auto* b = o.getComponent<Button>()) b->interactable = true;
    if (auto* img = o.getComponent<Image>()) img->raycastTarget = true;
}


}  // namespace

// first_time is 0 until the first visit and is set to 1 during it, so the reward panel and the
// profile editor open by themselves once. Later starts hide the reward panel but leave the profile
// panel as the scene has it.
void manger::onStart() {
    if (progress::keys::first_time.get() != 0) {
        setActive(daily_reward_panel, false);
    } else {
        progress::keys::first_time.set(1);
        setActive(daily_reward_panel, true);
        setActive(profile_panel, true);
    }
    UpdatePlayerCoinsText();
    show_name_pic();
    // The second mode opens once career level index 5 is.
    if (progress::keys::UnlockedLevels.get() > 4 && modes.size() > 1) {
        if (Object* m = modes[1].get()) {
            unlock(*m);
            // The lock is found by position, as the third child of the mode's object, so
            // reordering those children would hide something else.
            if (Object* lock = m->child(2)) lock->setActive(false);
        }
    }
}

void manger::mode_selection(int i) {
    const progress::ModeChoice c = progress::applyModeChoice(i);
    // A choice with an empty analytics name reports no event, but the screen still changes over to
    // the loading panel.
    if (!c.analytics.empty()) scene().engine().analytics().progressionEvent(ProgressionStatus::Start, c.analytics);
    setActive(Loading, true);
    setActive(ModeBar, false);
}

void manger::skybox_selection(int i) { progress::keys::map_is.set(i); }

void manger::open_daily_reward() { setActive(daily_reward_panel, true); }

void manger::off_daily_reward() {
    if (Object* back = previous_panel.get()) {
        // These two panels are recognised by their object names, so renaming one in the scene
        // would leave using_obj showing on top of it. With no previous panel set, only the reward
        // panel closes.
        if (back->name() == "mode_selection" || back->name() == "env_selection") setActive(using_obj, false);
        back->setActive(true);
    }
    setActive(daily_reward_panel, false);
}

void manger::open_profile() { setActive(profile_panel, true); }

// With five pictures, a stored -1 is rewritten to 0, while a stored 7 shows picture 0 and stays 7
// in the store. With no pictures the result is still 0, which is not a valid index, so callers
// check it against the list.
int manger::shownPicture() {
    int index = progress::keys::profile_pic.get();
    if (index < 0) {
        progress::keys::profile_pic.set(0);
        index = 0;
    }
    if (index >= static_cast<int>(images.size())) {
        Log::warning("manger: profile_pic " + std::to_string(index) + " is past the " + std::to_string(images.size()) +
                     " pictures; showing the first");
        index = 0;
    }
    return index;
}

void manger::show_name_pic() {
    const int picture = shownPicture();
    if (picture < static_cast<int>(images.size())) {
        for (const auto& img : profile_pic) {
            if (Image* i = img.get()) i->sprite = images[static_cast<size_t>(picture)];
        }
    }
    // The stored name is cleaned again on every display, and neither the cleaned name nor the
    // default is written back.
    std::string name = create_profile::cleanName(progress::keys::PlayerName.get());
    if (name.empty()) name = kDefaultName;
    for (const auto& label : name_text) {
        if (Text* l = label.get()) l->text = name;
    }
}

void manger::UpdatePlayerCoinsText() {
    const std::string coins = text::floatDefault(PlayerPrefsManager::GetPlayerCoins());
    for (const auto& label : playerCoinsText) {
        if (Text* l = label.get()) l->text = coins;
    }
}

void manger::AdCoins() {
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + 300.0f);
    UpdatePlayerCoinsText();
}

void manger::play_fx() {
    if (clip.empty()) return;
    auto* source = object().getComponent<AudioSource>();
    if (!source) return;
    // The pick indexes clip without another check, so this relies on range leaving out its upper
    // bound: three clips give 0, 1 or 2.
    const int pick = scene().engine().random().range(0, static_cast<int>(clip.size()));
    source->playOneShot(clip[static_cast<size_t>(pick)]);
}

void manger::testing_btn() {
    if (Object* b = btn.get()) unlock(*b);
}

MECHDRIVE_CLASS(manger) {
    cls.field("daily_reward_panel", &manger::daily_reward_panel)
        .field("playerCoinsText", &manger::playerCoinsText)
        .field("profile_panel", &manger::profile_panel)
        .field("images", &manger::images)
        .field("profile_pic", &manger::profile_pic)
        .field("name_text", &manger::name_text)
        .field("using_obj", &manger::using_obj)
        .field("modes", &manger::modes)
        .field("modeSelectionScreen", &manger::modeSelectionScreen)
        .field("Loading", &manger::Loading)
        .field("ModeBar", &manger::ModeBar)
        .field("btn", &manger::btn)
        .field("previous_panel", &manger::previous_panel)
        .field("clip", &manger::clip)
        .op("mode_selection", &manger::mode_selection)
        .op("skybox_selection", &manger::skybox_selection)
        .op("open_daily_reward", &manger::open_daily_reward)
        .op("off_daily_reward", &manger::off_daily_reward)
        .op("open_profile", &manger::open_profile)
        .op("show_name_pic", &manger::show_name_pic)
        .op("UpdatePlayerCoinsText", &manger::UpdatePlayerCoinsText)
        .op("AdCoins", &manger::AdCoins)
        .op("play_fx", &manger::play_fx)
        .op("testing_btn", &manger::testing_btn)
        .op("videostart", &manger::videostart)
        .op("videofailed", &manger::videofailed)
        .op("videoclose", &manger::videoclose)
        .op("WatchRewardedVideo", &manger::WatchRewardedVideo);
}
