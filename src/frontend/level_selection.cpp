#include "frontend/level_selection.h"

#include "frontend/shop_common.h"
#include "kits/ads/ad_service.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "progress/player_prefs_manager.h"

using namespace platform;


namespace {

constexpr const char* kFirstOpeningKey = "firstime_cutscene";
constexpr int kFirstOpeningMark = 56;

bool flag(const char* key) { return Prefs::getInt(key) == 1; }

}  // namespace

const char* LevelSelection::unlockKeyOf(int mode) {
    switch (mode) {
        case 0:
            if (flag("ZombieMode")) return "UnlockedLevels_Zombie";
            if (flag("TitanMode")) return "UnlockedLevels_Titan";
            return "UnlockedLevels";
        case 1: return "UnlockedLevels_multi_levels";
        case 2: return "UnlockedLevels_truck";
        case 3: return "UnlockedLevels_point";
        default: return nullptr;
    }
}

int LevelSelection::levelIndexFor(int mode, int levelNo, int page) {
    // Multiplayer tracks sit on one canvas of their own: no page is added.
    if (mode == 1) return levelNo - 1;
    return levelNo + kButtonsPerPage * page - 1;
}

void LevelSelection::onStart() {
    PrefsTransaction firstOpening;
    if (!Prefs::hasKey("UnlockedLevels_multi_levels")) Prefs::setInt("UnlockedLevels_multi_levels", 0);
    if (!Prefs::hasKey("UnlockedLevels_point")) Prefs::setInt("UnlockedLevels_point", 0);
    firstOpening.commit();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        Object* b = LevelButtons[i].get();
        if (!b) continue;
        if (Object* label = b->child(0)) {
            if (auto* t = label->getComponent<Text>()) t->text = std::to_string(i + 1);
        }
    }
    mode_is = Prefs::getInt("mode_is");
    if (const char* key = unlockKeyOf(mode_is)) unlocklevels = Prefs::getInt(key);
    // The first level of every mode is always open, whatever the store holds.
    if (unlocklevels < 0) Log::warning("Unlock value " + std::to_string(unlocklevels) + " is below 0; level 1 stays open");
    const int open = std::max(unlocklevels, 0);
    for (int i = 0; i <= open && i < static_cast<int>(LevelButtons.size()); ++i) {
        Object* b = LevelButtons[static_cast<size_t>(i)].get();
        if (!b) continue;
        if (auto* button = b->getComponent<Button>()) button->interactable = true;
        if (Object* lock = b->child(1)) lock->setActive(false);
    }
    if (Prefs::hasKey(kFirstOpeningKey)) {
        cutSceneState = true;
    } else {
        cutSceneState = false;
        Prefs::setInt(kFirstOpeningKey, kFirstOpeningMark);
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
    if (!on) {
        if (auto* img = b->getComponent<Image>()) img->sprite = defaultImage;
        b->transform().setLocalScale(glm::vec3(1.0f));
    }
}

void LevelSelection::SelectLevel(int levelNo) {
    highlight(PlayerPrefsManager::GetCurrentLevel(), false);
    PlayClickSound();
    const int index = levelIndexFor(mode_is, levelNo, current_half_acivated);
    switch (mode_is) {
        case 0: PlayerPrefsManager::SetCurrentLevel(index); break;
        case 1: Prefs::setInt("selected_multi_level_is", index); break;
        case 2: Prefs::setInt("selected_truck_level_is", index); break;
        case 3: Prefs::setInt("selected_point_level_is", index); break;
        default: Log::warning("Level selection in mode " + std::to_string(mode_is) + " stores no level"); break;
    }
    highlight(PlayerPrefsManager::GetCurrentLevel(), true);
    Loading("GamePlay");
    if (Prefs::getInt("TheFirstAdSkip") == 1) kits::AdService::showInterstitial();
}

void LevelSelection::SelectLevel() {
    Loading("GamePlay");
    kits::AdService::showInterstitial();
}

void LevelSelection::showPage(int page) {
    off_all_paritions();
    current_half_acivated = page;
    frontend::showAt(halfs, page, true);
}

void LevelSelection::next_half() {
    if (halfs.empty()) return;
    const int next = current_half_acivated + 1;
    showPage(next >= static_cast<int>(halfs.size()) || next < 0 ? 0 : next);
}

void LevelSelection::previous_half() {
    if (halfs.empty()) return;
    const int previous = current_half_acivated - 1;
    const int last = static_cast<int>(halfs.size()) - 1;
    showPage(previous < 0 || previous > last ? last : previous);
}

void LevelSelection::off_all_paritions() { frontend::showAll(halfs, false); }

void LevelSelection::BackToMenu() {
    // The advert belongs to the way out: none when the player stays.
    if (m_leaving || !scene().engine().catalog().find("CarRobotSelection")) {
        Loading("CarRobotSelection");
        return;
    }
    if (kits::AdService::available()) kits::AdService::showInterstitial();
    PlayClickSound();
    Loading("CarRobotSelection");
}

void LevelSelection::AdCoins() {
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + kRewardCoins);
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
    m_leaving = true;
    setActive(LoadingDailog, true);
    startSequence(loading(std::move(sceneName)));
}

Sequence LevelSelection::loading(std::string sceneName) {
    co_await waitReal(kLoadingWait);
    scene().engine().loadScene(sceneName);
}

void level_selection_opener::onStart() {
    const int mode = Prefs::getInt("mode_is");
    if (mode == 1) frontend::showAt(canvas, 1, true);
    else if (mode == 0 || mode == 2 || mode == 3) frontend::showAt(canvas, 0, true);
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
