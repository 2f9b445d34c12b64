/*
 * Runs the level selection scene: it reads the stored mode and unlock value, opens the matching
 * buttons, turns the pages and leaves for another scene. Presses end in Loading, which accepts one
 * scene change, shows the waiting panel and hands the name to a sequence that switches after a
 * wait on the real clock. The flag m_leaving is shared by the ways out and stays set once a change
 * is accepted. A second small behaviour picks the canvas for the stored mode when it starts, then
 * disables itself.
 */
#include "frontend/level_selection.h"

#include "frontend/shop_common.h"
#include "kits/ads/ad_service.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "progress/game_modes.h"
#include "progress/player_prefs_manager.h"

using namespace platform;


namespace {

// What the very first opening writes under "firstime_cutscene"; only its presence counts.
constexpr int kFirstOpeningMark = 56;

}  // namespace

void LevelSelection::onStart() {
    PrefsTransaction firstOpening;
    // Only absent keys get a 0, so progress already stored is never reset.
    if (!progress::keys::UnlockedLevels_multi_levels.present()) progress::keys::UnlockedLevels_multi_levels.set(0);
    if (!progress::keys::UnlockedLevels_point.present()) progress::keys::UnlockedLevels_point.set(0);
    firstOpening.commit();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        Object* b = LevelButtons[i].get();
        if (!b) continue;
        // Button objects are read by child order: child 0 carries the number, child 1 the lock.
        // Labels count from 1, so button 0 shows "1".
        if (Object* label = b->child(0)) {
            if (auto* t = label->getComponent<Text>()) t->text = std::to_string(i + 1);
        }
    }
    mode_is = progress::storedMode();
    // When the mode has no unlock key, unlocklevels keeps the value it already has.
    if (const progress::Key<int>* key = progress::storedUnlockKey()) unlocklevels = key->get();
    // The first level of every mode is always open, whatever the store holds.
    if (unlocklevels < 0) Log::warning("Unlock value " + std::to_string(unlocklevels) + " is below 0; level 1 stays open");
    const int open = std::max(unlocklevels, 0);
    // The unlock value is an index and is included: 2 opens buttons 0, 1 and 2, which are levels 1
    // to 3. A value past the list stops at the last button. Buttons above it are not touched, so
    // their locked look must come from the scene.
    for (int i = 0; i <= open && i < static_cast<int>(LevelButtons.size()); ++i) {
        Object* b = LevelButtons[static_cast<size_t>(i)].get();
        if (!b) continue;
        if (auto* button = b->getComponent<Button>()) button->interactable = true;
        if (Object* lock = b->child(1)) lock->setActive(false);
    }
    // The key is tested before it is written; the other way round, the very first opening would
    // already count as a repeat.
    if (progress::keys::firstime_cutscene.present()) {
        cutSceneState = true;
    } else {
        cutSceneState = false;
        progress::keys::firstime_cutscene.set(kFirstOpeningMark);
    }
    myAudio = Ref<AudioSource>(object().getComponent<AudioSource>());
    frontend::setText(coinstext, frontend::coinText(PlayerPrefsManager::GetPlayerCoins()));
    scene().engine().analytics().progressionEvent(ProgressionStatus::Start, "Level Selection");
    scene().engine().device().setKeepScreenAwake(true);
    if (kits::AdService::available()) kits::AdService::showBanner();
}

void LevelSelection::highlight(int index, bool on) {
    Object* b = frontend::objectAt(LevelButtons, index);
    if (!b) return;
    if (auto* anim = b->getComponent<Animator>()) anim->setEnabled(on);
    // Disabling the animator may leave the button in the middle of its movement, so the sprite and
    // the scale are put back by hand.
    if (!on) {
        if (auto* img = b->getComponent<Image>()) img->sprite = defaultImage;
        b->transform().setLocalScale(glm::vec3(1.0f));
    }
}

void LevelSelection::SelectLevel(int levelNo) {
    // The button to darken is found through the stored level, so this must run before the switch
    // below stores a new one.
    highlight(PlayerPrefsManager::GetCurrentLevel(), false);
    PlayClickSound();
    // Buttons are numbered within a page, so the mode and the current page are needed to get the
    // level's index.
    const int index = progress::levelIndexOfButton(mode_is, levelNo, current_half_acivated);
    switch (mode_is) {
        case progress::kCareer: PlayerPrefsManager::SetCurrentLevel(index); break;
        case progress::kMultiplayer: progress::keys::selected_multi_level_is.set(index); break;
        case progress::kTruck: progress::keys::selected_truck_level_is.set(index); break;
        case progress::kPoint: progress::keys::selected_point_level_is.set(index); break;
        default: Log::warning("Level selection in mode " + std::to_string(mode_is) + " stores no level"); break;
    }
    highlight(PlayerPrefsManager::GetCurrentLevel(), true);
    Loading("GamePlay");
    if (progress::keys::TheFirstAdSkip.on()) kits::AdService::showInterstitial();
}

void LevelSelection::SelectLevel() {
    // No level is stored here; gameplay starts with the one chosen before.
    Loading("GamePlay");
    kits::AdService::showInterstitial();
}

void LevelSelection::showPage(int page) {
    // All pages go off before one goes on, so two never show together whatever was visible before.
    off_all_paritions();
    current_half_acivated = page;
    frontend::showAt(halfs, page, true);
}

void LevelSelection::next_half() {
    if (halfs.empty()) return;
    const int next = current_half_acivated + 1;
    // Wraps past the end: with 3 pages, page 2 gives next = 3 and so page 0. A number below 0,
    // possible when the field starts below -1, also lands on page 0.
    showPage(next >= static_cast<int>(halfs.size()) || next < 0 ? 0 : next);
}

void LevelSelection::previous_half() {
    if (halfs.empty()) return;
    const int previous = current_half_acivated - 1;
    const int last = static_cast<int>(halfs.size()) - 1;
    // Wraps the other way: with 3 pages, page 0 gives -1 and so page 2. A current page far beyond
    // the list is brought back to the last one too.
    showPage(previous < 0 || previous > last ? last : previous);
}

void LevelSelection::off_all_paritions() { frontend::showAll(halfs, false); }

void LevelSelection::BackToMenu() {
    // The advert belongs to the way out: none when the player stays.
    if (m_leaving || !scene().engine().catalog().find("CarRobotSelection")) {
        // Loading turns this down itself, silently when a change is already under way and with a
        // warning when the scene is missing.
        Loading("CarRobotSelection");
        return;
    }
    if (kits::AdService::available()) kits::AdService::showInterstitial();
    PlayClickSound();
    Loading("CarRobotSelection");
}

void LevelSelection::AdCoins() {
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + kRewardCoins);
    // The balance is read back rather than computed again, so the text shows what the store holds.
    frontend::setText(coinstext, frontend::coinText(PlayerPrefsManager::GetPlayerCoins()));
}

void LevelSelection::PlayClickSound() { frontend::click(myAudio); }

void LevelSelection::WatchRewardedVideo() {}

void LevelSelection::Loading(std::string sceneName) {
    // One scene change at a time: a second press while the panel waits changes nothing.
    if (m_leaving) return;
    if (!scene().engine().catalog().find(sceneName)) {
        Log::warning("Scene \"" + sceneName + "\" is not in this build; staying in " + scene().name());
        return;
    }
    // Set only after the scene was found, so a bad name does not block later presses.
    m_leaving = true;
    setActive(LoadingDailog, true);
    startSequence(loading(std::move(sceneName)));
}

// The name is taken by value because the sequence outlives the call that started it; a reference
// could dangle after the wait.
Sequence LevelSelection::loading(std::string sceneName) {
    co_await waitReal(progress::kTimedLoadingWait);
    scene().engine().loadScene(sceneName);
}

void level_selection_opener::onStart() {
    // Multiplayer tracks have a canvas of their own.
    const int mode = progress::storedMode();
    // A mode that is none of these four shows no canvas.
    if (mode == progress::kMultiplayer) frontend::showAt(canvas, 1, true);
    else if (mode == progress::kCareer || mode == progress::kTruck || mode == progress::kPoint)
        frontend::showAt(canvas, 0, true);
    setEnabled(false);
}

MECHDRIVE_CLASS(LevelSelection) {
    cls.staticField("cutSceneState", &LevelSelection::cutSceneState)
        .field("halfs", &LevelSelection::halfs)
        .field("current_half_acivated", &LevelSelection::current_half_acivated)
        .field("myAudio", &LevelSelection::myAudio)
        .field("LoadingDailog", &LevelSelection::LoadingDailog)
        .field("coinstext", &LevelSelection::coinstext)
        .field("LevelButtons", &LevelSelection::LevelButtons)
        .field("unlocklevels", &LevelSelection::unlocklevels)
        .field("defaultImage", &LevelSelection::defaultImage)
        .field("mode_is", &LevelSelection::mode_is)
        .op("SelectLevel", [](LevelSelection& s, int levelNo) { s.SelectLevel(levelNo); })
        .op("SelectLevel", [](LevelSelection& s) { s.SelectLevel(); })
        .op("next_half", &LevelSelection::next_half)
        .op("previous_half", &LevelSelection::previous_half)
        .op("off_all_paritions", &LevelSelection::off_all_paritions)
        .op("BackToMenu", &LevelSelection::BackToMenu)
        .op("AdCoins", &LevelSelection::AdCoins)
        .op("PlayClickSound", &LevelSelection::PlayClickSound)
        .op("WatchRewardedVideo", &LevelSelection::WatchRewardedVideo)
        .op("Loading", &LevelSelection::Loading);
}

MECHDRIVE_CLASS(level_selection_opener) { cls.field("canvas", &level_selection_opener::canvas); }
