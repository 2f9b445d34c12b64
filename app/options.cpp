/*
 * Turns the command line into an Options and builds the text the program shows about itself:
 * usage, scene lists and one-line messages. parseOptions reads the arguments left to right,
 * returns at the first one that asks for text or is wrong, and settles the defaults that depend on
 * several options only once the whole line is read. Nothing is printed here: the caller gets a
 * ParseResult or a string, and an empty message means there is nothing to say. The scene texts
 * share one ordering, so they agree with each other.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/engine.h"

#ifndef MECHDRIVE_BUILD_TYPE
// A definition from the build must be a quoted string, since buildType returns it as a const
// char*.
#define MECHDRIVE_BUILD_TYPE "unknown"
#endif

#include "platform/user_folders.h"

namespace app {

const char* version() { return "0.1.0"; }
const char* buildType() { return MECHDRIVE_BUILD_TYPE; }

namespace {

// The result points at the catalogue's entries, so use it before the catalogue changes.
std::vector<const platform::SceneCatalog::Entry*> inBuildOrder(const platform::SceneCatalog& scenes) {
    std::vector<const platform::SceneCatalog::Entry*> out;
    for (const auto& e : scenes.entries()) out.push_back(&e);
    // Stable, so scenes sharing a build index keep the catalogue's order.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->buildIndex < b->buildIndex; });
    return out;
}

// "Sandbox (100), SandboxB (101), …" broken into lines of at most `width`
// characters, each starting with `indent`.
std::string sceneNames(const platform::SceneCatalog& scenes, const std::string& indent, size_t width) {
    std::string out;
    std::string line = indent;
    const auto ordered = inBuildOrder(scenes);
    for (size_t i = 0; i < ordered.size(); ++i) {
        std::string item = ordered[i]->name + " (" + std::to_string(ordered[i]->buildIndex) + ")";
        if (i + 1 < ordered.size()) item += ",";
        // The comma is already part of the item. At width 78, a line of 70 characters takes an
        // item of 7 (70 + 1 + 7 = 78), while one of 8 starts a new line. The first test keeps an
        // item wider than the limit from leaving a blank line before it.
        if (line.size() > indent.size() && line.size() + 1 + item.size() > width) {
            out += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size()) line += " ";
        line += item;
    }
    // An empty catalogue gives an empty string, which both callers test for; otherwise the text
    // ends in a newline.
    if (line.size() > indent.size()) out += line + "\n";
    return out;
}

}  // namespace

std::string sceneList(const platform::SceneCatalog& scenes) {
    std::string out;
    for (const auto* e : inBuildOrder(scenes)) out += e->name + " " + std::to_string(e->buildIndex) + "\n";
    return out;
}

std::string unknownScene(const Options& options, const platform::SceneCatalog& scenes) {
    if (options.scene.empty() || scenes.find(options.scene)) return {};
    // A width of npos never wraps, so the message stays one line; the newline at its end is then
    // dropped, if there is one.
    std::string names = sceneNames(scenes, "", std::string::npos);
    if (!names.empty()) names.pop_back();
    return "no scene named \"" + options.scene + "\"; the scenes are: " + (names.empty() ? "none" : names);
}

std::string headlessEnding(const Options& options) {
    // A negative count means no frame budget; --frames 0 is a budget, so it gets no note.
    if (!options.headless || options.frames >= 0 || !options.scenario.empty()) return {};
    return "headless, runs until the game quits; --frames N to stop after N frames";
}

std::string usage(const platform::SceneCatalog& scenes) {
    std::string text = "usage: mechdrive [options]\n"
           "  --help             show this text and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run with no window, GL or audio, on a simulated clock\n"
           "                     (until the game quits, unless --frames or --scenario)\n"
           "  --render           draw even when running a scenario\n"
           "  --no-ads           show no adverts this run (rewards that need one are not offered)\n"
           "  --dev              development aids: the enemy director's status overlay and\n"
           "                     the R key reloading the scene\n"
           "  --data-dir DIR     where preferences and the log live\n"
           "                     (default $XDG_DATA_HOME/mechdrive)\n"
           "  --seed N           seed of the game's random numbers (default 1)\n"
           "  --scene NAME       start in the scene NAME instead of the first one\n"
           "  --list-scenes      print every scene with its build index and exit\n"
           "  --scenario FILE    play a scenario file and exit 0 only if it passed\n"
           "                     (implies --headless unless --render is given)\n"
           "  --out DIR          where a scenario's screenshots go (default the data folder)\n"
           "  --frames N         stop after N frames (a window then steps the game\n"
           "                     1/60 s a frame, so frame N is N/60 s of play)\n"
           "  --screenshot FILE  write the last frame drawn as a PNG (windowed runs;\n"
           "                     stops after 60 frames unless --frames says otherwise)\n"
           "  --size WxH         the window's size in pixels (default 1280x720)\n"
           "  --render-scale F   draw the 3D scene at F (0.5 to 1) of the window's size\n"
           "                     and scale it up, the HUD at full size; for slow\n"
           "                     machines (default 1, remembered for the next run)\n"
           "An option's value may also follow '=' (--seed=7).\n"
           "scenes:\n";
    // The text above ends with "scenes:", so the names or the placeholder must come straight after
    // it.
    const std::string names = sceneNames(scenes, "  ", 78);
    return text + (names.empty() ? "  (none in this build)\n" : names);
}

std::filesystem::path defaultDataDir() { return platform::UserFolders::dataHome(); }

namespace {
// True only if the whole string is one number in T's range: "7x" stops at the x and fails, as do
// an empty string, a leading space or '+', and "-1" for an unsigned T. A failure may still have
// written to out, as "7x" does.
template <class T>
bool number(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}
}  // namespace

ParseResult parseOptions(int argc, char** argv, Options& out, std::string& error) {
    bool haveDataDir = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // "--name=value" carries its value; "--name" takes the next argument.
        const auto eq = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        // Only the first '=' splits, so --scene=a=b has the value "a=b".
        const std::string a = eq == std::string::npos ? arg : arg.substr(0, eq);
        // Taking the next argument moves i on, so the loop doesn't read the value as an option.
        // "--name=" succeeds with an empty value, which each branch has to refuse itself.
        auto value = [&](std::string& v) {
            if (eq != std::string::npos) {
                v = arg.substr(eq + 1);
                return true;
            }
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (eq == std::string::npos) return true;
            error = a + " takes no value, not \"" + arg.substr(eq + 1) + "\"";
            return false;
        };
        std::string v;
        // Checked before any flag acts, so --help=1 is an error and not a request for help.
        if (a == "--help" || a == "-h" || a == "--version" || a == "--list-scenes" || a == "--headless" ||
            a == "--render" || a == "--no-ads" || a == "--dev") {
            if (!noValue()) return ParseResult::Error;
        }
        // These return at once: arguments after them go unread and the defaults below the loop are
        // not applied.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--version") return ParseResult::Version;
        if (a == "--list-scenes") return ParseResult::ListScenes;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--render") {
            out.render = true;
        } else if (a == "--no-ads") {
            out.noAds = true;
        } else if (a == "--dev") {
            out.dev = true;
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
            if (v.empty()) {
                error = "--scene needs a scene name";
                return ParseResult::Error;
            }
            out.scene = v;
        } else if (a == "--scenario") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--scenario needs a file name";
                return ParseResult::Error;
            }
            out.scenario = v;
        } else if (a == "--out") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--out needs a folder";
                return ParseResult::Error;
            }
            out.outDir = v;
        } else if (a == "--frames") {
            if (!value(v)) return ParseResult::Error;
            // The sign is checked separately because -1 in Options stands for no limit.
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
            // Splits at the first 'x', so "1280x720x2" fails on "720x2" and "1280x" on an empty
            // height. Both sides must be 16 to 16384.
            if (x == std::string::npos || !number(v.substr(0, x), out.width) || !number(v.substr(x + 1), out.height) ||
                out.width < 16 || out.height < 16 || out.width > 16384 || out.height > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
                return ParseResult::Error;
            }
            out.sizeGiven = true;
        } else if (a == "--render-scale") {
            if (!value(v)) return ParseResult::Error;
            float f = 0.0f;
            // Written as a negated range so that "nan", which from_chars accepts, is refused too.
            if (!number(v, f) || !(f >= 0.5f && f <= 1.0f)) {
                error = "--render-scale needs a number from 0.5 to 1, not \"" + v + "\"";
                return ParseResult::Error;
            }
            out.renderScale = f;
            // Lets runWindowed tell a requested scale of 1 from the default, and save it.
            out.renderScaleGiven = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return ParseResult::Error;
        }
    }
    // Done after the loop so that --render counts wherever it stands. It doesn't undo an explicit
    // --headless.
    if (!out.scenario.empty() && !out.render) out.headless = true;
    // The window loop takes its picture on frame frames - 1, here 59, so it needs a known end; a
    // scenario brings its own.
    if (!out.screenshot.empty() && out.frames < 0 && out.scenario.empty()) out.frames = 60;
    if (!haveDataDir) out.dataDir = defaultDataDir();
    return ParseResult::Run;
}

}  // namespace app
