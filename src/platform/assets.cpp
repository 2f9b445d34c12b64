/*
 * Finds the folder of data files and the files in it. The places are gathered from the
 * environment, the running program's path and build-time settings, turned into an ordered list of
 * folders, and the first that exists is used. Nothing is cached, so each call looks again.
 */
#include "platform/assets.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace platform {

AssetPlaces AssetPlaces::ofThisProgram() {
    AssetPlaces places;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("MECHDRIVE_ASSETS"); env && *env) places.override = env;
    std::error_code ec;
    places.executable = fs::read_symlink("/proc/self/exe", ec);
    // Without the program's path, candidates() leaves the installed folder out.
    if (ec) places.executable.clear();
#ifdef MECHDRIVE_INSTALLED_ASSETS
    places.installed = MECHDRIVE_INSTALLED_ASSETS;
#else
    places.installed = "../share/mechdrive";
#endif
#ifdef MECHDRIVE_SOURCE_ASSETS
    places.sourceTree = MECHDRIVE_SOURCE_ASSETS;
#endif
    return places;
}

std::vector<fs::path> AssetPlaces::candidates() const {
    if (!override.empty()) return {override};
    std::vector<fs::path> out;
    if (!executable.empty() && !installed.empty()) {
        // With /usr/bin/game and ../share/mechdrive this gives /usr/share/mechdrive.
        const fs::path dir = (executable.parent_path() / installed).lexically_normal();
        // A trailing slash leaves the path without a filename; parent_path() then drops just that
        // slash.
        out.push_back(dir.has_filename() ? dir : dir.parent_path());
    }
    if (!sourceTree.empty()) out.push_back(sourceTree);
    return out;
}

fs::path findAssetDirectory(const AssetPlaces& places) {
    for (const fs::path& dir : places.candidates()) {
        // With an error code, a folder that cannot be read counts as absent instead of throwing.
        std::error_code ec;
        if (fs::is_directory(dir, ec)) return dir;
    }
    return {};
}

fs::path findAsset(const AssetPlaces& places, std::string_view name) {
    const fs::path dir = findAssetDirectory(places);
    if (dir.empty() || name.empty()) return {};
    const fs::path file = dir / fs::path(name);
    std::error_code ec;
    return fs::exists(file, ec) ? file : fs::path();
}

fs::path assetDirectory() { return findAssetDirectory(AssetPlaces::ofThisProgram()); }

fs::path assetPath(std::string_view name) { return findAsset(AssetPlaces::ofThisProgram(), name); }

}  // namespace platform
