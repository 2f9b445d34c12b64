#pragma once

#include <string>

// The game modes and the keys a mode choice writes. "mode_is" picks the
// mode; a career run is plain, zombie, titan or open world by three flags,
// and at most one of them is 1 after any choice.
namespace progress {

inline constexpr const char* kModeKey = "mode_is";
inline constexpr const char* kZombieKey = "ZombieMode";
inline constexpr const char* kTitanKey = "TitanMode";
inline constexpr const char* kOpenWorldKey = "NewOpenWorld";
inline constexpr const char* kMapKey = "map_is";

inline constexpr int kCareer = 0;
inline constexpr int kMultiplayer = 1;
inline constexpr int kTruck = 2;
inline constexpr int kPoint = 3;

// What the mode buttons' choice number i stores.
struct ModeChoice {
    std::string analytics;  // the progression text reported with status Start; empty: none
    int mode = 0;
    bool zombie = false;
    bool titan = false;
    bool openWorld = false;
};

// 0 career, 1 multiplayer, 2 titan, 3 point, 4 zombie, 5 open world; any
// other number is stored as the mode itself with every flag cleared.
ModeChoice modeChoice(int i);
// Writes "mode_is" and the three flags of choice i; returns what it wrote.
ModeChoice applyModeChoice(int i);

// The level key and the unlock key of a stored mode and its flags; null for
// a mode the game does not have. Zombie is asked before titan.
const char* levelKeyOf(int mode);
const char* unlockKeyOf(int mode, bool zombie, bool titan);
// The same, read from the store.
const char* storedUnlockKey();

// The level index a level button with on-page number n (1..8) on page p
// stands for: n + 8p - 1, and in multiplayer n - 1 (its canvas has no pages).
int levelIndexOfButton(int mode, int onPageNumber, int page);

}  // namespace progress
