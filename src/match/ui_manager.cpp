/*
 * Runs the flow of a gameplay scene around its level: pausing, leaving for another scene, and
 * ending a run in a win, a loss or a revive. GameOverUI takes the first outcome and starts
 * endSequence, which leads to the revive offer, straight to the lose panel, or through the
 * celebration to finishWin, where the unlock and the reward are stored as one save. The level is
 * reached as a MatchLevel on the same object and may be absent. The flags gameOverOnce,
 * m_endStarted, m_paused, m_reviveOffered and m_leaving are shared by these steps and decide which
 * calls still count.
 */
#include "match/ui_manager.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "combat/damage/damage_manager.h"
#include "kits/ads/ad_service.h"
#include "kits/shooter/character_health.h"
#include "kits/shooter/character_motor.h"
#include "level/vehicle_audio_off.h"
#include "match/vic_sounds.h"
#include "platform/animation/clip_player.h"
#include "platform/prefs.h"
#include "progress/game_modes.h"
#include "progress/player_prefs_manager.h"
#include "progress/scene_flags.h"

using namespace platform;

Ref<UIManager> UIManager::instance;

namespace {

// Honoured by MuteAllAudios and UnMuteAudios only; StopAllAudios mutes sources with this tag too.
constexpr const char* kIgnoreTag = "Ignore";
constexpr const char* kWinAudioName = "win_aud";
// The highest index a level key may be raised from.
constexpr int kStoreLevelCeiling = 100;
// A check key at this value means the mode has no next level to offer.
constexpr int kNoNextLevel = 99;

// Zombie and titan runs are stored under career mode as well, so the two flags pick the list;
// zombie is tested first and wins if both are set.
LevelList careerList() {
    if (progress::zombieMode()) return LevelList::Zombie;
    if (progress::titanMode()) return LevelList::Titan;
    return LevelList::Career;
}

// The list of levels mode m plays, to count them.
LevelList levelListOf(int m) {
    switch (m) {
        case progress::kCareer: return careerList();
        case progress::kTruck: return LevelList::Truck;
        case progress::kPoint: return LevelList::Point;
        default: return LevelList::Multiplayer;
    }
}

// An empty reference or an object without a ClipPlayer is passed over, so the sequences below run
// on in a scene that has no fade.
void playClip(const Ref<Object>& o, const char* clip) {
    if (Object* p = o.get()) {
        if (auto* player = p->getComponent<ClipPlayer>()) player->play(clip);
    }
}

void payCoins(float amount) { PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + amount); }

}  // namespace

void UIManager::onAwake() {
    instance = Ref<UIManager>(this);
    // An end panel or a pause sets the time scale to 0, and the listener volume is a static that
    // outlives a scene, so play starts by putting both back to full.
    setTimeScale(1.0f);
    AudioListener::volume = 1.0f;
}

void UIManager::onEnable() { showCoinBalance(); }

void UIManager::setTimeScale(float scale) { scene().time().setTimeScale(scale); }

void UIManager::showCoinBalance() {
    if (Text* t = gemsText.get()) t->text = text::floatDefault(PlayerPrefsManager::GetPlayerCoins());
}

// Looked up at each call and not kept, so the order in which the two components are added does not
// matter. Callers have to handle null.
MatchLevel* UIManager::level() const { return object().getComponent<MatchLevel>(); }

Object* UIManager::playerForm() const {
    const MatchLevel* l = level();
    return l ? l->playerForm() : nullptr;
}

void UIManager::vehicleSounds(bool on) { vehicle_audio_off::switchAll(scene(), on); }

void UIManager::showCrosshairIfArmed() {
    const MatchLevel* l = level();
    if (Crosshair_obj && l && l->gunDrawn()) setActive(Crosshair_obj, true);
}

void UIManager::equipActivePlayer() {
    if (Object* player = playerForm()) {
        if (auto* motor = player->getComponent<kits::CharacterMotor>()) motor->setEquipped(true);
    }
}

// ---- audio ------------------------------------------------------------------------------------------

void UIManager::MuteAllAudios() {
    // A second mute while the first still holds keeps the first one's list:
    // the sources it silenced are no longer active, and must still come back.
    std::vector<Ref<AudioSource>> kept;
    for (const auto& s : sources) {
        if (s) kept.push_back(s);
    }
    // Only sources that are on at this moment are added, so UnMuteAudios does not switch on a
    // source that was already off before the mute.
    for (AudioSource* a : AudioSource::all(scene())) {
        if (!a->isActiveAndEnabled()) continue;
        const bool known = std::any_of(kept.begin(), kept.end(), [a](const Ref<AudioSource>& s) { return s.get() == a; });
        if (!known) kept.emplace_back(a);
    }
    sources = std::move(kept);
    for (const auto& s : sources) {
        // An ignored source stays in the list but is left untouched; UnMuteAudios skips it by the
        // same tag, so the two tests must stay alike.
        if (s->object().compareTag(kIgnoreTag)) continue;
        s->mute = true;
        s->setEnabled(false);
    }
}

void UIManager::UnMuteAudios() {
    for (const auto& s : sources) {
        // A reference may have gone empty since the mute, so it is tested again before use. The
        // list is cleared at the end, and the next mute then starts a new one.
        AudioSource* a = s.get();
        if (!a || a->object().compareTag(kIgnoreTag)) continue;
        a->mute = false;
        a->setEnabled(true);
    }
    sources.clear();
}

// Mutes sources without stopping them and switches the player's form off; ResumeAllAudios reverses
// both. A source on the object named by kWinAudioName is left sounding.
void UIManager::StopAllAudios() {
    if (Object* form = playerForm()) form->setActive(false);
    auto silence = [](AudioSource* a) {
        if (a && a->object().name() != kWinAudioName) a->mute = true;
    };
    for (AudioSource* a : AudioSource::all(scene())) silence(a);
    for (const auto& s : stopAudios) silence(s.get());
}

void UIManager::ResumeAllAudios() {
    if (Object* form = playerForm()) form->setActive(true);
    // No record is kept of what was muted earlier, unlike MuteAllAudios with its list: each source
    // found is unmuted, whatever its state was before.
    for (AudioSource* a : AudioSource::all(scene())) a->mute = false;
    for (const auto& s : stopAudios) {
        if (s) s->mute = false;
    }
}

// Goes by the registered name, so renaming play_sound_VO means changing this string and the
// registration as well.
void UIManager::play_voice_over_sound() { invoke("play_sound_VO", 1.0f); }

void UIManager::play_sound_VO() {
    // The last clip is held back: the list ends with a line kept for other moments.
    if (voice_overs.size() < 2 || !voice_over_AS) return;
    // The draw leaves out its upper bound: with 5 clips range(0, 4) gives 0 to 3, and clip 4 is
    // not picked. With fewer than 2 clips there would be nothing to draw from, hence the test
    // above.
    const int pick = scene().random().range(0, static_cast<int>(voice_overs.size()) - 1);
    voice_over_AS->playOneShot(voice_overs[static_cast<size_t>(pick)]);
}

void UIManager::DisableAllControls() {
    for (const auto& c : Controls) setActive(c, false);
}

// ---- pause ------------------------------------------------------------------------------------------

void UIManager::Pause() {
    // Behind an end panel the time scale belongs to the end sequence.
    if (m_endStarted || m_paused) return;
    // Set first, so that a second press returns early and does not rebuild the list of hidden
    // canvases, which would by then find them all off.
    m_paused = true;
    MuteAllAudios();
    setActive(Crosshair_obj, false);
    vehicleSounds(false);
    setActive(PauseDialouge, true);
    setTimeScale(0.0f);
    kits::AdService::showInterstitial();
    // Takes in sources that became active after the first mute, while the panel and the advert
    // came up. The list from the first mute is added to, not replaced.
    MuteAllAudios();
    m_hiddenByPause.clear();
    const MatchLevel* l = level();
    for (Object* o : l ? l->formCanvases() : std::vector<Object*>{}) {
        // A canvas that is already off is not noted, or Resume would show the canvas of a form the
        // player is not in.
        if (!o || !o->activeSelf()) continue;
        o->setActive(false);
        m_hiddenByPause.emplace_back(o);
    }
    m_adsLoaderHidden = {};
    if (progress::openWorldMode() && l) {
        // The loader follows the same rule as the canvases: it is noted only if it was showing, so
        // Resume does not turn on one that was off.
        if (Object* loader = l->advertLoader(); loader && loader->activeSelf()) {
            loader->setActive(false);
            m_adsLoaderHidden = Ref<Object>(loader);
        }
    }
}

void UIManager::Resume() {
    if (m_endStarted || !m_paused) return;
    m_paused = false;
    showCrosshairIfArmed();
    vehicleSounds(true);
    setActive(PauseDialouge, false);
    setTimeScale(1.0f);
    UnMuteAudios();
    // Only what the pause hid comes back: the form the player is in.
    for (const auto& o : m_hiddenByPause) setActive(o, true);
    m_hiddenByPause.clear();
    kits::AdService::showBanner();
    setActive(m_adsLoaderHidden, true);
    m_adsLoaderHidden = {};
}

// ---- leaving ----------------------------------------------------------------------------------------

bool UIManager::leaveTo(const std::string& name) {
    // This only tests and leaves m_leaving alone; Loading sets it. The callers test here before
    // they change anything, and Loading must still pass the same test afterwards, so setting the
    // flag here would block the load.
    if (m_leaving) return false;
    if (!scene().engine().catalog().find(name)) {
        Log::warning("Scene \"" + name + "\" is not in this build; staying in " + scene().name());
        return false;
    }
    return true;
}

void UIManager::Loading(std::string LevelName) {
    if (!leaveTo(LevelName)) return;
    m_leaving = true;
    setActive(LoadingDialouge, true);
    startSequence(loading(std::move(LevelName)));
}

Sequence UIManager::loading(std::string name) {
    // Loading can be called by its registered name with the time scale still at 0 behind a panel,
    // so the wait runs on real time; on game time the scene would then not load.
    co_await waitReal(progress::kTimedLoadingWait);
    scene().engine().loadScene(name);
}

void UIManager::Restart() {
    // The gameplay scene is the one this flow runs in.
    const std::string gameplay = scene().name();
    // Tested before the crosshair, the sounds and the time scale are touched, so a refused restart
    // leaves the run as it was.
    if (!leaveTo(gameplay)) return;
    setActive(Crosshair_obj, false);
    vehicleSounds(false);
    setTimeScale(1.0f);
    Loading(gameplay);
}

void UIManager::Menu() {
    if (!leaveTo("CarRobotSelection")) return;
    vehicleSounds(false);
    AudioListener::volume = 1.0f;
    setTimeScale(1.0f);
    Loading("CarRobotSelection");
}

void UIManager::Menu_mode_selection() {
    if (!leaveTo("CarRobotSelection")) return;
    // Set after the test, so a refused press leaves no flag behind. The flag is static and
    // therefore still set when the next scene has loaded.
    progress::SceneFlags::mode_selection_on = true;
    vehicleSounds(false);
    AudioListener::volume = 1.0f;
    setTimeScale(1.0f);
    Loading("CarRobotSelection");
}

void UIManager::goto_level_selection() {
    // clicked takes the first press and is not cleared in this flow. It is set only after the
    // scene test has passed, so a refused press can be tried again.
    if (clicked || !leaveTo("LevelSelection")) return;
    clicked = true;
    vehicleSounds(false);
    AudioListener::volume = 1.0f;
    setTimeScale(1.0f);
    Loading("LevelSelection");
}

// Raises the mode's level key by one and loads the same scene again, so the next level is chosen
// by what is stored and not by the scene's name.
void UIManager::NextLevel() {
    const std::string gameplay = scene().name();
    if (!leaveTo(gameplay)) return;
    kits::AdService::showInterstitial();
    const int m = progress::storedMode();
    vehicleSounds(false);
    setTimeScale(1.0f);
    MatchLevel* l = level();
    const LevelList list = levelListOf(m);
    // A null key means the mode has no level to raise; the scene is then just loaded again.
    if (const progress::Key<int>* key = progress::wonLevelKeyOf(m)) {
        const int current = key->get();
        const int count = l ? l->levelCount(list) : 0;
        // With 20 levels last becomes 19, so index 18 goes to 19 and 19 stays. With the count
        // unknown last is 101: index 100 still rises to 101, and the ceiling test below then
        // leaves the key alone.
        int last = kStoreLevelCeiling + 1;
        if (count > 0) last = count - 1;
        else
            Log::warning(std::string("Level count unknown for ") + key->name() + "; raising it up to " +
                         std::to_string(last));
        if (current <= kStoreLevelCeiling) key->set(std::clamp(current + 1, 0, last));
    }
    if (auto* own = object().getComponent<AudioSource>()) own->play();
    if (l) {
        l->stop_victory_sounds();
        l->reset_level_no();
    }
    Loading(gameplay);
}

// ---- unlocking --------------------------------------------------------------------------------------

int UIManager::levelCountOf(LevelList list) const {
    const MatchLevel* l = level();
    return l ? l->levelCount(list) : 0;
}

namespace {

// Raises `unlockKey` when the level just won is the newest open one, and
// never past the last level there is.
void unlockAfter(const progress::Key<int>& levelKey, const progress::Key<int>& unlockKey, int count) {
    const int unlocked = unlockKey.get();
    // Replaying an older level opens nothing: with 5 the newest open index, a win at 3 changes
    // nothing and a win at 5 opens 6.
    if (levelKey.get() != unlocked) return;
    // With 10 levels the last index is 9, so a key at 9 stays there. A count of 0 means unknown
    // and sets no limit.
    if (count > 0 && unlocked + 1 > count - 1) return;
    unlockKey.set(unlocked + 1);
}

}  // namespace

// Career, zombie and titan runs all use CurrentLevel as the level played, while the key to raise
// is chosen by the two flags. The result is used without a null test, so unlockKeyOf has to return
// a key for career mode whatever the flags are.
void UIManager::UnlockLevel() {
    const progress::Key<int>& key =
        *progress::unlockKeyOf(progress::kCareer, progress::zombieMode(), progress::titanMode());
    unlockAfter(progress::keys::CurrentLevel, key, levelCountOf(careerList()));
}

void UIManager::UnlockLevel_truck() {
    unlockAfter(progress::keys::selected_truck_level_is, progress::keys::UnlockedLevels_truck,
                levelCountOf(LevelList::Truck));
}

void UIManager::UnlockLevelPoint() {
    unlockAfter(progress::keys::selected_point_level_is, progress::keys::UnlockedLevels_point,
                levelCountOf(LevelList::Point));
}

// ---- the end of a run -------------------------------------------------------------------------------

void UIManager::GameOverUI(bool result, float delayTime) {
    // The first outcome reported is the run's: a death landing during a
    // win's lead-in changes nothing.
    if (!gameOverOnce) return;
    gameOverOnce = false;
    // An outcome landing in a pause ends it first: the lead-in waits on game
    // time, and what the pause hid must be back for a revived run.
    if (m_paused) Resume();
    // Set only after Resume, which returns at once when this is true and would leave the pause in
    // place.
    m_endStarted = true;
    startSequence(endSequence(result, delayTime));
}

void UIManager::hideHud() {
    if (const MatchLevel* l = level()) {
        for (Object* o : l->runHud()) {
            if (o) o->setActive(false);
        }
    }
}

// Silences the scene, waits the lead-in on game time and then branches. A lost race goes straight
// to the lose panel, an open world loss ends without a revive offer, any other loss opens the
// offer, and a win runs through the celebration to finishWin. The waits after the lead-in are on
// real time, so they do not depend on the time scale.
Sequence UIManager::endSequence(bool result, float delayTime) {
    MuteAllAudios();
    setActive(Crosshair_obj, false);
    vehicleSounds(false);
    if (result) {
        if (auto* own = object().getComponent<AudioSource>()) own->stop();
        if (MatchLevel* l = level()) l->play_victory_sounds();
    } else if (const MatchLevel* l = level()) {
        if (AudioSource* source = l->levelAudio()) source->playOneShot(loseAud);
    }
    co_await waitGame(delayTime);

    if (!result && progress::storedMode() == progress::kMultiplayer) {
        // A race lost at the line stays lost: a revive would bring back no
        // rival, so the lose panel comes at once.
        StopAllAudios();
        setTimeScale(0.0f);
        // No panel was offered, but failthelevel does nothing unless this flag is set, so it is
        // raised just for the call below.
        m_reviveOffered = true;
        failthelevel();
        co_return;
    }
    if (!result && !progress::openWorldMode()) {
        // From here the run hangs on the offer: ReviveThePlayer or failthelevel clears the flag,
        // whichever comes first, and the other then does nothing.
        m_reviveOffered = true;
        setActive(RevivePanel, true);
        StopAllAudios();
        setTimeScale(0.0f);
        co_return;
    }
    if (!result) {
        hideHud();
        co_await waitReal(3.0);
        setActive(WinDialouge, true);
        scene().engine().analytics().progressionEvent(ProgressionStatus::Start, "open world Mode GamePlay Started win");
        StopAllAudios();
        setTimeScale(0.0f);
        co_return;
    }

    const int dance = scene().random().range(0, 3);
    StopAllAudios();
    setActive(fade, true);
    playClip(fade, "fade_out");
    co_await waitReal(1.5);

    playClip(fade, "fade_in");
    setActive(celeberation, true);
    hideHud();
    for (const char* tag : {"CompanionAI", "Enemy"}) {
        // The win branch does not bring these objects back, and since a win opens no revive offer,
        // play does not go on with them gone.
        for (Object* o : scene().findAllWithTag(tag)) o->setActive(false);
    }
    // The reward button is the front end's, a library this one may not link,
    // so it is reached by its registered name; a scene without one skips it.
    if (const ClassInfo* bonus = Registry::global().find("BonusReward")) {
        if (Component* c = scene().findFirstOfClass(*bonus, false)) c->call("off_celeberation");
    }
    // Both arrays are read with the one index drawn above, so their order must match: 0 sets golf
    // and waits 6 s, 1 sets salsa and waits 4 s. A further dance needs an entry in both and a
    // wider draw.
    static constexpr std::array<const char*, 3> kTriggers{"golf", "salsa", "simpleVic"};
    static constexpr std::array<double, 3> kDanceSeconds{6.0, 4.0, 4.0};
    if (Animator* dancer = celeberation_player.get()) dancer->setTrigger(kTriggers[static_cast<size_t>(dance)]);
    if (auto* cheer = scene().findFirst<vic_sounds>()) cheer->play_sound();
    co_await waitReal(kDanceSeconds[static_cast<size_t>(dance)]);

    playClip(fade, "fade_out");
    co_await waitReal(1.0);
    setActive(celeberation, false);
    equipActivePlayer();
    setActive(MidLoad, true);
    co_await waitReal(5.0);
    playClip(fade, "fade_in");
    co_await waitReal(1.0);
    setActive(fade, false);
    setActive(MidLoad, false);
    setActive(WinDialouge, true);
    // Has to come before finishWin, which starts the tally; the tally shows the buttons again
    // through buttons_enable when it ends. The other way round, a tally that ends at once would
    // have its buttons switched off.
    for (const auto& b : levelendbuttons) setActive(b, false);
    finishWin();
}

// Decides whether Next may show, unlocks the next level, pays the reward, reports the win and
// stops game time. The tally it starts goes on behind the win panel because it waits on real time.
void UIManager::finishWin() {
    // The unlock and the reward are one save: a kill between them must not
    // open the next level without paying, or pay without opening it.
    PrefsTransaction save;
    const int m = progress::storedMode();
    const LevelList list = levelListOf(m);
    const progress::Key<int>* levelKey = progress::wonLevelKeyOf(m);
    // Decided before the tally starts, so a tally that ends at once cannot show Next.
    if (levelKey) {
        // The zombie and titan runs are checked by their unlock key, the others by the level key.
        const progress::Key<int>* check = levelKey;
        if (m == progress::kCareer && progress::zombieMode()) check = &progress::keys::UnlockedLevels_Zombie;
        else if (m == progress::kCareer && progress::titanMode()) check = &progress::keys::UnlockedLevels_Titan;
        const int count = levelCountOf(list);
        // With 20 levels a level key of 19 or more is the last one and hides Next. A count of 0
        // means unknown and does not hide it.
        const bool lastLevel = count > 0 && levelKey->get() >= count - 1;
        if (check->get() == kNoNextLevel || lastLevel) {
            m_nextHidden = true;
            setActive(Next, false);
        }
        // A check key at kNoNextLevel hides Next and skips the unlock too. A last level known by
        // its count only hides Next here, since unlockAfter itself stops at the end of the list.
        if (check->get() != kNoNextLevel) {
            if (m == progress::kCareer) UnlockLevel();
            else if (m == progress::kTruck) UnlockLevel_truck();
            else UnlockLevelPoint();
        }
    }
    const MatchLevel* l = level();
    // Kept in a member because double_coins needs the same figure later, when the player asks for
    // it.
    m_reward = l ? l->levelReward() : kDefaultLevelReward;
    // This only counts the figure up on screen; payCoins below is what changes the stored balance.
    AddTotalCoins(m_reward);
    payCoins(static_cast<float>(m_reward));
    // Closes the save before the report goes out, so the unlock and the coins do not wait on
    // anything that follows.
    save.commit();
    reportWin();
    setTimeScale(0.0f);
}

namespace {

// The level's own index of the run when there is a level, else the store's.
std::string levelText(const MatchLevel* level, const char* prefix, LevelList list,
                      const progress::Key<int>& storeKey, const char* suffix) {
    const int index = level ? level->playedLevel(list) : storeKey.get();
    return std::string(prefix) + std::to_string(index) + "1" + suffix;
}

}  // namespace

// Titan and zombie are tested before plain career because their runs are stored as career too. A
// mode without a branch, such as truck, leaves the text empty and sends nothing.
void UIManager::reportWin() {
    std::string text;
    const MatchLevel* l = level();
    const int m = progress::storedMode();
    if (m == progress::kCareer && progress::titanMode())
        text = levelText(l, "Titan Mode Level ", LevelList::Titan, progress::keys::CurrentLevel, " Win");
    else if (m == progress::kCareer && progress::zombieMode())
        text = levelText(l, "Zombie Mode Level ", LevelList::Zombie, progress::keys::CurrentLevel, " Win");
    else if (m == progress::kCareer)
        text = levelText(l, "Career Mode Level ", LevelList::Career, progress::keys::CurrentLevel, " win");
    else if (m == progress::kMultiplayer)
        text = levelText(l, "Multiplayer Mode Level ", LevelList::Multiplayer, progress::keys::selected_multi_level_is,
                         " win");
    else if (m == progress::kPoint)
        text = levelText(l, "Point Mode Level ", LevelList::Point, progress::keys::selected_point_level_is, " win");
    if (!text.empty()) scene().engine().analytics().progressionEvent(ProgressionStatus::Start, text);
}

// Called from failthelevel alone, so a loss is reported once it is final; a run that is revived
// reports nothing at that point.
void UIManager::reportLoss() {
    std::string text;
    const MatchLevel* l = level();
    const int m = progress::storedMode();
    if (m == progress::kPoint)
        text = levelText(l, "Point Mode Level ", LevelList::Point, progress::keys::selected_point_level_is, " lose");
    else if (m == progress::kMultiplayer)
        text = levelText(l, "Multiplayer Mode Level ", LevelList::Multiplayer, progress::keys::selected_multi_level_is,
                         " lose");
    else if (m == progress::kCareer && progress::titanMode())
        text = levelText(l, "Titan Mode Level ", LevelList::Titan, progress::keys::CurrentLevel, " lose");
    else if (m == progress::kCareer && progress::zombieMode())
        text = levelText(l, "Zombie Mode Level ", LevelList::Zombie, progress::keys::CurrentLevel, " lose");
    else if (m == progress::kCareer)
        text = levelText(l, "Career Mode Level ", LevelList::Career, progress::keys::CurrentLevel, " lose");
    if (!text.empty()) scene().engine().analytics().progressionEvent(ProgressionStatus::Start, text);
}

void UIManager::failthelevel() {
    // The offer ends once: a video that pays after the countdown ran out revives no one.
    if (!m_reviveOffered) return;
    m_reviveOffered = false;
    setActive(RevivePanel, false);
    equipActivePlayer();
    // The time scale stays at 0 behind this panel; Restart, NextLevel and the menu operations put
    // it back to 1 when the player leaves.
    setActive(LoseDialouge, true);
    reportLoss();
    kits::AdService::showInterstitial();
}

void UIManager::ReviveThePlayer() {
    if (!m_reviveOffered) return;
    m_reviveOffered = false;
    setTimeScale(1.0f);
    // Armed again together with m_endStarted, so a later death can end the revived run and the
    // player can pause in it. Without this GameOverUI would ignore the second outcome.
    gameOverOnce = true;
    m_endStarted = false;
    // Undo the end sequence's silence before the player comes back.
    UnMuteAudios();
    // Switches the player's form back on, which has to happen before the lookup below: a receiver
    // counts only while the player is active in the hierarchy.
    ResumeAllAudios();
    vehicleSounds(true);
    showCrosshairIfArmed();
    // The player's damage receiver brings the manager's health back itself;
    // the flow does it only for a form that has none.
    bool receiverRevived = false;
    MatchLevel* l = level();
    if (Object* player = playerForm()) {
        if (auto* health = player->getComponent<kits::CharacterHealth>()) health->revive();
        // A player who is still inactive is treated as having no receiver, and the level's own
        // health is then set back through RevivePlayer.
        auto* receiver = player->activeInHierarchy() ? player->getComponent<DamageManager>() : nullptr;
        if (receiver) {
            receiver->ReviveThePlayer();
            receiverRevived = true;
        }
    }
    setActive(RevivePanel, false);
    if (!receiverRevived && l) l->RevivePlayer(kReviveHealth);
    // Done for either kind of revive, since a clock that has run out would otherwise stay at its
    // end.
    if (l) l->restartRunOutClock();
}

// ---- the coin tally ---------------------------------------------------------------------------------

void UIManager::AddTotalCoins(int amount) { startSequence(tally(amount)); }

// Counts the win figure up from 0 on real time, then shows the end buttons and starts the row of
// gems. An amount of 0 or less skips the counting and is written to the label directly.
Sequence UIManager::tally(int amount) {
    m_tallyDone = false;
    if (AudioSource* sound = coins_counter.get()) {
        // StopAllAudios has muted the sources by the time the win panel opens, so this one is
        // unmuted to be heard.
        sound->mute = false;
        sound->playOneShot(coins_counter_clip, 0.3f);
    }
    Text* label = game_win_coins_text.get();
    if (label) label->text = "0";
    // A reward below 100 counts by ones, so every reward reaches its figure.
    const int step = std::max(1, amount / 100);
    int shown = 0;
    // A reward of 500 goes up by 5 in 100 rounds, 250 goes up by 2 in 125 rounds, and 199 still
    // goes up by 1 because the division rounds down.
    while (shown < amount) {
        co_await waitReal(0.001);
        // Fetched again after each wait, since the label may have gone in the meantime; the count
        // then goes on without it.
        label = game_win_coins_text.get();
        // The count goes on from the figure on the label, so a number written there by other code
        // carries over. Text that does not start with a number falls back on the last figure
        // shown.
        int onLabel = shown;
        if (label) {
            const std::string& t = label->text;
            if (std::from_chars(t.data(), t.data() + t.size(), onLabel).ec != std::errc()) onLabel = shown;
        }
        shown = onLabel + step;
        if (label) label->text = std::to_string(shown);
        for (size_t i = 0; i < 2 && i < gemsAnim.size(); ++i) setActive(gemsAnim[i], true);
    }
    // The last round can overshoot: 501 goes up by 5 and stops at 505, so the exact amount is
    // written at the end.
    if ((label = game_win_coins_text.get())) label->text = std::to_string(amount);
    buttons_enable();
    // Opens double_coins. Were it open earlier, the running tally would write over the doubled
    // figure.
    m_tallyDone = true;
    AddGems();
}

void UIManager::buttons_enable() {
    for (const auto& b : levelendbuttons) {
        // finishWin has already hidden Next for good when there is no next level; without this
        // test the tally would bring it back.
        if (m_nextHidden && b == Next) continue;
        setActive(b, true);
    }
}

void UIManager::AddGems() { startSequence(gems()); }

// Shows the gems 0.1 s apart, then refreshes the balance a second after the last one and hides
// them all. With 5 gems the last appears after about 0.4 s and the new balance after about 1.4 s.
Sequence UIManager::gems() {
    for (size_t i = 0; i < gemsAnim.size(); ++i) {
        if (i > 0) co_await waitReal(0.1);
        setActive(gemsAnim[i], true);
    }
    co_await waitReal(1.0);
    showCoinBalance();
    for (const auto& g : gemsAnim) setActive(g, false);
}

void UIManager::double_coins() {
    if (!m_tallyDone || m_doubled || m_reward < 0) return;
    // Set before the payment, so a second press pays nothing.
    m_doubled = true;
    if (Text* label = game_win_coins_text.get()) label->text = std::to_string(2 * m_reward);
    // finishWin has already paid the reward once, so only one more is added: for 500 the label
    // shows 1000, and 2 * 500 / 2 = 500 goes to the balance.
    payCoins(static_cast<float>(2 * m_reward) / 2.0f);
    setActive(double_coins_btn, false);
    showCoinBalance();
}

// Calls by name, such as the invoke in play_voice_over_sound, depend on these strings. A changed
// name still compiles, so its users have to be changed along with it.
MECHDRIVE_CLASS(UIManager) {
    cls.instance(&UIManager::instance)
        .field("Controls", &UIManager::Controls)
        .field("PauseDialouge", &UIManager::PauseDialouge)
        .field("LoadingDialouge", &UIManager::LoadingDialouge)
        .field("WinDialouge", &UIManager::WinDialouge)
        .field("LoseDialouge", &UIManager::LoseDialouge)
        .field("Next", &UIManager::Next)
        .field("gameOverOnce", &UIManager::gameOverOnce)
        .field("loseAud", &UIManager::loseAud)
        .field("stopAudios", &UIManager::stopAudios)
        .field("Crosshair_obj", &UIManager::Crosshair_obj)
        .field("game_win_coins_text", &UIManager::game_win_coins_text)
        .field("double_coins_btn", &UIManager::double_coins_btn)
        .field("voice_overs", &UIManager::voice_overs)
        .field("voice_over_AS", &UIManager::voice_over_AS)
        .field("clicked", &UIManager::clicked)
        .field("levelendbuttons", &UIManager::levelendbuttons)
        .field("coins_counter", &UIManager::coins_counter)
        .field("coins_counter_clip", &UIManager::coins_counter_clip)
        .field("gemsAnim", &UIManager::gemsAnim)
        .field("gemsText", &UIManager::gemsText)
        .field("celeberation", &UIManager::celeberation)
        .field("MidLoad", &UIManager::MidLoad)
        .field("fade", &UIManager::fade)
        .field("celeberation_player", &UIManager::celeberation_player)
        .field("RevivePanel", &UIManager::RevivePanel)
        .field("sources", &UIManager::sources)
        .op("GameOverUI", &UIManager::GameOverUI)
        .op("play_voice_over_sound", &UIManager::play_voice_over_sound)
        .op("play_sound_VO", &UIManager::play_sound_VO)
        .op("failthelevel", &UIManager::failthelevel)
        .op("ReviveThePlayer", &UIManager::ReviveThePlayer)
        .op("Pause", &UIManager::Pause)
        .op("Resume", &UIManager::Resume)
        .op("Restart", &UIManager::Restart)
        .op("Menu", &UIManager::Menu)
        .op("Menu_mode_selection", &UIManager::Menu_mode_selection)
        .op("goto_level_selection", &UIManager::goto_level_selection)
        .op("NextLevel", &UIManager::NextLevel)
        .op("newnextlevellistner", &UIManager::newnextlevellistner)
        .op("double_coins", &UIManager::double_coins)
        .op("DisableAllControls", &UIManager::DisableAllControls)
        .op("StopAllAudios", &UIManager::StopAllAudios)
        .op("ResumeAllAudios", &UIManager::ResumeAllAudios)
        .op("PauseForObjectives", &UIManager::PauseForObjectives)
        .op("ResumeFromObjectives", &UIManager::ResumeFromObjectives)
        .op("CallForReward", &UIManager::CallForReward)
        .op("MuteAllAudios", &UIManager::MuteAllAudios)
        .op("UnMuteAudios", &UIManager::UnMuteAudios)
        .op("AddTotalCoins", &UIManager::AddTotalCoins)
        .op("AddGems", &UIManager::AddGems)
        .op("buttons_enable", &UIManager::buttons_enable)
        .op("Loading", &UIManager::Loading)
        .op("UnlockLevel", &UIManager::UnlockLevel)
        .op("UnlockLevel_truck", &UIManager::UnlockLevel_truck)
        .op("UnlockLevelPoint", &UIManager::UnlockLevelPoint);
}
