#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// Where the game's data files live. An installed game keeps them in
// <prefix>/share/mechdrive beside <prefix>/bin; a build run from its build tree
// reads the source tree's assets/ so nothing has to be installed to play. The
// MECHDRIVE_ASSETS environment variable names a folder that wins over both.
struct AssetPlaces {
    std::filesystem::path override;    // empty: no override
    std::filesystem::path executable;  // the running program's file
    std::filesystem::path installed;   // the installed folder, relative to the program's folder
    std::filesystem::path sourceTree;  // empty when the build does not know its source tree

    // The places of this program: the environment, /proc/self/exe and what
    // the build compiled in.
    static AssetPlaces ofThisProgram();
    // The folders to try, best first. An override is the only one: a folder
    // named on purpose is never mixed with another copy of the files.
    std::vector<std::filesystem::path> candidates() const;
};

// The first candidate folder that exists; empty when none does.
std::filesystem::path findAssetDirectory(const AssetPlaces& places);
// `name` (relative to the assets folder) inside the folder found, when that
// file exists there; empty otherwise.
std::filesystem::path findAsset(const AssetPlaces& places, std::string_view name);

// The same for this program.
std::filesystem::path assetDirectory();
std::filesystem::path assetPath(std::string_view name);

}  // namespace platform
