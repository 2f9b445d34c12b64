/*
 * Runs the main menu: its panels, music, adverts, sharing and the ways into other scenes. Most
 * panel changes take two steps: a press shows the loading panel and schedules a second method,
 * which hides it and makes the actual switch after kSwitchDelay. Scene changes go through Loading,
 * which checks the build first and then waits on the real clock. The steps are scheduled by name,
 * and those names are the ones registered as ops at the end, so the two spellings have to stay the
 * same.
 */
#include "frontend/main_menu.h"

#include "frontend/loading.h"
#include "frontend/main_menu_links.h"
#include "kits/ads/ad_service.h"
#include "platform/prefs.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

// Set in onAwake, so that it already points at this menu by the time onStart runs.
Ref<MainMenu> MainMenu::instance;

namespace {

// Only ever switches on; whatever should disappear has to be switched off separately.
void showAll(const std::vector<Ref<Object>>& list) {
    for (const auto& o : list) setActive(o, true);
}

}  // namespace

void MainMenu::onAwake() { instance = Ref<MainMenu>(this); }

void MainMenu::onStart() {
    // The scene left behind may have stopped or slowed game time, and the calls scheduled below
    // are counted in it.
    scene().time().setTimeScale(1.0f);
    // An audio source on the menu's own object wins over the one set through the field; without
    // one, the field stays as it is.
    if (auto* own = object().getComponent<AudioSource>()) myAudio = Ref<AudioSource>(own);

    // Every start, not only the first: a store that lost these (or never had
    // them) still leaves the player something to play with.
    PrefsTransaction save;
    // Index 0 of each kind is marked as owned, in one save with the others.
    PlayerPrefsManager::SetCarGunStatus(0, true);
    PlayerPrefsManager::SetRobotGunStatus(0, true);
    PlayerPrefsManager::SetRobotStatus(0, true);
    save.commit();

    scene().engine().analytics().progressionEvent(ProgressionStatus::Start, "MainMenu");

    invoke("MoreGamesAnim", 4.0f);
    invoke("RateUsAnim", 6.0f);
    invoke("PlayAnim", 7.0f);

    scene().engine().device().setKeepScreenAwake(true);

    // A static flag outlives the scene, so code elsewhere can ask for the menu to open on the mode
    // selection. It is cleared as soon as it is used; otherwise every later visit would open there
    // too.
    if (mode_selection_on) {
        mode_selection_on = false;
        setActive(mode_selection, true);
        setActive(using_obj, false);
        setActive(old_obj, false);
        MainMenuBGMPlay(true);
    } else {
        MainMenuBGMPlay(false);
    }
    kits::AdService::showBanner();
}

// ---- scene changes ------------------------------------------------------------------------

void MainMenu::Loading(std::string sceneName) {
    // A scene that is not in the build is logged by sceneInBuild, and the menu simply stays open.
    if (!frontend::sceneInBuild(scene(), sceneName)) return;
    Log::info("MainMenu: loading " + sceneName);
    // The sequence belongs to this behaviour, so it ends if the menu's scene is left before the
    // wait is over.
    startSequence(frontend::loadAfterRealWait(scene().engine(), std::move(sceneName)));
}

void MainMenu::PlayButton() {
    PlayClickSound();
    Loading("LevelSelection");
    kits::AdService::showBanner();
}

void MainMenu::DerbyMode() { Loading("DerbyGamePlay"); }

void MainMenu::OpenWorldMode() { Loading("GamePlay"); }

// ---- panel switches -----------------------------------------------------------------------

void MainMenu::OpenModeSelection() {
    PlayClickSound();
    // The same switch onStart makes when mode_selection_on was set; a change to one probably
    // belongs in the other.
    setActive(using_obj, false);
    setActive(old_obj, false);
    setActive(mode_selection, true);
    MainMenuBGMPlay(true);
}

void MainMenu::CloseModeSelection() {
    PlayClickSound();
    setActive(mode_selection, false);
    setActive(using_obj, true);
    MainMenuBGMPlay(false);
}

void MainMenu::newCraSelection() {
    // First half of the two-step switch: the loading panel covers the screen until the scheduled
    // method takes it away.
    setActive(loading, true);
    invoke("newCraSelectionwork", kSwitchDelay);
}

// The shops fill the screen to its bottom edge, so the banner steps aside
// while one is open and comes back with the main panel.
void MainMenu::newCraSelectionwork() {
    setActive(loading, false);
    kits::AdService::hideBanner();
    // The car gun panel is opened together with the robot screen, and the second music clip
    // starts.
    setActive(GunSelection, true);
    setActive(mainMenuNewObject, false);
    setActive(CarRobotSelectionObject, true);
    MainMenuBGMPlay(true);
}

void MainMenu::newRobotGunSelection() {
    setActive(loading, true);
    // The loading panel is already on when the advert is asked for, and ad decides by itself
    // whether one is shown. The panel switch is scheduled separately, so it happens with or
    // without an advert.
    invoke("ad", 0.0f);
    invoke("newRobotGunSelectionwork", kSwitchDelay);
}

void MainMenu::newRobotGunSelectionwork() {
    setActive(loading, false);
    kits::AdService::hideBanner();
    // The music is left alone here, unlike in the car gun and robot screens, which change to the
    // second clip.
    setActive(RobotGunSelection, true);
    setActive(mainMenuNewObject, false);
}

void MainMenu::newCarGunSelection() {
    setActive(loading, true);
    invoke("ad", 0.0f);
    invoke("newCarGunSelectionwork", kSwitchDelay);
}

void MainMenu::newCarGunSelectionwork() {
    setActive(loading, false);
    kits::AdService::hideBanner();
    setActive(GunSelection, true);
    setActive(mainMenuNewObject, false);
    MainMenuBGMPlay(true);
}

void MainMenu::BackToRobotSelection() {
    setActive(loading, true);
    // Shares the loading panel and the delay with the ways in, but the second step only switches
    // on the objects listed for the way back.
    invoke("ReturnToRobotSelection", kSwitchDelay);
}

void MainMenu::ReturnToRobotSelection() {
    setActive(loading, false);
    showAll(robotselectionOnBack);
}

void MainMenu::BackToGunSelection() {
    setActive(loading, true);
    invoke("ReturnToGunSelection", kSwitchDelay);
}

void MainMenu::ReturnToGunSelection() {
    setActive(loading, false);
    showAll(gunselectionBackOn);
}

void MainMenu::backToMainMenu() {
    setActive(loading, true);
    invoke("ReturnToMainMenu", kSwitchDelay);
}

// The main panel comes back alone: the car gun panel that opened beneath
// the robot screen closes with it.
void MainMenu::ReturnToMainMenu() {
    setActive(loading, false);
    setActive(CarRobotSelectionObject, false);
    setActive(GunSelection, false);
    setActive(mainMenuNewObject, true);
    // Objects listed for the return come on after the shops are closed, so the list has the last
    // word if it names one of them.
    showAll(characterSelectionBackOnObj);
    PlayClickSound();
    MainMenuBGMPlay(false);
    // Pairs with the hideBanner calls made when a shop opens.
    kits::AdService::showBanner();
}

// ---- adverts, links, sharing ----------------------------------------------------------------

void MainMenu::ad() {
    // No advert before the player has played a level.
    if (progress::keys::TheFirstAdSkip.on()) kits::AdService::showInterstitial();
}

void MainMenu::MoreGamesButton() {
    PlayClickSound();
    frontend::openStoreLink(scene().engine().device(), frontend::storeLink(frontend::StoreLink::DeveloperPage));
}

void MainMenu::RateUsButton() {
    PlayClickSound();
    frontend::openStoreLink(scene().engine().device(), frontend::storeLink(frontend::StoreLink::StorePage));
}

void MainMenu::ShareItBtn() {
    // Counted before any of the checks, so the event records presses, not completed shares.
    scene().engine().analytics().progressionEvent(ProgressionStatus::Start, "Share Button Pressed");
    const std::string link = frontend::storeLink(frontend::StoreLink::StorePage);
    if (link.empty()) return;
    // The note appears only when the device reports that the share went through.
    if (!scene().engine().device().share(link)) return;
    if (!shareConfirmation) return;
    setActive(shareConfirmation, true);
    // A note still on screen has a hide pending. Without cancelling it, a second share would lose
    // its note when the first timer runs out instead of after a full kShareNoteSeconds.
    cancelInvoke("HideShareConfirmation");
    invoke("HideShareConfirmation", kShareNoteSeconds);
}

void MainMenu::HideShareConfirmation() { setActive(shareConfirmation, false); }

// ---- exit ---------------------------------------------------------------------------------

void MainMenu::OnExitBtn() {
    PlayClickSound();
    setActive(exitPanel, true);
}

void MainMenu::OnYes() {
    PlayClickSound();
    // Every exit here goes through quitApp, so the log line is written whichever button was used.
    quitApp();
}

void MainMenu::OnCancel() {
    PlayClickSound();
    setActive(exitPanel, false);
}

void MainMenu::ExitGame() {
    PlayClickSound();
    quitApp();
}

void MainMenu::_quit() { quitApp(); }

void MainMenu::quitApp() {
    Log::info("MainMenu: quitting");
    scene().engine().device().quit();
}

// ---- sound and animation ------------------------------------------------------------------

void MainMenu::PlayClickSound() {
    if (AudioSource* a = myAudio.get()) {
        // Stopping first makes the click start from its beginning when buttons are pressed in
        // quick succession.
        a->stop();
        a->play();
    }
}

void MainMenu::PlayBGm(bool On) {
    AudioSource* a = BGM_Source.get();
    // BGM_Source is separate from mainMenuBGM: this method only starts or stops it and never
    // changes its clip.
    if (!a) return;
    if (On) a->play();
    else a->stop();
}

void MainMenu::MainMenuBGMPlay(bool aid) {
    AudioSource* a = mainMenuBGM.get();
    if (!a) return;
    // false picks clip 0, used for the main panel, and true picks clip 1, used for the mode
    // selection and the shops. With a single clip in the list, true gives which = 1, which is not
    // below the size of 1, so a warning is logged and the current music plays on.
    const size_t which = aid ? 1 : 0;
    if (which >= mainMenuAudioClips.size()) {
        Log::warning("MainMenu.mainMenuAudioClips has no entry " + std::to_string(which) + "; the music stays as it is");
        return;
    }
    a->clip = mainMenuAudioClips[which];
    // Looping is set on each change, so the music repeats whatever the source was set to before.
    a->loop = true;
    a->play();
}

void MainMenu::switchOn(size_t animator) {
    // A menu set up with fewer animators simply goes without the effect; an index past the list or
    // an empty entry is passed over quietly.
    if (animator >= animators.size()) return;
    if (Animator* a = animators[animator].get()) a->setEnabled(true);
}

MECHDRIVE_CLASS(MainMenu) {
    // Registers the static instance along with the fields and ops. The second steps of the panel
    // switches must be listed as well as the button handlers, because invoke is given them by
    // name.
    cls.instance(&MainMenu::instance)
        .staticField("mode_selection_on", &MainMenu::mode_selection_on)
        .field("CarRobotSelectionObject", &MainMenu::CarRobotSelectionObject)
        .field("mainMenuNewObject", &MainMenu::mainMenuNewObject)
        .field("GunSelection", &MainMenu::GunSelection)
        .field("RobotGunSelection", &MainMenu::RobotGunSelection)
        .field("mode_selection", &MainMenu::mode_selection)
        .field("using_obj", &MainMenu::using_obj)
        .field("old_obj", &MainMenu::old_obj)
        .field("loading", &MainMenu::loading)
        .field("myAudio", &MainMenu::myAudio)
        .field("BGM_Source", &MainMenu::BGM_Source)
        .field("animators", &MainMenu::animators)
        .field("characterSelectionBackOnObj", &MainMenu::characterSelectionBackOnObj)
        .field("robotselectionOnBack", &MainMenu::robotselectionOnBack)
        .field("gunselectionBackOn", &MainMenu::gunselectionBackOn)
        .field("mainMenuBGM", &MainMenu::mainMenuBGM)
        .field("mainMenuAudioClips", &MainMenu::mainMenuAudioClips)
        .field("exitPanel", &MainMenu::exitPanel)
        .field("shareConfirmation", &MainMenu::shareConfirmation)
        .op("PlayButton", &MainMenu::PlayButton)
        .op("DerbyMode", &MainMenu::DerbyMode)
        .op("OpenWorldMode", &MainMenu::OpenWorldMode)
        .op("Loading", &MainMenu::Loading)
        .op("OpenModeSelection", &MainMenu::OpenModeSelection)
        .op("CloseModeSelection", &MainMenu::CloseModeSelection)
        .op("newCraSelection", &MainMenu::newCraSelection)
        .op("newCraSelectionwork", &MainMenu::newCraSelectionwork)
        .op("newRobotGunSelection", &MainMenu::newRobotGunSelection)
        .op("newRobotGunSelectionwork", &MainMenu::newRobotGunSelectionwork)
        .op("newCarGunSelection", &MainMenu::newCarGunSelection)
        .op("newCarGunSelectionwork", &MainMenu::newCarGunSelectionwork)
        .op("BackToRobotSelection", &MainMenu::BackToRobotSelection)
        .op("ReturnToRobotSelection", &MainMenu::ReturnToRobotSelection)
        .op("BackToGunSelection", &MainMenu::BackToGunSelection)
        .op("ReturnToGunSelection", &MainMenu::ReturnToGunSelection)
        .op("backToMainMenu", &MainMenu::backToMainMenu)
        .op("ReturnToMainMenu", &MainMenu::ReturnToMainMenu)
        .op("ad", &MainMenu::ad)
        .op("BackBtnAd", &MainMenu::BackBtnAd)
        .op("MoreGamesButton", &MainMenu::MoreGamesButton)
        .op("RateUsButton", &MainMenu::RateUsButton)
        .op("ShareItBtn", &MainMenu::ShareItBtn)
        .op("HideShareConfirmation", &MainMenu::HideShareConfirmation)
        .op("OnExitBtn", &MainMenu::OnExitBtn)
        .op("OnYes", &MainMenu::OnYes)
        .op("OnCancel", &MainMenu::OnCancel)
        .op("ExitGame", &MainMenu::ExitGame)
        .op("_quit", &MainMenu::_quit)
        .op("Exit", &MainMenu::Exit)
        .op("PlayClickSound", &MainMenu::PlayClickSound)
        .op("PlayBGm", &MainMenu::PlayBGm)
        .op("MainMenuBGMPlay", &MainMenu::MainMenuBGMPlay)
        .op("MoreGamesAnim", &MainMenu::MoreGamesAnim)
        .op("RateUsAnim", &MainMenu::RateUsAnim)
        .op("PlayAnim", &MainMenu::PlayAnim);
}
