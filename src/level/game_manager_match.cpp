// What the match flow reads of the level and asks of it at the end of a run.
#include <string>

#include "kits/minimap/minimap.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/timer.h"
#include "platform/audio/audio.h"

using namespace platform;

namespace {

// Answers the match flow's questions about a run: which form, canvases and HUD objects there are,
// which level of a list was played, how many levels the list has and what the level pays. These
// are reads of the manager's fields; restartRunOutClock is the one that changes something, by
// starting the Timer again. objectOf turns an empty reference into null, so the lists handed out
// may hold nulls that a caller has to check.
template <class T>
Object* objectOf(const Ref<T>& r) {
    T* c = r.get();
    return c ? &c->object() : nullptr;
}

}  // namespace

Object* GameManager::playerForm() const { return activePlayer.get(); }

AudioSource* GameManager::levelAudio() const { return myAudio.get(); }

std::vector<Object*> GameManager::formCanvases() const { return {heliCanvas.get(), bikeCanvas.get(), dragonCanvas.get()}; }

// The bike form has its canvas alone, so it has no objects of its own here.
std::vector<Object*> GameManager::runHud() const {
    Object* counter = objectOf(objectCount);
    return {flyingCarCanvas.get(), robotPlayerCanvas.get(), vehiclePlayerCanvas.get(), objectOf(Map),
            objectOf(HealthSlider), heliObjects.get(), dragonObjects.get(), counter ? counter->parent() : nullptr};
}

int GameManager::playedLevel(LevelList list) const {
    switch (list) {
        case LevelList::Truck: return levelNo_truck;
        case LevelList::Point: return levelNo_point;
        case LevelList::Multiplayer: return mulitpler_selected_level_is;
        default: return levelNo;
    }
}

int GameManager::levelCount(LevelList list) const {
    switch (list) {
        case LevelList::Truck: return static_cast<int>(Levels_Truck.size());
        case LevelList::Point: return static_cast<int>(Levels_Point.size());
        case LevelList::Multiplayer: return static_cast<int>(multiplayer_env.size());
        default: return static_cast<int>(Levels.size());
    }
}

int GameManager::levelReward() const {
    Object* level = activeLevel.get();
    // The multiplayer set-up does not set activeLevel, so the track that was switched on is looked
    // up instead; with no track active the default reward is paid.
    if (mode_is == progress::kMultiplayer) {
        level = nullptr;
        for (const auto& track : multiplayer_env) {
            if (track && track->activeSelf()) level = track.get();
        }
    }
    if (const LevelStats* stats = level ? level->getComponent<LevelStats>() : nullptr) return stats->reward;
    Log::warning(std::string("LevelStats.reward: no level data on ") +
                 (level ? level->name() : std::string("an absent active level")) + ", paying " +
                 std::to_string(kDefaultLevelReward));
    return kDefaultLevelReward;
}

void GameManager::restartRunOutClock() {
    Timer* clock = object().getComponent<Timer>();
    // Only a clock that has run out gets kReviveClockSeconds; one with time left, say 12 seconds,
    // keeps running as it was.
    if (clock && clock->timeLeft <= 0.0f) clock->StartTimer(kReviveClockSeconds);
}
