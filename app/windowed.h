#pragma once

#include <string>

#include "app/options.h"
#include "platform/engine.h"

namespace app {

// Whether a window can be tried at all: a desktop session, or an explicit SDL
// video driver (SDL_VIDEODRIVER=offscreen draws with no display). When not,
// `message` is the one line to print.
bool windowPossible(std::string& message);

// Opens the window, GL, the UI and sound, and runs the game on the OS clock
// until the window closes, the game quits or the frame budget runs out (or,
// with a scenario, until the scenario ends). Returns the exit code.
int runWindowed(platform::Engine& engine, const Options& options);

}  // namespace app
