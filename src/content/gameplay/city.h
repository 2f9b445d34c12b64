#pragma once

#include "platform/scene.h"

void buildCity(platform::Scene& scene);
