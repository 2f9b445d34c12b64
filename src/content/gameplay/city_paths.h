#pragma once

#include "content/gameplay/level_layout.h"

namespace platform {
class NavMesh;
}

namespace content {

// Path lengths along a built navigation mesh. A path that stops short of
// its end (Detour's partial path) counts as no path: the place cannot be
// reached. The mesh must outlive the function.
PathLength navPathLength(platform::NavMesh& nav);

// The levels of the city as the game ships them: the generator run on the
// navigation mesh of a city built in a fresh engine of its own.
LevelSet generateCityLevels();

}  // namespace content
