#include "app/options.h"

#include <charconv>
#include <cstdlib>

#include "platform/user_folders.h"

namespace app {

const char* version() { return "0.1.0"; }

std::string usage() {
    return "usage: mechdrive [options]\n"
           "  --help             show this text and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run with no window, GL or audio, on a simulated clock\n"
           "  --render           draw even when running a scenario\n"
           "  --data-dir DIR     where preferences and the log live\n"
           "                     (default $XDG_DATA_HOME/mechdrive)\n"
           "  --seed N           seed of the game's random numbers (default 1)\n"
           "  --scene NAME       start in the scene NAME instead of the first one\n"
           "  --scenario FILE    play a scenario file and exit 0 only if it passed\n"
           "                     (implies --headless unless --render is given)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame drawn as a PNG (windowed runs;\n"
           "                     stops after 60 frames unless --frames says otherwise)\n"
           "  --size WxH         the window's size in pixels (default 1280x720)\n";
}

std::filesystem::path defaultDataDir() { return platform::UserFolders::dataHome(); }

namespace {
template <class T>
bool number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}
}  // namespace

ParseResult parseOptions(int argc, char** argv, Options& out, std::string& error) {
    bool haveDataDir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--version") return ParseResult::Version;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--render") {
            out.render = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return ParseResult::Error;
            }
            out.dataDir = v;
            haveDataDir = true;
        } else if (a == "--seed") {
            if (!value(v)) return ParseResult::Error;
            if (!number(v, out.seed)) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return ParseResult::Error;
            }
        } else if (a == "--scene") {
            if (!value(v)) return ParseResult::Error;
            out.scene = v;
        } else if (a == "--scenario") {
            if (!value(v)) return ParseResult::Error;
            out.scenario = v;
        } else if (a == "--frames") {
            if (!value(v)) return ParseResult::Error;
            if (!number(v, out.frames) || out.frames < 0) {
                error = "--frames needs a count of 0 or more, not \"" + v + "\"";
                return ParseResult::Error;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return ParseResult::Error;
            }
            out.screenshot = v;
        } else if (a == "--size") {
            if (!value(v)) return ParseResult::Error;
            const auto x = v.find('x');
            if (x == std::string::npos || !number(v.substr(0, x), out.width) || !number(v.substr(x + 1), out.height) ||
                out.width < 16 || out.height < 16 || out.width > 16384 || out.height > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
                return ParseResult::Error;
            }
            out.sizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return ParseResult::Error;
        }
    }
    if (!out.scenario.empty() && !out.render) out.headless = true;
    if (!out.screenshot.empty() && out.frames < 0 && out.scenario.empty()) out.frames = 60;
    if (!haveDataDir) out.dataDir = defaultDataDir();
    return ParseResult::Run;
}

}  // namespace app
