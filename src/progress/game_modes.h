#pragma once

#include <string>

#include "progress/keys.h"

// The game modes as "mode_is" holds them, and what a mode choice writes. A
// career run is plain, zombie, titan or open world by three flags, and at
// most one of them is 1 after any choice.
namespace progress {

inline constexpr int kCareer = 0;
inline constexpr int kMultiplayer = 1;
inline constexpr int kTruck = 2;
inline constexpr int kPoint = 3;

// Every timed scene change waits this long in real time behind its loading
// panel, so it also passes while the game is paused.
inline constexpr double kTimedLoadingWait = 9.0;

// The mode buttons' choice numbers (what `manger.mode_selection` is given):
// not modes, but a mode and its career variant at once.
inline constexpr int kCareerChoice = 0;
inline constexpr int kMultiplayerChoice = 1;
inline constexpr int kTitanChoice = 2;
inline constexpr int kPointChoice = 3;
inline constexpr int kZombieChoice = 4;
inline constexpr int kOpenWorldChoice = 5;

// What the mode buttons' choice number i stores.
struct ModeChoice {
    std::string analytics;  // the progression text reported with status Start; empty: none
    int mode = kCareer;
    bool zombie = false;
    bool titan = false;
    bool openWorld = false;
};

// 0 career, 1 multiplayer, 2 titan, 3 point, 4 zombie, 5 open world; any
// other number is stored as the mode itself with every flag cleared.
ModeChoice modeChoice(int i);
// Writes "mode_is" and the three flags of choice i; returns what it wrote.
ModeChoice applyModeChoice(int i);

// The stored mode and its career flags (a flag is on when it holds 1).
int storedMode();
bool zombieMode();
bool titanMode();
bool openWorldMode();

// The level key and the unlock key of a mode and its flags; null for a mode
// the game does not have. Zombie is asked before titan.
const Key<int>* levelKeyOf(int mode);
// The level key a won level moves on: the same, but null in multiplayer,
// whose tracks are no progression.
const Key<int>* wonLevelKeyOf(int mode);
const Key<int>* unlockKeyOf(int mode, bool zombie, bool titan);
// The same, read from the store.
const Key<int>* storedUnlockKey();

// The level index a level button with on-page number n (1..8) on page p
// stands for: n + 8p - 1, and in multiplayer n - 1 (its canvas has no pages).
inline constexpr int kLevelButtonsPerPage = 8;
int levelIndexOfButton(int mode, int onPageNumber, int page);

}  // namespace progress
