#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool render = false;  // asked for rendering explicitly (scenario runs stay windowed)
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    std::string scene;
    std::filesystem::path scenario;
    long long frames = -1;
    std::filesystem::path screenshot;  // a PNG of the last frame drawn
    int width = 1280;                  // the window's first size
    int height = 720;
    bool sizeGiven = false;            // --size was on the command line
};

enum class ParseResult { Run, Help, Version, Error };

ParseResult parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usage();
const char* version();
// $XDG_DATA_HOME/mechdrive, else ~/.local/share/mechdrive, else ./mechdrive-data.
std::filesystem::path defaultDataDir();

}  // namespace app
