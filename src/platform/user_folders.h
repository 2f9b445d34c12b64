#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace platform {

// Where the game keeps the player's things, after the XDG base-directory
// rules: a variable is used only when it holds an absolute path, as the
// standard asks; relative ones are ignored and the default is taken.
class UserFolders {
public:
    // An XDG variable's folder, or empty when it is unset, empty or relative.
    static std::filesystem::path xdg(const char* variable);
    // $XDG_DATA_HOME/mechdrive, else ~/.local/share/mechdrive, else ./mechdrive-data.
    static std::filesystem::path dataHome();
    // $XDG_CACHE_HOME/mechdrive, else ~/.cache/mechdrive, else `fallback`.
    static std::filesystem::path cacheHome(const std::filesystem::path& fallback);
    // $XDG_PICTURES_DIR, else ~/Pictures when it exists, else `fallback`.
    static std::filesystem::path pictures(const std::filesystem::path& fallback);
    // mechdrive-YYYY-MM-DD_HH-MM-SS.png in `folder`, with -2, -3, ... before
    // the extension when that name is taken, so no picture is overwritten.
    static std::filesystem::path screenshotFile(const std::filesystem::path& folder, const std::tm& when);

private:
    static std::filesystem::path home();
};

}  // namespace platform
