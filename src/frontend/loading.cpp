/*
 * Helpers that check a scene name against the build's catalog and then change scene, either after
 * a wait on the real clock or through a background load polled step by step.
 */
#include "frontend/loading.h"

#include <algorithm>

namespace frontend {

using namespace platform;

bool sceneInBuild(Scene& from, std::string_view name) {
    if (from.engine().catalog().find(name)) return true;
    Log::warning("Scene \"" + std::string(name) + "\" is not in this build; staying in " + from.name());
    return false;
}

// The name is taken by value because the sequence outlives the call that started it.
Sequence loadAfterRealWait(Engine& engine, std::string name, double seconds) {
    co_await waitReal(seconds);
    engine.loadScene(name);
}

std::shared_ptr<AsyncLoad> startProgressLoading(Scene& from, std::string_view name) {
    if (!sceneInBuild(from, name)) return nullptr;
    return from.engine().loadSceneAsync(name);
}

bool stepProgressLoading(const std::shared_ptr<AsyncLoad>& load, Image* filler, bool& callOnce) {
    // No load, or one already past 0.9, counts as success, so just a running load without a filler
    // gives false.
    if (!load || !callOnce) return true;
    const float progress = load->progress();
    if (filler) filler->fillAmount = std::clamp(progress, 0.0f, 1.0f);
    // The engine finishes the change by itself; the screen only stops asking.
    if (progress >= 0.9f) callOnce = false;
    return filler != nullptr;
}

}  // namespace frontend
