#pragma once

#include "platform/platform.h"

void buildMatchFlow(platform::Scene& scene, platform::Object& manager);
