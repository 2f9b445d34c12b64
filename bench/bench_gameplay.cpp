// The gameplay scene as a player meets it, on the real level data.
//
// Idle: a career level with the player standing still for ten simulated
// minutes, headless (culling and UI layout, no GL), as a soak run sees it.
// Reports the CPU time one frame costs (the bar is 2 ms on one core) and
// checks the run ends the way an idle player's must: the clock runs out and
// hands the loss to the match flow. Beside the whole run's figure, the
// frames up to that loss, while the level is live, report on their own.
//
// Drawn: the same scene drawn at 1280×720 through the 3D pass, the HUD and
// the swap, after the mission dialog closes. Reports frames per second (the
// bar is 60). Draws on SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise.
//
// After the benchmarks each figure prints as one line `gameplay.NAME VALUE`.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "bench/drawn_frame.h"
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

constexpr double kFrame = 1.0 / 60.0;
constexpr int kIdleFrames = 10 * 60 * 60;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kDrawnSeconds = 5.0;

std::optional<double> g_idleFrameMs;
std::optional<double> g_liveFrameMs;
std::optional<double> g_drawnFps;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The first career level, chosen as the level selection leaves the store.
void chooseFirstCareerLevel() {
    Prefs::deleteAll();
    Prefs::setInt("mode_is", GameManager::kCareer);
    Prefs::setInt("CurrentLevel", 0);
}

// Runs frames until the mission dialog is up, then closes it as the player's
// press would: the clock and the enemies start.
bool startLevel(Engine& engine) {
    for (int i = 0; i < 120; ++i) {
        engine.step(kFrame);
        GameManager* gm = GameManager::instance.get();
        if (gm && gm->missionInstructionBox && gm->missionInstructionBox->activeInHierarchy()) {
            gm->DeactiveMissionDialog();
            engine.step(kFrame);
            return true;
        }
    }
    return false;
}

void BM_IdleCareerLevel(benchmark::State& state) {
    Log::setEcho(false);
    for (auto _ : state) {
        PrefsStore store;
        Engine engine;
        engine.usePrefs(store);
        chooseFirstCareerLevel();
        Renderer culling;
        UiSystem ui(engine);
        ui.setScreenSize(1920, 1080);
        engine.addSystem(culling);
        engine.addSystem(ui);
        if (!engine.loadScene("GamePlay") || !startLevel(engine)) {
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
            g_idleFrameMs = ms;
            g_liveFrameMs = liveMs;
            state.counters["cpu_frame_ms"] = ms;
            state.counters["live_cpu_frame_ms"] = liveMs;
            state.counters["live_frames"] = liveFrames;
        }
        engine.removeSystem(ui);
        engine.removeSystem(culling);
    }
}
BENCHMARK(BM_IdleCareerLevel)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DrawnGameplayFrame(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlWindow window;
    if (!bench::openWindow(window, state, "bench_gameplay", kWidth, kHeight)) return;
    int w = 0, h = 0;
    window.drawableSize(w, h);
    {
        bench::ImGuiOnWindow imgui(window);
        PrefsStore store;
        Engine engine;
        engine.usePrefs(store);
        chooseFirstCareerLevel();
        Renderer renderer;
        if (!renderer.initGraphics()) {
            state.SkipWithError("the renderer could not start on this GL context");
        } else {
            renderer.setViewport(w, h);
            UiSystem ui(engine);
            ui.setScreenSize(w, h);
            bench::HudPresenter presenter(window, ui);
            for (System* s : {static_cast<System*>(&renderer), static_cast<System*>(&ui), static_cast<System*>(&presenter)})
                engine.addSystem(*s);
            if (!engine.loadScene("GamePlay") || !startLevel(engine)) {
                state.SkipWithError("the career level did not start");
            } else {
                for (auto _ : state) {
                    int frames = 0;
                    const auto start = std::chrono::steady_clock::now();
                    double elapsed = 0.0;
                    while (elapsed < kDrawnSeconds) {
                        engine.step(kFrame);
                        ++frames;
                        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    }
                    g_drawnFps = frames / elapsed;
                    state.counters["fps"] = *g_drawnFps;
                    state.counters["draw_calls"] = renderer.stats().drawCalls;
                }
            }
            bench::detachSystems(engine, {&renderer, &ui, &presenter});
        }
        renderer.shutdownGraphics();
    }
    window.close();
}
BENCHMARK(BM_DrawnGameplayFrame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_idleFrameMs) std::printf("gameplay.idle_frame_ms %.3f\n", *g_idleFrameMs);
    if (g_liveFrameMs) std::printf("gameplay.idle_live_frame_ms %.3f\n", *g_liveFrameMs);
    if (g_drawnFps) std::printf("gameplay.drawn_fps %.1f\n", *g_drawnFps);
    return g_idleFrameMs && g_drawnFps ? 0 : 1;
}
