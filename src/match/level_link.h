#pragma once

// How the match flow reaches the level manager. UIManager never names the
// manager's C++ type: every member it needs goes through these hooks, so the
// flow works with any manager that registers the members under their names.
//
// Members of the level manager the flow uses (registered names):
//   fields  activePlayer, activeLevel, adsLoader, myAudio, vehiclePlayerCanvas,
//           flyingCarCanvas, robotPlayerCanvas, heliCanvas, bikeCanvas,
//           dragonCanvas, heliObjects, bikeObjects, dragonObjects, Map,
//           HealthSlider, objectCount (object references);
//           levelNo, levelNo_point, mulitpler_selected_level_is (int);
//           gun_is_activated (bool); Levels, Levels_Truck, Levels_Point
//           (lists, for the level counts)
//   ops     play_victory_sounds, stop_victory_sounds, reset_level_no,
//           RevivePlayer (float health)
// and on the manager's object the level clock "Timer" (timeLeft, StartTimer),
// on the active level "LevelStats" (reward).
//
// `LevelLink::byName(holder, "GameManager")` binds every hook through the
// registry to that class's component on `holder` (or its published
// `instance`); a caller with the real class at hand may replace any hook.

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The level sets the store keeps an index for.
enum class LevelSet { Career, Zombie, Titan, Multiplayer, Truck, Point };

struct LevelLink {
    // An object reference field (a canvas, the active player); null when absent.
    std::function<platform::Object*(std::string_view field)> object;
    // An int or bool field; `fallback` when the manager or the field is missing.
    std::function<int(std::string_view field, int fallback)> number;
    // A parameterless operation; false when there is nothing to call.
    std::function<bool(std::string_view op)> call;
    // How many levels a set holds; 0 when the level data is not known.
    std::function<int(LevelSet set)> levelCount;
    // The reward the active level pays.
    std::function<int()> reward;
    // After a revive: gives a clock that ran out time to go on.
    std::function<void()> restartClock;
    // After a revive of a form with no damage receiver of its own: the
    // manager's player health back to full, so the run can end in a death again. Optional: a flow without it revives only
    // the player's own health.
    std::function<void()> revivePlayer;

    bool bound() const { return static_cast<bool>(object); }

    // Every hook through the registry, resolved at each call so the order in
    // which content adds the manager does not matter.
    static LevelLink byName(platform::Object& holder, std::string className);
};

// The reward a level pays when its data says nothing.
inline constexpr int kDefaultLevelReward = 500;
// The health a revived player comes back with.
inline constexpr float kReviveHealth = 500.0f;
// The time a revived run gets when its clock had run out, seconds.
inline constexpr float kReviveClockSeconds = 60.0f;
