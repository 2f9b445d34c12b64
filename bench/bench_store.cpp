#include "platform/prefs_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file-backed store in a scratch directory, as the game runs it.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "mechdrive-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        if (!m_store.open(m_dir / "prefs.sqlite")) throw std::runtime_error("cannot open the store");
        // A store about the size a long-played save reaches.
        for (int i = 0; i < 500; ++i) m_store.setInt("robotStatus" + std::to_string(i), 1);
    }
    ~ScratchStore() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    platform::PrefsStore& store() { return m_store; }

private:
    fs::path m_dir;
    platform::PrefsStore m_store;  // closed before the directory goes
};

void BM_StoreRead(benchmark::State& state) {
    ScratchStore scratch;
    auto& store = scratch.store();
    store.setInt("CurrentLevel", 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt("CurrentLevel"));
    }
}
BENCHMARK(BM_StoreRead)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreCommittedWrite(benchmark::State& state) {
    ScratchStore scratch;
    auto& store = scratch.store();
    int value = 0;
    for (auto _ : state) {
        store.setInt("player_score", ++value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_StoreCommittedWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
