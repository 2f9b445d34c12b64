#include "platform/window_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/data_file.h"
#include "platform/log.h"

namespace platform {

WindowSettings WindowSettings::load(const std::filesystem::path& file) {
    WindowSettings s;
    // The game writes this file itself; before the first save there is none.
    const DataFile data = DataFile::open(file, kFileName, true);
    if (data.usable()) {
        data.root()["fullscreen"].readIf(s.fullscreen);
        // A scale out of its range is a hand edit gone wrong: the default, with a line.
        data.root()["renderScale"].readIf(s.renderScale, 0.5f, 1.0f);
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
