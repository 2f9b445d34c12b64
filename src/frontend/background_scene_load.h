#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

// A scene loading in the background on behalf of a selection screen: the
// engine's load itself, and what scripts and the inspector read of it (the
// scene's name and the progress, refreshed every physics step while it runs).
struct BackgroundSceneLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    std::shared_ptr<platform::AsyncLoad> load;

    explicit operator bool() const { return static_cast<bool>(load); }
    // Starts loading `name` from `from`; false (logged) when it is not in the build.
    bool start(platform::Scene& from, const std::string& name);
    void refresh() {
        if (!load) return;
        progress = load->progress();
        isDone = load->isDone();
    }
};
