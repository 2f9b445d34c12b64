#pragma once

#include "level/level_data.h"

namespace platform {
class Object;
class Sky;
}  // namespace platform

// Zombie and titan runs play the career's levels as fights: every kill is
// an objective step there, so each level becomes a count of kills, more as
// the levels go on, over the same streets and under a sky of their own.
namespace content {

enum class Horde { None, Zombies, Titans };

// Which horde the stored mode and its flags ask for.
Horde storedHorde();
// How many kills a level of that horde asks for (level 0-based).
int hordeKills(Horde horde, int level);
// The career level as that horde's fight: the same start and clock (never
// under two minutes), its objectives the kills, its text the count.
LevelData hordeLevel(const LevelData& career, int level, Horde horde);
// The horde's sky, fog and light over the city.
void applyHordeLook(platform::Sky& sky, platform::Object* sun, Horde horde);

}  // namespace content
