#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "progress/game_modes.h"

// The front end's ways into another scene. A timed loading waits on the
// real clock, so it also passes while the game is paused; a progress
// loading builds the next scene in the background and fills a bar with how
// far it got; a delayed start (StartNextScene) waits on game time.
namespace frontend {

// Whether the build has the scene. One line names it when it does not, and
// then the caller stays where it is.
bool sceneInBuild(platform::Scene& from, std::string_view name);

// The scene changes after `seconds` of real time. Started on the caller's
// behaviour, so leaving the scene first ends it.
platform::Sequence loadAfterRealWait(platform::Engine& engine, std::string name,
                                     double seconds = progress::kTimedLoadingWait);

// A background load of `name`, or null (logged) when it is not in the build.
std::shared_ptr<platform::AsyncLoad> startProgressLoading(platform::Scene& from, std::string_view name);

// One physics step of a progress loading: the filler shows the progress
// clamped to 0..1, and once the load reaches 0.9 `callOnce` is cleared and
// the step does nothing more (the engine switches by itself). False when a
// load runs and there is no filler to show it on.
bool stepProgressLoading(const std::shared_ptr<platform::AsyncLoad>& load, platform::Image* filler, bool& callOnce);

}  // namespace frontend
