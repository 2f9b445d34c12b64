/*
 * Measures what the prefs store costs: single reads, committed writes, a three-write transaction,
 * and the opening of a large file with unreadable rows. Each benchmark builds its own database in
 * a temporary directory that goes away with it. Writes are compared with the same SQL stepped on a
 * plain SQLite connection. The benchmarks that alternate both sides hand their timings to
 * FloorRatio, while the repeated ones leave medians in the reporter. The entry point prints both
 * summaries once every selected benchmark has run.
 */
#include "bench/floor_ratio.h"
#include "platform/log.h"
#include "platform/prefs_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// A store about the size a long-played save reaches.
constexpr int kSaveEntries = 500;

class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and afterwards
        // pattern holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "mechdrive-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor; the result is ignored.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& path() const { return m_dir; }

private:
    fs::path m_dir;
};

// A file-backed store in a scratch directory, as the game runs it.
class ScratchStore {
public:
    // If the open fails, the members built so far are still destroyed, so the directory is removed
    // even though this constructor throws.
    ScratchStore() {
        if (!m_store.open(m_dir.path() / "prefs.sqlite")) throw std::runtime_error("cannot open the store");
        for (int i = 0; i < kSaveEntries; ++i) m_store.setInt("robotStatus" + std::to_string(i), 1);
    }
    platform::PrefsStore& store() { return m_store; }

private:
    ScratchDir m_dir;
    platform::PrefsStore m_store;  // closed before the directory goes
};

void BM_StoreRead(benchmark::State& state) {
    ScratchStore scratch;
    auto& store = scratch.store();
    // Written before the timed loop, so every read looks up a key that exists among the 500
    // others.
    store.setInt("CurrentLevel", 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt("CurrentLevel"));
    }
}
// The repetitions produce the aggregates, the median among them, that MedianReporter picks out.
BENCHMARK(BM_StoreRead)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreCommittedWrite(benchmark::State& state) {
    ScratchStore scratch;
    auto& store = scratch.store();
    int value = 0;
    for (auto _ : state) {
        // The value grows on each pass, so no write repeats the number already stored.
        store.setInt("player_score", ++value);
        benchmark::DoNotOptimize(value);
    }
}
// The unit matters beyond the table: the median is kept in the benchmark's own unit and main
// prints it as microseconds.
BENCHMARK(BM_StoreCommittedWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Accepts the success codes of both kinds of call: OK from open, exec and prepare, ROW or DONE
// from a step. Anything else throws with the connection's latest message.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// The least one committed write can cost on this file system: one prepared
// statement stepped on a bare connection with the store's schema, pragmas
// and size, nothing around it.
class BareStore {
public:
    BareStore() {
        check(sqlite3_open((m_dir.path() / "prefs.sqlite").c_str(), &m_db), m_db);
        // The value column has no declared type, so SQLite keeps an integer as an integer and a
        // real as a real.
        check(sqlite3_exec(m_db,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                           nullptr, nullptr, nullptr),
              m_db);
        // Sharing the store's own SQL constant keeps both sides on the same statement. The table
        // has to exist first, because preparing resolves its name.
        check(sqlite3_prepare_v3(m_db, platform::PrefsStore::kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr),
              m_db);
        for (int i = 0; i < kSaveEntries; ++i) write("robotStatus" + std::to_string(i), 1);
    }
    ~BareStore() {
        // Statements go before the connection: sqlite3_close refuses to close while one is still
        // unfinalized. This body runs before m_dir is destroyed, so the files are closed when the
        // directory is removed.
        sqlite3_finalize(m_upsert);
        sqlite3_close(m_db);
    }
    // A copy would finalize and close the same handles a second time.
    BareStore(const BareStore&) = delete;
    BareStore& operator=(const BareStore&) = delete;

    // SQLITE_STATIC means SQLite keeps only a pointer to the text, so key must outlive the step.
    // The pointer left bound afterwards is not read again, as the next call binds all three
    // parameters first.
    void write(const std::string& key, int value) {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 3, value);
        check(sqlite3_step(m_upsert), m_db);
        // Without the reset, the next call could not bind new values to the statement.
        sqlite3_reset(m_upsert);
    }

private:
    ScratchDir m_dir;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
};

void BM_StoreWriteFloor(benchmark::State& state) {
    BareStore bare;
    const std::string key = "player_score";
    int value = 0;
    for (auto _ : state) bare.write(key, ++value);
}
BENCHMARK(BM_StoreWriteFloor)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Ours and the floor taking turns, ten committed writes a turn, so the
// file system's moods fall on both alike.
void BM_StoreWriteOverFloor(benchmark::State& state) {
    ScratchStore scratch;
    auto& store = scratch.store();
    BareStore bare;
    const std::string key = "player_score";
    int value = 0;
    bench::FloorRatio ratio("store.write");
    for (auto _ : state) {
        // One sample covers ten writes, so the reported ours_us and floor_us are per ten writes;
        // the ratio is unaffected.
        ratio.turn(
            [&] {
                for (int i = 0; i < 10; ++i) store.setInt(key, ++value);
            },
            [&] {
                // Repeats the numbers the other side just wrote: after the first turn value is 10,
                // so this writes 1 to 10.
                for (int i = 0; i < 10; ++i) bare.write(key, value - 9 + i);
            });
    }
    // Reads back the last number written. On a mismatch the benchmark is marked as failed and no
    // ratio is recorded.
    if (store.getInt(key) != value) state.SkipWithError("a write was lost");
    else ratio.report(state);
}
// A fixed count makes the library call the function once. Left to find a count itself, it would
// call it repeatedly, and each call would add another ratio to the summary.
BENCHMARK(BM_StoreWriteOverFloor)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A purchase as the shops save it: the balance, the item and the choice in
// one transaction, against the least it can cost: three prepared steps of
// the same statement between a prepared BEGIN IMMEDIATE and COMMIT on a bare
// connection with the same schema, pragmas and size, in turns.
void BM_StoreTransactionOverFloor(benchmark::State& state) {
    ScratchStore scratch;
    auto& store = scratch.store();

    // Declared before the connection is opened and separate from the scratch store's directory, so
    // the two sides never contend for one database lock.
    ScratchDir dir;
    sqlite3* db = nullptr;
    check(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &db), db);
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    check(sqlite3_prepare_v3(db, platform::PrefsStore::kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr),
          db);
    check(sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr), db);
    check(sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr), db);
    auto step = [&](sqlite3_stmt* s) {
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
    };
    auto writeInt = [&](const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, value);
        step(upsert);
    };
    // The float widens to double without loss, so the column holds exactly the balance passed in.
    auto writeFloat = [&](const std::string& key, float value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 3, value);
        step(upsert);
    };
    for (int i = 0; i < kSaveEntries; ++i) writeInt("robotStatus" + std::to_string(i), 1);

    const std::string coins = "player_coins", item = "robotGun3", choice = "currentRobotGun";
    float balance = 1e6f;
    bench::FloorRatio ratio("store.transaction");
    for (auto _ : state) {
        // Changed outside the timed calls, so both sides save the same new balance. Floats hold
        // whole numbers of this size exactly: the first turn writes 999999 and the last of 3000
        // writes 997000.
        balance -= 1.0f;
        ratio.turn(
            [&] {
                store.begin();
                store.setFloat(coins, balance);
                store.setInt(item, 1);
                store.setInt(choice, 3);
                store.commit();
            },
            [&] {
                step(begin);
                writeFloat(coins, balance);
                writeInt(item, 1);
                writeInt(choice, 3);
                step(commit);
            });
    }
    ratio.report(state);
    for (sqlite3_stmt* s : {upsert, begin, commit}) sqlite3_finalize(s);
    sqlite3_close(db);
}
BENCHMARK(BM_StoreTransactionOverFloor)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Opening a large save in which some rows cannot be read: everything else
// loads, each bad row gets a line up to a cap, then a count.
constexpr int kLargeSave = 200000;
// The recursive query that inserts these rows spells the number out again as i < 1000, so change
// both together.
constexpr int kBadRows = 1000;

void BM_StoreLoadLargeWithBadRows(benchmark::State& state) {
    ScratchDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
        // The inner scope destroys this store before the plain connection adds its rows. One
        // transaction covers all 199000 good keys, sparing a commit for each.
        platform::PrefsStore store;
        if (!store.open(file)) throw std::runtime_error("cannot open the store");
        store.begin();
        for (int i = 0; i < kLargeSave - kBadRows; ++i) store.setInt("key" + std::to_string(i), i);
        store.commit();
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(file.c_str(), &db), db);
    // Adds bad1 to bad1000, which cannot collide with the key names above. Each claims type int
    // but holds text. The insert is positional, so it depends on the column order key, type,
    // value.
    check(sqlite3_exec(db,
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "INSERT INTO prefs SELECT 'bad' || i, 'int', 'not a number' FROM n",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_close(db);

    platform::Log::setEcho(false);
    std::size_t keys = 0, lines = 0, countLines = 0;
    double worst = 0.0;
    for (auto _ : state) {
        // Emptied on each pass, so the lines counted below come from this open alone.
        platform::Log::clearRecent();
        platform::PrefsStore store;
        const auto t0 = std::chrono::steady_clock::now();
        store.open(file);
        // This clock covers the open alone, while the benchmark's own time also includes listing
        // the keys and scanning the log.
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        keys = store.keys().size();
        lines = countLines = 0;
        for (const auto& line : platform::Log::recent()) {
            // Each match adds one. The phrases must follow the store's log wording, or the counts
            // fall to zero.
            lines += line.find("skipped the entry") != std::string::npos;
            countLines += line.find("more entries could not be read") != std::string::npos;
        }
    }
    platform::Log::setEcho(true);
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["bad_row_lines"] = static_cast<double>(lines);
    state.counters["count_lines"] = static_cast<double>(countLines);
    std::printf("store.load %d keys, %d bad: slowest open %.1f ms, %zu keys loaded, %zu lines + %zu count line\n",
                kLargeSave, kBadRows, worst, keys, lines, countLines);
}
BENCHMARK(BM_StoreLoadLargeWithBadRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints the usual table and keeps the median of every benchmark, so the
// write can be set against its floor from the same run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // Keyed by the bare function name, without the repeats suffix, so main can look it
                // up by the name in the source.
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    // Gives 0 for a benchmark that did not run, for example when filtered out, and main then
    // leaves out the summary line.
    double median(const std::string& name) const {
        const auto it = m_medians.find(name);
        return it == m_medians.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.median("BM_StoreCommittedWrite");
    const double floor = reporter.median("BM_StoreWriteFloor");
    if (ours > 0.0 && floor > 0.0) std::printf("store.write %.2f us, floor %.2f us (each on its own)\n", ours, floor);
    bench::FloorRatio::printAll();
    return 0;
}
