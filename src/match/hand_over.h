#pragma once

// What the level and the match flow of a gameplay scene ask of each other.
// Both sit on the level manager's object, and each finds the other there by
// type (`object().getComponent<MatchFlow>()`, `getComponent<MatchLevel>()`),
// so neither needs the other's concrete class, and a missing member is a
// compile error rather than a log line at the end of a run.

#include <vector>

namespace platform {
class AudioSource;
class Object;
}  // namespace platform

// The level lists the store keeps an index for.
enum class LevelList { Career, Zombie, Titan, Multiplayer, Truck, Point };

// The reward a level pays when its data says nothing.
inline constexpr int kDefaultLevelReward = 500;
// The health a revived player comes back with.
inline constexpr float kReviveHealth = 500.0f;
// The time a revived run gets when its clock had run out, seconds.
inline constexpr float kReviveClockSeconds = 60.0f;

// The level, as the match flow ends a run of it: the player, the HUD it
// hides, the level numbers it reports and unlocks, the reward it pays, and
// the few things it asks the level to do.
class MatchLevel {
public:
    virtual ~MatchLevel() = default;

    // The form the player is in now; null when there is none.
    virtual platform::Object* playerForm() const = 0;
    // The robot holds its gun (the crosshair belongs on screen).
    virtual bool gunDrawn() const = 0;
    // The source the level's own sounds play on (the lose sound).
    virtual platform::AudioSource* levelAudio() const = 0;
    // The open world's advert loader, hidden while paused; null elsewhere.
    virtual platform::Object* advertLoader() const = 0;
    // The flying forms' canvases (helicopter, bike, dragon) a pause hides.
    virtual std::vector<platform::Object*> formCanvases() const = 0;
    // Everything of the HUD the end of a run takes off the screen.
    virtual std::vector<platform::Object*> runHud() const = 0;

    // The index of the level being played in `list`, as the run reports it.
    virtual int playedLevel(LevelList list) const = 0;
    // How many levels `list` holds; 0 when the level data is not known.
    virtual int levelCount(LevelList list) const = 0;
    // The coins a win of this level pays.
    virtual int levelReward() const = 0;

    virtual void play_victory_sounds() = 0;
    virtual void stop_victory_sounds() = 0;
    virtual void reset_level_no() = 0;
    // After a revive of a form with no damage receiver of its own: the
    // level's player health back, so the run can end in a death again.
    virtual void RevivePlayer(float h) = 0;
    // After a revive: a clock that had run out gets time to go on.
    virtual void restartRunOutClock() = 0;
};

// The match flow, as the level hands it the end of a run.
class MatchFlow {
public:
    virtual ~MatchFlow() = default;

    // The run is over: won (`result`) or lost, shown after `delayTime` s.
    virtual void GameOverUI(bool result, float delayTime) = 0;
};
