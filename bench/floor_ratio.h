#pragma once

// Our figure against its floor: the bare library doing the same work on the
// same data. Both sides are timed in the same process, taking turns, so the
// machine's noise falls on both alike; the medians of the two are compared so
// a stray slow step does not move the ratio. After the benchmarks have run,
// each pair prints one line `ratio NAME VALUE` (VALUE = ours / floor) for
// scripts to read.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class FloorRatio {
public:
    using Clock = std::chrono::steady_clock;

    explicit FloorRatio(std::string name) : m_name(std::move(name)) {}

    // Times one turn of ours, then one of the floor.
    template <class Ours, class Floor>
    void turn(Ours&& ours, Floor&& floor) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        floor();
        const auto t2 = Clock::now();
        m_ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        m_floor.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }

    // Puts the medians (µs) and the ratio on the benchmark's line and keeps
    // the ratio for the summary.
    void report(benchmark::State& state) {
        const double ours = median(m_ours), floor = median(m_floor);
        state.counters["ours_us"] = ours;
        state.counters["floor_us"] = floor;
        if (floor <= 0.0) {
            state.SkipWithError("the floor took no measurable time");
            return;
        }
        state.counters["ours_over_floor"] = ours / floor;
        results().push_back({m_name, ours / floor});
    }

    // One line per pair measured in this run.
    static void printAll() {
        for (const auto& r : results()) std::printf("ratio %s %.3f\n", r.name.c_str(), r.ratio);
        std::fflush(stdout);
    }

private:
    struct Result {
        std::string name;
        double ratio;
    };
    static std::vector<Result>& results() {
        static std::vector<Result> r;
        return r;
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    std::string m_name;
    std::vector<double> m_ours, m_floor;
};

// The benchmarks, then the ratio lines.
inline int runWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FloorRatio::printAll();
    return 0;
}

}  // namespace bench
