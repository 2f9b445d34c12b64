// The engine's per-frame costs: dispatching frame hooks, resuming sequences,
// calls by name, spawning. Each frame benchmark reports items_processed and
// a per_behaviour time so the cost of one behaviour can be read directly and
// compared across sizes and against a plain virtual loop; `ratio
// engine.dispatch` sets the engine's frame against that loop over the same
// objects, taking turns.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/floor_ratio.h"
#include "platform/platform.h"

namespace {

using namespace platform;

constexpr double kFrameSeconds = 1.0 / 60.0;

// The smallest behaviour with a frame hook: it bumps its own counter.
class BenchTicker : public Behaviour {
public:
    uint64_t ticks = 0;
    void Tick() { ++ticks; }

protected:
    void onFrame(const Frame&) override { ++ticks; }
};

// Runs its sequences and nothing else: no frame hooks of its own.
class BenchLooper : public Behaviour {
public:
    uint64_t laps = 0;
    Sequence loop() {
        for (;;) {
            co_await nextFrame();
            ++laps;
        }
    }
};

}  // namespace

MECHDRIVE_CLASS(BenchTicker) { cls.field("ticks", &BenchTicker::ticks).op("Tick", &BenchTicker::Tick); }

namespace {

// An engine on a catalog of its own with one scene built by `build`, its
// first frame (the starts) already run.
struct BenchWorld {
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;

    explicit BenchWorld(std::function<void(Scene&)> build) {
        Log::setEcho(false);
        catalog.add("Bench", 0, std::move(build));
        engine = std::make_unique<Engine>(catalog);
        engine->loadScene("Bench");
        engine->step(kFrameSeconds);
        engine->step(kFrameSeconds);
    }
    Scene& scene() { return *engine->activeScene(); }
};

void reportPerBehaviour(benchmark::State& state, int64_t perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(perIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<BenchTicker*> tickers;
    BenchWorld world([&](Scene& s) {
        for (int i = 0; i < n; ++i) tickers.push_back(&s.createObject("Ticker").addComponent<BenchTicker>());
    });
    if (world.scene().behaviourCount() != static_cast<size_t>(n)) state.SkipWithError("not every ticker is listed");
    for (auto _ : state) world.engine->step(kFrameSeconds);
    benchmark::DoNotOptimize(tickers.back()->ticks);
    reportPerBehaviour(state, n);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor: the same virtual hook of the same class over heap objects held
// in a plain vector, with none of the engine around it.
void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Behaviour>> hooks;
    hooks.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) hooks.push_back(std::make_unique<BenchTicker>());
    Frame frame;
    frame.dt = static_cast<float>(kFrameSeconds);
    for (auto _ : state) {
        for (auto& h : hooks) Hooks::frame(*h, frame);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(static_cast<BenchTicker&>(*hooks.back()).ticks);
    reportPerBehaviour(state, n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The engine's frame of 10 000 tickers against the plain loop calling the
// very same objects' hook, in the engine's order, taking turns: the floor's
// objects are not scattered over the heap any more or less than ours.
void BM_EngineDispatchOverFloor(benchmark::State& state) {
    constexpr int n = 10000;
    std::vector<BenchTicker*> tickers;
    BenchWorld world([&](Scene& s) {
        for (int i = 0; i < n; ++i) tickers.push_back(&s.createObject("Ticker").addComponent<BenchTicker>());
    });
    if (world.scene().behaviourCount() != static_cast<size_t>(n)) state.SkipWithError("not every ticker is listed");
    Frame frame;
    frame.dt = static_cast<float>(kFrameSeconds);
    const uint64_t before = tickers.back()->ticks;
    bench::FloorRatio ratio("engine.dispatch");
    for (auto _ : state) {
        ratio.turn([&] { world.engine->step(kFrameSeconds); },
                   [&] {
                       for (BenchTicker* t : tickers) Hooks::frame(*t, frame);
                       benchmark::ClobberMemory();
                   });
    }
    // Both sides ticked every ticker once a turn.
    if (tickers.back()->ticks - before != 2 * static_cast<uint64_t>(state.iterations())) state.SkipWithError("a hook was skipped");
    else ratio.report(state);
}
BENCHMARK(BM_EngineDispatchOverFloor)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ResumedSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchLooper* looper = nullptr;
    BenchWorld world([&](Scene& s) { looper = &s.createObject("Looper").addComponent<BenchLooper>(); });
    for (int i = 0; i < n; ++i) looper->startSequence(looper->loop());
    world.engine->step(kFrameSeconds);
    for (auto _ : state) world.engine->step(kFrameSeconds);
    if (looper->laps < static_cast<uint64_t>(n) * state.iterations()) state.SkipWithError("a sequence was not resumed");
    reportPerBehaviour(state, n);
}
BENCHMARK(BM_ResumedSequences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A registered operation looked up and called by its name.
void BM_CallByName(benchmark::State& state) {
    BenchTicker* ticker = nullptr;
    BenchWorld world([&](Scene& s) { ticker = &s.createObject("Ticker").addComponent<BenchTicker>(); });
    Component& target = *ticker;
    for (auto _ : state) benchmark::DoNotOptimize(target.call("Tick"));
    benchmark::DoNotOptimize(ticker->ticks);
}
BENCHMARK(BM_CallByName);

// The scheduler's path: a delayed call of 0 s, and the frame that fires it.
void BM_DelayedCallByName(benchmark::State& state) {
    BenchTicker* ticker = nullptr;
    BenchWorld world([&](Scene& s) { ticker = &s.createObject("Ticker").addComponent<BenchTicker>(); });
    for (auto _ : state) {
        ticker->invoke("Tick", 0.0f);
        world.engine->step(kFrameSeconds);
    }
    // Each frame ticks twice: once from the hook, once from the call.
    if (ticker->ticks < 2 * static_cast<uint64_t>(state.iterations())) state.SkipWithError("a delayed call was lost");
}
BENCHMARK(BM_DelayedCallByName);

// A squad of 20 objects, a behaviour on each, spawned and destroyed again
// (the destroy lands at the end of the frame that follows).
void BM_SpawnTemplate20(benchmark::State& state) {
    const Template squad{"Squad", [](Object& root) {
                             root.addComponent<BenchTicker>();
                             Scene& s = root.scene();
                             for (int i = 0; i < 19; ++i) {
                                 Object& member = s.createObject("Member" + std::to_string(i), &root);
                                 member.transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
                                 member.addComponent<BenchTicker>();
                             }
                         }};
    BenchWorld world([](Scene&) {});
    Scene& scene = world.scene();
    for (auto _ : state) {
        Object& root = scene.spawn(squad, {1.0f, 0.0f, 2.0f});
        scene.destroy(root);
        world.engine->step(kFrameSeconds);
    }
    if (!scene.roots().empty()) state.SkipWithError("a squad was left behind");
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_SpawnTemplate20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithRatios(argc, argv); }
