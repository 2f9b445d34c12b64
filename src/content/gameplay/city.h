#pragma once

#include "platform/scene.h"

void buildCity(platform::Scene& scene);

namespace platform {
class Sky;
}
// The day sky over the city with the haze below the horizon in the fog's
// colour, so the far fields melt into it instead of ending at a grey band.
void hazeSkyIntoFog(platform::Sky& sky);
