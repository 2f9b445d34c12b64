#pragma once

#include "platform/platform.h"

// Adds the match flow (pause, outcome panels, revive) to the gameplay
// scene's manager object and its canvases.
void buildMatchFlow(platform::Scene& scene, platform::Object& manager);
