#pragma once

#include <filesystem>

namespace platform {

// What the window remembers between runs, kept in a small JSON file in the
// data folder (apart from the game's own preferences, which scripts may clear).
struct WindowSettings {
    bool fullscreen = false;
    float renderScale = 1.0f;  // the 3D scene's share of the window along each side, 0.5 to 1

    // Defaults when the file is missing or unreadable; a broken file is not fatal.
    static WindowSettings load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;
    static constexpr const char* kFileName = "window.json";
};

}  // namespace platform
