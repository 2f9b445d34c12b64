/*
 * Declares a scene behaviour that is also a MatchFlow, so code holding only that interface can
 * hand it the outcome of a run through GameOverUI. The public fields are the panels, texts and
 * sounds it works on, and the private members record how far the flow has got. Private methods
 * returning a Sequence are the parts that run as sequences, and the plain ones beside them are
 * single steps. The small const accessors pass the private state out by value, so a HUD or a check
 * can watch the flow without being able to change it.
 */
#pragma once

#include <string>
#include <vector>

#include "match/hand_over.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/platform.h"

// Everything around a level rather than inside it: pause, the end of a run
// (win sequence with the coin tally, the revive offer, the lose panel),
// paying and unlocking, and the ways out of the scene.
class UIManager final : public platform::Behaviour, public MatchFlow {
public:
    // One handle shared by the whole program, not one per object, so its definition has to exist
    // in exactly one source file.
    static platform::Ref<UIManager> instance;

    std::vector<platform::Ref<platform::Object>> Controls;
    platform::Ref<platform::Object> PauseDialouge;
    platform::Ref<platform::Object> LoadingDialouge;
    platform::Ref<platform::Object> WinDialouge;
    platform::Ref<platform::Object> LoseDialouge;
    platform::Ref<platform::Object> Next;
    bool gameOverOnce = true;
    std::string loseAud;
    std::vector<platform::Ref<platform::AudioSource>> stopAudios;
    platform::Ref<platform::Object> Crosshair_obj;
    platform::Ref<platform::Text> game_win_coins_text;
    platform::Ref<platform::Object> double_coins_btn;
    std::vector<std::string> voice_overs;
    platform::Ref<platform::AudioSource> voice_over_AS;
    bool clicked = false;
    std::vector<platform::Ref<platform::Object>> levelendbuttons;
    platform::Ref<platform::AudioSource> coins_counter;
    std::string coins_counter_clip;
    std::vector<platform::Ref<platform::Object>> gemsAnim;
    platform::Ref<platform::Text> gemsText;
    platform::Ref<platform::Object> celeberation;
    platform::Ref<platform::Object> MidLoad;
    platform::Ref<platform::Object> fade;
    platform::Ref<platform::Animator> celeberation_player;
    platform::Ref<platform::Object> RevivePanel;
    std::vector<platform::Ref<platform::AudioSource>> sources;

    // Outcomes and the revive offer.
    void GameOverUI(bool result, float delayTime) override;
    void failthelevel();
    void ReviveThePlayer();

    // Buttons.
    void Pause();
    void Resume();
    void Restart();
    void Menu();
    void Menu_mode_selection();
    void goto_level_selection();
    void NextLevel();
    // A second name for the same action: it forwards straight to NextLevel(), so a change there
    // reaches callers of both names.
    void newnextlevellistner() { NextLevel(); }
    void double_coins();
    void DisableAllControls();
    void StopAllAudios();
    void ResumeAllAudios();
    // This and the next two have empty bodies: a call is accepted and changes nothing in the flow.
    void PauseForObjectives() {}
    void ResumeFromObjectives() {}
    void CallForReward() {}

    void MuteAllAudios();
    void UnMuteAudios();
    void play_voice_over_sound();
    void play_sound_VO();
    void AddTotalCoins(int amount);
    void AddGems();
    void buttons_enable();
    // Differs from the private loading() only by the capital letter. This one returns nothing, the
    // private one returns a Sequence, so check the case when calling either.
    void Loading(std::string LevelName);
    void UnlockLevel();
    void UnlockLevel_truck();
    void UnlockLevelPoint();

    // What the flow is doing, for the HUD and for checks.
    bool endStarted() const { return m_endStarted; }
    bool paused() const { return m_paused; }
    bool nextHidden() const { return m_nextHidden; }
    bool tallyDone() const { return m_tallyDone; }
    // Reads -1 until a reward has been recorded, so compare with 0 or more before using it as an
    // amount.
    int rewardPaid() const { return m_reward; }

protected:
    void onAwake() override;
    void onEnable() override;

private:
    platform::Sequence endSequence(bool result, float delayTime);
    platform::Sequence winSequence();
    platform::Sequence openWorldLoss();
    platform::Sequence tally(int amount);
    platform::Sequence gems();
    platform::Sequence loading(std::string scene);
    void finishWin();
    void reportWin();
    void reportLoss();
    void hideHud();
    void vehicleSounds(bool on);
    void showCrosshairIfArmed();
    void equipActivePlayer();
    void showCoinBalance();
    void setTimeScale(float scale);
    bool leaveTo(const std::string& scene);
    // The level this flow ends runs of: the one on its own object; null when
    // the flow runs alone.
    MatchLevel* level() const;
    platform::Object* playerForm() const;
    int levelCountOf(LevelList list) const;

    bool m_endStarted = false;
    bool m_paused = false;
    bool m_nextHidden = false;
    bool m_tallyDone = false;
    bool m_doubled = false;
    bool m_reviveOffered = false;
    bool m_leaving = false;
    // Starts at -1 rather than 0, which keeps "nothing recorded yet" apart from a reward of 0.
    int m_reward = -1;
    std::vector<platform::Ref<platform::Object>> m_hiddenByPause;
    platform::Ref<platform::Object> m_adsLoaderHidden;
};
