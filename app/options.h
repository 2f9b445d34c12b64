#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class SceneCatalog;
}

namespace app {

struct Options {
    bool headless = false;
    bool render = false;
    bool noAds = false;   // no advert of any kind this run: the ad service has no instance  // asked for rendering explicitly (scenario runs stay windowed)
    bool dev = false;     // development aids on: the enemy director's status overlay and the R-key reload
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    std::string scene;
    std::filesystem::path scenario;
    long long frames = -1;
    std::filesystem::path screenshot;  // a PNG of the last frame drawn
    std::filesystem::path outDir;      // where a scenario's screenshots go (empty: the data folder)
    int width = 1280;                  // the window's first size
    int height = 720;
    bool sizeGiven = false;            // --size was on the command line
    float renderScale = 1.0f;          // the 3D scene's share of the window along each side
    bool renderScaleGiven = false;     // --render-scale was on the command line (and is remembered)
};

enum class ParseResult { Run, Help, Version, ListScenes, Error };

// Every option that takes a value accepts it as the next argument or after
// '=' (`--seed 7`, `--seed=7`).
ParseResult parseOptions(int argc, char** argv, Options& out, std::string& error);
// The options, then the scenes `--scene` can name.
std::string usage(const platform::SceneCatalog& scenes);
// "NAME INDEX" a line, lowest build index first: what --list-scenes prints.
std::string sceneList(const platform::SceneCatalog& scenes);
// Empty when `options.scene` is empty or a scene of `scenes`; otherwise the
// one line that says so and names the scenes there are.
std::string unknownScene(const Options& options, const platform::SceneCatalog& scenes);
// How a headless run with no frame budget and no scenario ends (one line), or
// empty when the run ends by itself.
std::string headlessEnding(const Options& options);
const char* version();
const char* buildType();  // the CMake build type this program was built as
// $XDG_DATA_HOME/mechdrive, else ~/.local/share/mechdrive, else ./mechdrive-data.
std::filesystem::path defaultDataDir();

}  // namespace app
