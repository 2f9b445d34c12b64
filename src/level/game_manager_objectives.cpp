// Objectives, points, the outcome of a run and the small HUD notices.
#include <array>
#include <string>

#include "kits/ads/ad_service.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

// Counts a run's progress and settles how it ends. UpdateObjective moves through the level's
// objectives and update_points adds up points; either calls win at the total, while lose, TimeUp
// and multiplayer_race_end bring the other endings. All of them meet in handOver, which lets the
// first outcome through and passes it to the MatchFlow on the same object. The rest runs short
// notices, fades and victory sounds, where delayed steps check their references again because the
// object may be gone by then.
void GameManager::UpdateObjective() {
    // A race ends by its finish alone; a kill on the track counts for nothing.
    if (mode_is == progress::kMultiplayer) return;
    if (mode_is == progress::kCareer) {
        if (missiondialogforlevelcomeltetimer) missiondialogforlevelcomeltetimer->setActive(false);
        // Open world has no objectives to finish: each call pays kKillBonus, saves the new balance
        // and returns before the count below.
        if (isOpenWorld()) {
            const float balance = PlayerPrefsManager::GetPlayerCoins() + static_cast<float>(kKillBonus);
            PlayerPrefsManager::SetPlayerCoins(balance);
            showCoins(balance);
            if (KillTxtObj) KillTxtObj->setActive(true);
            // Dropping the pending call first gives each kill a full 2 seconds of notice;
            // otherwise a second kill at 1.5 seconds would lose its notice at 2.
            cancelInvoke("OffKillObj");
            invoke("OffKillObj", 2.0f);
            return;
        }
    }
    // A level without objectives (a point level) is never won by them, and
    // once every objective is done the counter stays at the total.
    const int total = static_cast<int>(levelObj.size());
    if (total == 0 || objectiveCount >= total) return;

    const bool guided = mode_is == progress::kCareer && levelNo == 0;
    if (activeObjective) {
        // An objective tagged CompanionAI stays active after it is done; the others are switched
        // off.
        if (!activeObjective->compareTag("CompanionAI")) activeObjective->setActive(false);
    } else if (mode_is == progress::kCareer && !guided) {
        Log::error("objectives: career level " + std::to_string(levelNo) + " has no active objective");
    }
    ++objectiveCount;
    showObjectiveCount();
    if (objectiveCount < total) {
        if (guided && missionText) missionText->text.clear();
        // The count was raised above, so it is already the index of the next objective: after the
        // first of 3 it is 1, and at 3 the other branch wins instead.
        activeObjective = levelObj[static_cast<size_t>(objectiveCount)];
        if (activeObjective) activeObjective->setActive(true);
    } else {
        win();
    }
}

void GameManager::update_points(int points_to_add) {
    total_gained_points += points_to_add;
    if (points) {
        points->text = std::to_string(total_gained_points) + "/" + std::to_string(total_points_in_level);
        if (auto* clips = points->object().getComponent<ClipPlayer>(); clips && clips->hasClip("popup"))
            clips->play("popup");
    }
    // Later points past the total reach win again; handOver then drops the repeat.
    if (total_gained_points >= total_points_in_level) win();
}

void GameManager::win() {
    gameOver = true;
    if (activePlayer) {
        if (Object* shown = activePlayer->child(2)) shown->setActive(true);
        else Log::info("win: the form \"" + activePlayer->name() + "\" has no child 2 to show");
    }
    handOver(true, kWinDelay);
}

void GameManager::lose(float delay) { handOver(false, delay); }

// The first outcome reported stands, from the moment it is reported: a death
// in the win's lead-in or the clock running out after it changes nothing.
void GameManager::handOver(bool won, float delay) {
    // RevivePlayer clears lossReported, so a revived run can report again. The flag is set before
    // GameOverUI is called, so an outcome raised from inside that call is already refused.
    if (winReported || lossReported) return;
    (won ? winReported : lossReported) = true;
    Log::info(std::string("run ") + (won ? "won" : "lost") + ": GameOverUI(" + (won ? "true" : "false") + ", " +
              text::floatDefault(delay) + ")");
    if (MatchFlow* flow = object().getComponent<MatchFlow>()) {
        flow->GameOverUI(won, delay);
        return;
    }
    Log::warning("run ended with no match flow on \"" + object().name() + "\" to show it");
}

void GameManager::TimeUp() { lose(0.0f); }

void GameManager::OffKillObj() {
    if (KillTxtObj) KillTxtObj->setActive(false);
}

void GameManager::DontHarm() {
    if (DontHarmCivilians) DontHarmCivilians->setActive(true);
    cancelInvoke("DisbaleDontHarm");
    invoke("DisbaleDontHarm", 2.0f);
}

void GameManager::DisbaleDontHarm() {
    if (DontHarmCivilians) DontHarmCivilians->setActive(false);
}

void GameManager::DisablePointer(Ref<Image> pointer) { startSequence(disablePointerAfter(pointer)); }

Sequence GameManager::disablePointerAfter(Ref<Image> pointer) {
    co_await waitGame(4.0);
    // The image may have been destroyed during the 4 seconds, so the reference is tested again.
    if (pointer) pointer->setEnabled(false);
}

void GameManager::FadeStart() { FadeImage(true); }

void GameManager::FadeImage(bool fadeAway) { startSequence(fade(fadeAway)); }

// Fading away goes from opaque black to clear, the other way from clear to opaque white. Alpha
// moves by the frame's time step, so either takes about one second whatever the frame rate.
Sequence GameManager::fade(bool fadeAway) {
    if (!img) co_return;
    img->object().setActive(true);
    if (activePlayer) {
        activePlayer->setActive(false);
        activePlayer->setActive(true);
    }
    float alpha = fadeAway ? 1.0f : 0.0f;
    const glm::vec4 base = fadeAway ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
    img->color = glm::vec4(base.r, base.g, base.b, alpha);
    while (true) {
        co_await nextFrame();
        if (!img) co_return;
        const float dt = scene().time().deltaTime();
        alpha += fadeAway ? -dt : dt;
        img->color.a = alpha;
        if ((fadeAway && alpha < 0.0f) || (!fadeAway && alpha > 1.0f)) break;
    }
    img->object().setActive(false);
}

// With two or more clips, clip 0 is not picked here; play_victory_sounds_multi is what plays it. A
// count of 0 gives -1, which play_victory_sounds must test before indexing winAud.
int GameManager::victoryClipIndex(int count, Random& random) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    if (count == 2) return 1;
    return random.range(1, count - 1);
}

void GameManager::play_victory_sounds() {
    const int index = victoryClipIndex(static_cast<int>(winAud.size()), scene().random());
    if (index < 0 || !win_audio_source) {
        Log::info("victory: no clip or source to play");
        return;
    }
    win_audio_source->clip = winAud[static_cast<size_t>(index)];
    win_audio_source->play();
}

void GameManager::play_victory_sounds_multi() {
    if (winAud.empty() || !win_audio_source) return;
    win_audio_source->clip = winAud[0];
    win_audio_source->play();
}

void GameManager::stop_victory_sounds() {
    if (win_audio_source) win_audio_source->stop();
}

// The race's end is the only outcome of a multiplayer run: first place wins,
// any other loses. Either way the place reads on its own screen for the
// win's lead-in before the end panels come.
void GameManager::multiplayer_race_end(int rank) {
    if (multiplayer_new_screen) multiplayer_new_screen->setActive(true);
    if (rank_text) rank_text->text = std::to_string(rank);
    gameOver = true;
    handOver(rank == 1, kWinDelay);
}

void GameManager::off_multiplayer_race_end() {
    if (multiplayer_new_screen) multiplayer_new_screen->setActive(false);
    if (kits::AdService::exists()) kits::AdService::showInterstitial();
}
