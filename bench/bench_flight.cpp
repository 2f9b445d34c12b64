// The three flyers over the real city: the gameplay scene on a career level,
// the mission dialog closed, the enemy director off. Ten simulated minutes
// each of the helicopter (up over the roofs, then round and round on the
// stick), the flying car (up off the street on the throttle, then circling)
// and the dragon (flying the same way), each against ten minutes of the same
// level with the robot standing. Headless (culling and UI layout, no GL),
// logic and physics together, on one core: the thread is pinned to the CPU
// it starts on.
//
// Prints `flight.heli_frame_ms`, `flight.plane_frame_ms` and
// `flight.dragon_frame_ms` (CPU milliseconds a frame; the bar is 2 ms),
// `ratio flight.heli`, `ratio flight.plane` and `ratio flight.dragon` (each
// over the robot standing; the bar is 1.2), and `ratio flight.dragon_objects`:
// the live objects after ten minutes of the dragon walking (its footprints
// coming and going) over the count after one (the bar is 1.05).

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bench/career_level.h"
#include "combat/director/ai_controll.h"
#include "level/game_manager.h"
#include "level/timer.h"
#include "platform/platform.h"
#include "platform/prefs_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "vehicles/dragon_fly_controller.h"
#include "vehicles/plane_controller.h"

namespace {

using namespace platform;

using bench::kFrame;
constexpr int kMinute = 3600;  // frames
constexpr int kFrames = 10 * kMinute;

std::map<std::string, double> g_figures;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void pinToOneCore() {
    const int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

size_t objectsUnder(const Object& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.childCount(); ++i) n += objectsUnder(*o.child(i));
    return n;
}

size_t liveObjects(const Scene& scene) {
    size_t n = 0;
    for (const auto& root : scene.roots()) n += objectsUnder(*root);
    return n;
}

enum class Flyer { Robot, Heli, Plane, Dragon };

struct Run {
    double frameMs = 0.0;
    double objectsRatio = 0.0;
    bool stillFlying = false;
    int footSteps = 0;
};

// The level stays in play for the whole run: the player is kept alive and
// the clock never runs out (a level lost to either would end the flight
// and leave the rest of the frames paused).
void keepPlaying(GameManager* gm) {
    if (gm && gm->playerHealth < 1000.0f) gm->playerHealth = 100000.0f;
    if (Timer* clock = Timer::instance.get(); clock && clock->timeLeft < 60.0f) clock->timeLeft = 600.0f;
}

void steps(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) {
        keepPlaying(GameManager::instance.get());
        engine.step(kFrame);
    }
}

// Holds the stick round in a wide circle, a little to the right.
void circle(Input& in, float ahead, float turn) {
    in.setVirtualAxis("Vertical", ahead);
    in.setVirtualAxis("Horizontal", turn);
}

std::optional<Run> fly(Flyer flyer) {
    PrefsStore store;
    Engine engine;
    engine.usePrefs(store);
    bench::chooseCareerLevel(6);
    Renderer culling;
    UiSystem ui(engine);
    ui.setScreenSize(1920, 1080);
    engine.addSystem(culling);
    engine.addSystem(ui);
    std::optional<Run> out;
    if (engine.loadScene("GamePlay") && bench::startLevel(engine)) {
        Scene& scene = *engine.activeScene();
        GameManager* gm = GameManager::instance.get();
        if (AIControll::manager) AIControll::manager->maxEnimes = 0;
        Input& in = engine.input();
        steps(engine, 60);
        Run run;
        std::function<bool()> flying = [] { return true; };
        if (gm) {
            switch (flyer) {
                case Flyer::Robot: break;
                case Flyer::Heli:
                    gm->transformToheli();
                    steps(engine, 180);
                    in.setVirtualButton("Jump", true);  // up over the roofs
                    steps(engine, 600);
                    in.setVirtualButton("Jump", false);
                    circle(in, 1.0f, 0.7f);
                    flying = [gm] { return gm->activePlayer == gm->heliPlayer; };
                    break;
                case Flyer::Plane:
                    gm->TransformToCar();
                    steps(engine, 150);
                    gm->TransformToFlyingCar();
                    steps(engine, 90);
                    gm->ThrottleInput_2(0.6f);
                    steps(engine, 150);
                    in.setVirtualAxis("Vertical", -1.0f);  // nose up and off the street
                    steps(engine, 60);
                    in.setVirtualAxis("Vertical", 0.0f);
                    steps(engine, 300);
                    circle(in, 0.0f, 1.0f);
                    flying = [gm] { return gm->flyingCarActive; };
                    break;
                case Flyer::Dragon:
                    gm->TransformToDragon();
                    steps(engine, 120);
                    in.setVirtualButton("Jump", true);
                    steps(engine, 300);
                    in.setVirtualButton("Jump", false);
                    circle(in, 1.0f, 0.6f);
                    flying = [gm] { return gm->activePlayer == gm->dragonPlayer; };
                    break;
            }
        }
        const double start = cpuSeconds();
        for (int i = 0; i < kFrames; ++i) {
            keepPlaying(gm);
            engine.step(kFrame);
        }
        run.frameMs = (cpuSeconds() - start) * 1000.0 / kFrames;
        run.stillFlying = flying() && gm && !gm->gameOver;
        // The dragon then walks for ten minutes, round in circles: its
        // footprints come and go, and nothing may pile up.
        if (flyer == Flyer::Dragon && gm && gm->dragonPlayer) {
            if (auto* dragon = gm->dragonPlayer->getComponent<DragonFlyController>()) dragon->WalkDragon();
            circle(in, 1.0f, 0.4f);
            steps(engine, kMinute);
            const double oneMinute = static_cast<double>(liveObjects(scene));
            for (int i = 0; i < kFrames - kMinute; ++i) {
                keepPlaying(gm);
                engine.step(kFrame);
            }
            run.objectsRatio = static_cast<double>(liveObjects(scene)) / oneMinute;
            run.stillFlying = run.stillFlying && !gm->gameOver;
            if (auto* dragon = gm->dragonPlayer->getComponent<DragonFlyController>()) run.footSteps = dragon->footStepsMade;
        }
        out = run;
    }
    engine.removeSystem(ui);
    engine.removeSystem(culling);
    return out;
}

void BM_Flight(benchmark::State& state) {
    Log::setEcho(false);
    pinToOneCore();
    const auto flyer = static_cast<Flyer>(state.range(0));
    const char* names[] = {"robot", "heli", "plane", "dragon"};
    for (auto _ : state) {
        const auto run = fly(flyer);
        if (!run) {
            state.SkipWithError("the level did not start");
            return;
        }
        if (!run->stillFlying) {
            state.SkipWithError("the flight did not last its ten minutes in play");
            return;
        }
        state.counters["cpu_frame_ms"] = run->frameMs;
        if (flyer == Flyer::Dragon) state.counters["footprints"] = run->footSteps;
        g_figures[std::string(names[state.range(0)]) + "_frame_ms"] = run->frameMs;
        if (flyer == Flyer::Dragon) g_figures["dragon_objects"] = run->objectsRatio;
    }
}
BENCHMARK(BM_Flight)->DenseRange(0, 3)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto robot = g_figures.find("robot_frame_ms");
    if (robot == g_figures.end() || robot->second <= 0.0) return 1;
    for (const char* flyer : {"heli", "plane", "dragon"}) {
        const auto f = g_figures.find(std::string(flyer) + "_frame_ms");
        if (f == g_figures.end()) return 1;
        std::printf("flight.%s_frame_ms %.3f\n", flyer, f->second);
    }
    for (const char* flyer : {"heli", "plane", "dragon"})
        std::printf("ratio flight.%s %.2f\n", flyer, g_figures[std::string(flyer) + "_frame_ms"] / robot->second);
    std::printf("ratio flight.dragon_objects %.3f\n", g_figures["dragon_objects"]);
    return 0;
}
