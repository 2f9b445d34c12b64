#include "platform/window_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace platform {

WindowSettings WindowSettings::load(const std::filesystem::path& file) {
    WindowSettings s;
    std::ifstream in(file);
    if (!in) return s;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::warning("window settings in " + file.string() + " are unreadable; using the defaults");
        return s;
    }
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) s.fullscreen = it->get<bool>();
    // A scale out of its range is a hand edit gone wrong: the default, not a guess.
    if (auto it = j.find("renderScale"); it != j.end() && it->is_number()) {
        const double v = it->get<double>();
        if (v >= 0.5 && v <= 1.0) s.renderScale = static_cast<float>(v);
    }
    return s;
}

bool WindowSettings::save(const std::filesystem::path& file) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    if (out) out << nlohmann::json{{"fullscreen", fullscreen}, {"renderScale", renderScale}}.dump(2) << "\n";
    if (!out) {
        Log::warning("cannot save window settings to " + file.string());
        return false;
    }
    return true;
}

}  // namespace platform
