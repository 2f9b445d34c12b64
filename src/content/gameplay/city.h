#pragma once

#include "platform/scene.h"

void buildCity(platform::Scene& scene);

// Where a level may place anything: the city and its outskirts, from just
// below the ground to well above the tallest tower.
struct LevelBounds;
LevelBounds cityLevelBounds();

namespace platform {
class Sky;
}
// The day sky over the city with the haze below the horizon in the fog's
// colour, so the far fields melt into it instead of ending at a grey band.
void hazeSkyIntoFog(platform::Sky& sky);
