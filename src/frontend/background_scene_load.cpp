/*
 * Starts a background scene load and keeps its handle beside a plain copy of its name and
 * progress, which the registration at the end exposes by name.
 */
#include "frontend/background_scene_load.h"

#include "frontend/loading.h"

bool BackgroundSceneLoad::start(platform::Scene& from, const std::string& name) {
    std::shared_ptr<platform::AsyncLoad> started = frontend::startProgressLoading(from, name);
    if (!started) return false;
    sceneName = name;
    // Reached only on success, so a refused start leaves the previous name and handle untouched.
    load = std::move(started);
    refresh();
    return true;
}

MECHDRIVE_CLASS(BackgroundSceneLoad) {
    cls.field("sceneName", &BackgroundSceneLoad::sceneName)
        .field("progress", &BackgroundSceneLoad::progress)
        .field("isDone", &BackgroundSceneLoad::isDone);
}
