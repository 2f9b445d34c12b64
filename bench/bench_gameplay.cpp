// The gameplay scene as a player meets it, on the real level data, and the
// front end's two screens that stand longest before a player's eyes.
//
// Idle: a career level with the player standing still for ten simulated
// minutes, headless (the visibility marks and UI layout, no GL), as a soak
// run sees it, pinned to one core. Reports the CPU time one frame costs and
// checks the run ends the way an idle player's must: the clock runs out and
// hands the loss to the match flow. Beside the whole run's figure, the
// frames up to that loss, while the level is live, report on their own.
//
// Drawn, each at 1280×720 through the 3D pass, the HUD and the present as the
// game's window makes them (two frames in flight at most; each run ends
// when the driver has drawn every frame it counts):
//   gameplay     the first career level at its enemy cap, the player kept
//                alive and the clock from running out, so the fight goes on;
//   menu         the main menu over its attract loop;
//   levelselect  the career level selection.
// Each reports frames per second over its first seconds; gameplay and menu
// then go on for minutes and report the process's peak memory after one
// and after three (BENCH_SOAK_MINUTES sets the last; a longer soak also
// reports at five and ten). Draws on SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise; `make bench` runs
// this program on two cores with two rasteriser threads.
//
// Beside them, `ratio gameplay.frame`: the real gameplay frame (its logic,
// physics and the renderer) against a bare GL loop drawing what that frame
// drew, as instanced batches with the one lit program, the two pictures
// compared before timing, taking turns, both ending in a finish.
//
// After the benchmarks each figure prints as one line `NAME VALUE`.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bare_frame.h"
#include "bench/career_level.h"
#include "bench/drawn_frame.h"
#include "bench/floor_ratio.h"
#include "level/game_manager.h"
#include "level/timer.h"
#include "match/ui_manager.h"
#include "platform/platform.h"
#include "platform/prefs_store.h"
#include "platform/render/gl_window.h"
#include "platform/render/renderer.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui.h"

namespace {

using namespace platform;
using bench::kFrame;

constexpr int kIdleFrames = 10 * 60 * 60;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFpsSeconds = 10.0;

std::vector<std::pair<std::string, double>> g_figures;

void figure(const std::string& name, double value) { g_figures.emplace_back(name, value); }

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's peak resident memory since the last reset, in MB.
double peakMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            double kb = 0.0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, key);
    }
    return 0.0;
}

// Each drawn run's peak is its own, not the one before it.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double soakMinutes() {
    const char* v = std::getenv("BENCH_SOAK_MINUTES");
    const double m = v ? std::atof(v) : 3.0;
    return m > 0.0 ? m : 3.0;
}

// Pinned to the one CPU it runs on for as long as this lives.
class OneCore {
public:
    OneCore() {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        const int cpu = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu < 0 ? 0 : cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t m_saved{};
};

void BM_IdleCareerLevel(benchmark::State& state) {
    Log::setEcho(false);
    OneCore pinned;
    for (auto _ : state) {
        PrefsStore store;
        Engine engine;
        engine.usePrefs(store);
        bench::chooseCareerLevel(0);
        Renderer marks;
        UiSystem ui(engine);
        ui.setScreenSize(1920, 1080);
        engine.addSystem(marks);
        engine.addSystem(ui);
        if (!engine.loadScene("GamePlay") || !bench::startLevel(engine)) {
            state.SkipWithError("the career level did not start");
            return;
        }
        // The frames while the level still runs are the dear ones: after the
        // loss the scene stands still behind its panels.
        const double start = cpuSeconds();
        double liveEnd = 0.0;
        int liveFrames = 0;
        for (int i = 0; i < kIdleFrames; ++i) {
            engine.step(kFrame);
            if (liveFrames == 0 && GameManager::instance && GameManager::instance->lossReported) {
                liveFrames = i + 1;
                liveEnd = cpuSeconds();
            }
        }
        const double ms = (cpuSeconds() - start) * 1000.0 / kIdleFrames;
        const double liveMs = liveFrames > 0 ? (liveEnd - start) * 1000.0 / liveFrames : 0.0;

        const GameManager* gm = GameManager::instance.get();
        const Timer* clock = Timer::instance.get();
        const UIManager* flow = UIManager::instance.get();
        const bool clockLost = gm && clock && flow && clock->expired && gm->lossReported && !gm->winReported &&
                               flow->LoseDialouge && flow->LoseDialouge->activeInHierarchy();
        if (!clockLost) {
            state.SkipWithError("ten idle minutes did not end with the clock's loss on the lose panel");
        } else {
            figure("gameplay.idle_frame_ms", ms);
            figure("gameplay.idle_live_frame_ms", liveMs);
            state.counters["cpu_frame_ms"] = ms;
            state.counters["live_cpu_frame_ms"] = liveMs;
            state.counters["live_frames"] = liveFrames;
        }
        engine.removeSystem(ui);
        engine.removeSystem(marks);
    }
}
BENCHMARK(BM_IdleCareerLevel)->Unit(benchmark::kSecond)->Iterations(1);

// A drawn scene as the game's window runs it, for the benchmarks below.
struct DrawnRun {
    const char* name;                               // the figures' prefix
    const char* scene;
    std::function<void()> choose;                   // the store as the screen before leaves it
    std::function<bool(Engine&)> start;             // false: the scene did not come up as it should
    std::function<void(Engine&)> keepGoing;         // once a second during the run
    bool soak = false;                              // go on for minutes, for the memory figures
};

void runDrawn(benchmark::State& state, const DrawnRun& run) {
    resetPeak();
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlWindow window;
    if (!bench::openWindow(window, state, run.name, kWidth, kHeight)) return;
    int w = 0, h = 0;
    window.drawableSize(w, h);
    {
        bench::ImGuiOnWindow imgui(window);
        PrefsStore store;
        Engine engine;
        engine.usePrefs(store);
        run.choose();
        Renderer renderer;
        if (!renderer.initGraphics()) {
            state.SkipWithError("the renderer could not start on this GL context");
        } else {
            renderer.setViewport(w, h);
            UiSystem ui(engine);
            ui.setScreenSize(w, h);
            renderer.setCoverCheck([&ui] { return opaqueCover(ui).has_value(); });
            bench::HudPresenter presenter(window, ui);
            for (System* s : {static_cast<System*>(&renderer), static_cast<System*>(&ui), static_cast<System*>(&presenter)})
                engine.addSystem(*s);
            if (!engine.loadScene(run.scene) || !run.start(engine)) {
                state.SkipWithError((std::string(run.scene) + " did not come up as a player meets it").c_str());
            } else {
                using Clock = std::chrono::steady_clock;
                auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
                for (auto _ : state) {
                    // The first second compiles shaders and fills the font atlas.
                    for (int i = 0; i < 60; ++i) engine.step(kFrame);
                    window.finish();
                    const auto start = Clock::now();
                    const double cpuStart = cpuSeconds();
                    int frames = 0;
                    double nextTick = 1.0;
                    auto frame = [&] {
                        engine.step(kFrame);
                        ++frames;
                        if (seconds(start) >= nextTick) {
                            nextTick += 1.0;
                            if (run.keepGoing) run.keepGoing(engine);
                        }
                    };
                    while (seconds(start) < kFpsSeconds) frame();
                    window.finish();
                    const double fps = frames / seconds(start);
                    // Every thread's CPU a frame, the rasteriser's too: steadier than
                    // the frame rate on a machine that other work shares.
                    const double cpuMs = (cpuSeconds() - cpuStart) * 1000.0 / std::max(frames, 1);
                    figure(std::string(run.name) + ".drawn_fps", fps);
                    figure(std::string(run.name) + ".drawn_cpu_ms", cpuMs);
                    state.counters["cpu_ms"] = cpuMs;
                    state.counters["fps"] = fps;
                    state.counters["draw_calls"] = renderer.stats().drawCalls + presenter.uiDrawCalls;
                    state.counters["meshes_drawn"] = static_cast<double>(renderer.stats().instances);
                    if (!run.soak) continue;
                    // Marks at 1, 3, 5 and 10 minutes, as far as the soak goes, and at its end.
                    const double last = soakMinutes();
                    std::vector<double> marks;
                    for (const double m : {1.0, 3.0, 5.0, 10.0}) {
                        if (m < last) marks.push_back(m);
                    }
                    marks.push_back(last);
                    for (const double minutes : marks) {
                        while (seconds(start) < minutes * 60.0) frame();
                        char after[32];
                        std::snprintf(after, sizeof after, "%gmin", minutes);
                        const double mb = peakMb();
                        figure(std::string(run.name) + ".drawn_peak_mb_" + after, mb);
                        state.counters[std::string("peak_mb_") + after] = mb;
                        if (minutes >= last) break;
                    }
                }
            }
            renderer.setCoverCheck(nullptr);
            bench::detachSystems(engine, {&renderer, &ui, &presenter});
        }
        renderer.shutdownGraphics();
    }
    window.close();
}

// The fight goes on: the player is not killed, the clock does not run out.
void keepFighting(Engine&) {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->playerHealth < 1000.0f) gm->playerHealth = 100000.0f;
    if (Timer* t = Timer::instance.get(); t && t->timeLeft < 60.0f) t->timeLeft = 120.0f;
}

bool startAtTheCap(Engine& engine) {
    if (!bench::startLevel(engine)) return false;
    keepFighting(engine);
    return bench::fillToTheCap(*engine.activeScene());
}

void BM_DrawnGameplay(benchmark::State& state) {
    runDrawn(state, {"gameplay", "GamePlay", [] { bench::chooseCareerLevel(0); }, startAtTheCap, keepFighting, true});
}
BENCHMARK(BM_DrawnGameplay)->Unit(benchmark::kSecond)->Iterations(1);

// A returning player's store: the first start and the profile are behind them.
void returningPlayer() {
    Prefs::deleteAll();
    Prefs::setInt("first_time", 1);
    Prefs::setString("PlayerName", "Ace");
}

void BM_DrawnMenu(benchmark::State& state) {
    runDrawn(state, {"menu", "CarRobotSelection", returningPlayer, [](Engine&) { return true; }, nullptr, true});
}
BENCHMARK(BM_DrawnMenu)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DrawnLevelSelect(benchmark::State& state) {
    runDrawn(state, {"levelselect", "LevelSelection",
                     [] {
                         returningPlayer();
                         Prefs::setInt("mode_is", progress::kCareer);
                     },
                     [](Engine&) { return true; }, nullptr, false});
}
BENCHMARK(BM_DrawnLevelSelect)->Unit(benchmark::kSecond)->Iterations(1);

// The gameplay frame over its floor, as the render bench does for its streets.
void BM_GameplayFrameOverFloor(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlWindow window;
    if (!bench::openWindow(window, state, "bench_gameplay", kWidth, kHeight)) return;
    int w = 0, h = 0;
    window.drawableSize(w, h);
    {
        PrefsStore store;
        Engine engine;
        engine.usePrefs(store);
        bench::chooseCareerLevel(0);
        Renderer renderer;
        if (!renderer.initGraphics()) {
            state.SkipWithError("the renderer could not start on this GL context");
        } else {
            renderer.setViewport(w, h);
            UiSystem ui(engine);
            ui.setScreenSize(w, h);
            engine.addSystem(renderer);
            engine.addSystem(ui);
            auto present = [&] {
                window.swap();
                window.finish();
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
            };
            if (!engine.loadScene("GamePlay") || !startAtTheCap(engine)) {
                state.SkipWithError("the career level did not start at its enemy cap");
            } else {
                for (int i = 0; i < 60; ++i) {
                    engine.step(kFrame);
                    present();
                }
                // The floor must draw the very picture the renderer drew, or it
                // measures other work.
                engine.step(kFrame);
                const PixelImage oursPicture = renderer.readPixels();
                const bench::BareFrame bare(renderer.glObjects(), renderer.lastDrawList(), w, h);
                bare.draw();
                const bool samePicture = renderer.readPixels().rgb == oursPicture.rgb;
                present();
                if (!samePicture) state.SkipWithError("the bare loop does not draw what the renderer drew");
                bench::FloorRatio ratio("gameplay.frame");
                int frame = 0;
                for (auto _ : state) {
                    if (++frame % 60 == 0) keepFighting(engine);
                    ratio.turn(
                        [&] {
                            engine.step(kFrame);
                            present();
                        },
                        [&] {
                            bare.draw();
                            present();
                        });
                }
                state.counters["meshes_drawn"] = static_cast<double>(renderer.stats().instances);
                state.counters["draw_calls"] = renderer.stats().drawCalls;
                if (samePicture) ratio.report(state);
            }
            bench::detachSystems(engine, {&renderer, &ui});
        }
        renderer.shutdownGraphics();
    }
    window.close();
}
BENCHMARK(BM_GameplayFrameOverFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : g_figures) std::printf("%s %.3f\n", name.c_str(), value);
    bench::FloorRatio::printAll();
    return g_figures.empty() ? 1 : 0;
}
