/*
 * Finds the folders and file names for the player's files by trying sources in turn: an
 * environment variable, a place under the home folder, then a last resort. An empty path means one
 * source had no answer.
 */
#include "platform/user_folders.h"

#include <cstdlib>

namespace platform {

namespace fs = std::filesystem;

fs::path UserFolders::xdg(const char* variable) {
    const char* v = std::getenv(variable);
    if (!v || !*v) return {};
    fs::path p(v);
    return p.is_absolute() ? p : fs::path();
}

// A relative $HOME would scatter files under whatever folder the game started in.
fs::path UserFolders::home() { return xdg("HOME"); }

fs::path UserFolders::dataHome() {
    if (auto dir = xdg("XDG_DATA_HOME"); !dir.empty()) return dir / "mechdrive";
    if (auto h = home(); !h.empty()) return h / ".local" / "share" / "mechdrive";
    return "mechdrive-data";
}

fs::path UserFolders::cacheHome(const fs::path& fallback) {
    if (auto dir = xdg("XDG_CACHE_HOME"); !dir.empty()) return dir / "mechdrive";
    if (auto h = home(); !h.empty()) return h / ".cache" / "mechdrive";
    return fallback;
}

fs::path UserFolders::pictures(const fs::path& fallback) {
    if (auto dir = xdg("XDG_PICTURES_DIR"); !dir.empty()) return dir;
    if (auto h = home(); !h.empty()) {
        std::error_code ec;
        // With the error code passed in, a failed check doesn't throw; it counts as no folder.
        if (fs::is_directory(h / "Pictures", ec)) return h / "Pictures";
    }
    return fallback;
}

fs::path UserFolders::screenshotFile(const fs::path& folder, const std::tm& when) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &when);
    const std::string base = std::string("mechdrive-") + stamp;
    fs::path file = folder / (base + ".png");
    std::error_code ec;
    // With the plain name and -2 taken, n reaches 3 and -3 is returned. No file is created, so
    // save one picture before asking for the next name.
    for (int n = 2; fs::exists(file, ec); ++n) file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace platform
