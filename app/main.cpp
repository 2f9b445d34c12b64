// mechdrive: the game. Windowed by default; --headless runs the same scenes
// on a simulated clock for tests, scenario files, benchmarks and soak runs.
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/options.h"
#include "app/pictures.h"
#include "app/windowed.h"
#include "combat/director/ai_controll.h"
#include "kits/ads/ad_service.h"
#include "kits/analytics/analytics_file_log.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/input/devices.h"
#include "platform/log.h"
#include "platform/prefs_store.h"
#include "platform/random.h"
#include "platform/render/renderer.h"
#include "platform/scenario/runner.h"
#include "platform/ui/ui.h"

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr int kExitDataFolder = 1;

int runHeadless(platform::Engine& engine, const app::Options& options) {
    // No GL here: the renderer only culls, so isVisible means the same as in a window.
    platform::Renderer culling;
    engine.addSystem(culling);
    struct Detach {
        platform::Engine& engine;
        platform::System& system;
        ~Detach() { engine.removeSystem(system); }
    } detach{engine, culling};
    // Layout and hit-testing only (no painter, no fonts), so a scripted click
    // is blocked by whatever a player would see drawn over the button. The
    // screen is the canvases' reference size unless --size names another.
    platform::UiSystem ui(engine);
    if (options.sizeGiven) ui.setScreenSize(options.width, options.height);
    else ui.setScreenSize(1920, 1080);
    engine.addSystem(ui);
    Detach detachUi{engine, ui};
    // No window sends events, but a scenario's keys, pad and mouse go through
    // the same mapping into axes and bound buttons as a player's would.
    platform::InputDevices devices;
    engine.input().setDeviceFeed([&devices](platform::Input& input) { devices.apply(input); });
    struct Unfeed {
        platform::Input& input;
        ~Unfeed() { input.setDeviceFeed(nullptr); }
    } unfeed{engine.input()};
    if (!options.scenario.empty()) {
        platform::ScenarioRunner runner(engine, std::cout);
        runner.setOutputDirectory(options.outDir);
        runner.setPictures({nullptr, app::readPicture});
        runner.loadFile(options.scenario);
        const bool ok = runner.run();
        return ok ? 0 : 1;
    }
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.step(kHeadlessFrame);
        if (engine.device().quitRequested()) break;
    }
    return 0;
}

// One game per data folder: two would each overwrite the other's progress.
// The lock is the system's own (flock), so a game that dies however it dies,
// killed included, leaves nothing behind that keeps the next one out.
class DataFolderLock {
public:
    ~DataFolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Empty when this game now holds the folder; otherwise the line to print.
    std::string take(const fs::path& folder) {
        const fs::path file = folder / "mechdrive.lock";
        m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder the game may not write to cannot be saved to either; the
        // store says so itself, and there is nothing for two games to spoil.
        if (m_fd < 0) m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            platform::Log::warning("cannot open the lock file '" + file.string() + "': " + std::strerror(errno) +
                                   "; nothing stops a second game on this data folder");
            return {};
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            const bool noted = ::ftruncate(m_fd, 0) == 0 &&
                               ::pwrite(m_fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
            // The lock holds either way; only a second game's message would lack the pid.
            (void)noted;
            return {};
        }
        if (errno != EWOULDBLOCK) {
            platform::Log::warning("cannot lock '" + file.string() + "': " + std::strerror(errno) +
                                   "; nothing stops a second game on this data folder");
            return {};
        }
        char buf[32] = {};
        const ssize_t n = ::pread(m_fd, buf, sizeof buf - 1, 0);
        std::string holder = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        return "the data folder '" + folder.string() + "' is in use by another game (" +
               (holder.empty() ? std::string("pid unknown") : "pid " + holder) +
               "); one data folder serves one game at a time";
    }

private:
    int m_fd = -1;
};

// Windowed runs learn their drivers only once the window and the sound device
// are open; the first frame is the first moment both are known.
class DriverNote : public platform::System {
public:
    void beginFrame(platform::Scene&, const platform::Frame&) override {
        if (m_written) return;
        m_written = true;
        const char* video = SDL_GetCurrentVideoDriver();
        const char* audio = SDL_GetCurrentAudioDriver();
        platform::Log::info(std::string("==== drivers: video ") + (video ? video : "none") + ", audio " +
                            (audio ? audio : "none"));
    }

private:
    bool m_written = false;
};

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    const auto parsed = app::parseOptions(argc, argv, options, error);
    auto& scenes = platform::SceneCatalog::global();
    if (parsed == app::ParseResult::Help) {
        std::cout << app::usage(scenes);
        return 0;
    }
    if (parsed == app::ParseResult::ListScenes) {
        std::cout << app::sceneList(scenes);
        return 0;
    }
    if (parsed == app::ParseResult::Version) {
        std::cout << "mechdrive " << app::version() << "\n";
        return 0;
    }
    if (parsed == app::ParseResult::Error) {
        std::cerr << "mechdrive: " << error << "\n" << app::usage(scenes);
        return 2;
    }
    if (const std::string unknown = app::unknownScene(options, scenes); !unknown.empty()) {
        std::cerr << "mechdrive: " << unknown << "\n";
        return 2;
    }
    if (const std::string ending = app::headlessEnding(options); !ending.empty()) {
        std::cerr << "mechdrive: " << ending << "\n";
    }

    if (std::string why; !options.headless && !app::windowPossible(why)) {
        std::cerr << why << "\n";
        return 1;
    }

    // Without its data folder the game cannot run at all; whatever stands in
    // the way, the player gets one line and the same exit status.
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (!ec && !fs::is_directory(options.dataDir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        std::cerr << "mechdrive: cannot create the data folder '" << options.dataDir.string() << "': " << ec.message()
                  << "\n";
        return kExitDataFolder;
    }
    // Taken before anything in the folder is opened, so a second game writes
    // nothing there, not even to the log.
    DataFolderLock folderLock;
    if (const std::string busy = folderLock.take(options.dataDir); !busy.empty()) {
        std::cerr << "mechdrive: " << busy << "\n";
        return kExitDataFolder;
    }
    platform::Log::openFile(options.dataDir / "mechdrive.log");
    if (!options.scenario.empty()) platform::Log::setEchoLevel(platform::LogLevel::Warning);
    // Runs append to one file; this line is where each begins.
    platform::Log::info(std::string("==== mechdrive ") + app::version() + ", " + app::buildType() + " build, pid " +
                        std::to_string(::getpid()) + ", " + (options.headless ? "headless" : "windowed"));
    if (const fs::path assets = platform::assetDirectory(); !assets.empty()) platform::Log::info("assets: " + assets.string());

    platform::Engine engine;
    platform::PrefsStore store;
    store.open(options.dataDir / "prefs.sqlite");
    engine.usePrefs(store);
    engine.device().setDataDirectory(options.dataDir);
    engine.random().seed(options.seed);
    if (options.noAds) kits::turnOffAds();
    AIControll::devAids = options.dev;
    // Every progression event also lands in a file of the run's own, for
    // reading a play session back without a backend.
    kits::AnalyticsFileLog analyticsLog(options.dataDir / "analytics.jsonl");
    analyticsLog.attach(engine.analytics());

    const bool started = options.scene.empty() ? (engine.catalog().first() && engine.loadScene(engine.catalog().first()->name))
                                               : engine.loadScene(options.scene);
    if (!started) {
        std::cerr << "mechdrive: "
                  << (options.scene.empty() ? "this build has no scenes" : "no scene named \"" + options.scene + "\"")
                  << "\n";
        return 2;
    }

    int code = 0;
    if (options.headless) {
        code = runHeadless(engine, options);
    } else {
        DriverNote driverNote;
        engine.addSystem(driverNote);
        code = app::runWindowed(engine, options);
        engine.removeSystem(driverNote);
    }
    store.save();
    return code;
}
