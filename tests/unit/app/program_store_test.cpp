// The real program against its data folder: killed at every store write of
// a run that buys and wins, and two copies started on one folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs_store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using platform::PrefsStore;

namespace {

struct ProgramRun {
    int status = 0;  // as waitpid reports it
    std::string output;
    // WEXITSTATUS means something only once WIFEXITED holds, so the order of the two tests
    // matters. The same goes for WTERMSIG below.
    bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    bool killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// Starts the program and returns its pid at once; the caller has to wait for it. Only the parent
// returns from here: the child either becomes the program or leaves with 127 when execv fails. An
// outFd below 0 leaves the child's output where the test's own goes.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd) {
    std::vector<std::string> all{MECHDRIVE_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child != 0) return child;
    // putenv keeps the pointer and makes no copy. The string belongs to the child's copy of env,
    // which lasts until execv, and the parent's environment stays unchanged.
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    if (outFd >= 0) {
        ::dup2(outFd, 1);
        ::dup2(outFd, 2);
    }
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Runs the program to its end and collects stdout and stderr through one pipe. The parent closes
// its write end first, or read would never report the end of the output.
ProgramRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = start(args, env, fds[1]);
    ::close(fds[1]);
    ProgramRun r;
    char buf[4096];
    // Reads everything before waitpid: a child that fills the pipe blocks until someone reads, so
    // waiting first could hang both sides.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            break;
        }
        r.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(child, &r.status, 0);
    return r;
}

std::string scenario(const char* name) { return std::string(MECHDRIVE_TEST_SCENARIOS) + "/" + name; }

// The purchases and wins of buy_and_win.scenario, in its order, with the
// prices and rewards its expectations pin down. Robot 1 is owned once
// "Firsttime" is 1: until then the robot screen grants it with robot 0 and
// takes it back whenever robot 1 is shown.
struct Purchase {
    const char* key;
    float price;
};
// The order counts, because the kill test accepts only a leading part of this list as owned.
constexpr Purchase kPurchases[] = {{"Firsttime", 2000.0f}, {"robotGun1", 1500.0f}, {"CarGun1", 2500.0f}};
// The three purchases cost 6000 together, leaving 4000; both wins add 2100, so a whole run ends
// with 6100 coins.
constexpr float kStartCoins = 10000.0f;
constexpr int kFirstLevel = 5;
constexpr float kRewards[] = {1000.0f, 1100.0f};  // career levels 5 and 6

void makeStartingStore(const fs::path& folder) {
    PrefsStore store;
    ASSERT_TRUE(store.open(folder / "prefs.sqlite"));
    store.setFloat("player_coins", kStartCoins);
    store.setInt("mode_is", 0);
    // Both level keys start at kFirstLevel, so UnlockedLevels minus kFirstLevel later gives the
    // number of wins.
    store.setInt("CurrentLevel", kFirstLevel);
    store.setInt("UnlockedLevels", kFirstLevel);
}

}  // namespace

// Tries at = 1, 2, 3 and so on, each in a folder of its own: the program is killed at that write,
// the game is started once more on what is left, and the store is checked. The first run that
// reaches its end unkilled stops the loop.
TEST(ProgramStore, KilledAtEveryWriteOfBuyingAndWinningTheSaveAlwaysAgrees) {
    mdtest::TempDir dir("mechdrive-kill");
    const std::string script = scenario("buy_and_win.scenario");
    // The robot confirmation: all of these as the whole run leaves them, or none.
    const char* confirmation[] = {"currentPlayer", "player_1_selected_skin_is", "player_2_selected_skin_is",
                                  "MyRobotTex", "MyCarTex"};
    std::vector<int> confirmed;
    {
        // The whole run first: the figures the checks rely on are its own.
        const fs::path folder = dir / "whole";
        makeStartingStore(folder);
        // Uses the same script and seed as the killed runs, so the values read from this store can
        // be compared with theirs.
        const ProgramRun whole = run({"--scenario", script, "--data-dir", folder.string(), "--seed", "1"});
        ASSERT_TRUE(whole.exited(0)) << whole.output;
        PrefsStore store;
        ASSERT_TRUE(store.open(folder / "prefs.sqlite"));
        for (const char* key : confirmation) confirmed.push_back(store.getInt(key));
    }
    // Runs killed at writes at, at+1, … side by side, a few at a time.
    constexpr int kSideBySide = 3;
    std::vector<std::future<ProgramRun>> batch;
    std::vector<ProgramRun> done;
    auto killedRun = [&](int at) {
        const fs::path folder = dir / ("kill" + std::to_string(at));
        makeStartingStore(folder);
        const std::vector<std::string> args{"--scenario", script, "--data-dir", folder.string(), "--seed", "1"};
        const std::string env = std::string(PrefsStore::kKillAtWriteVariable) + "=" + std::to_string(at);
        // Captures copies, because the task runs on another thread after killedRun's own variables
        // are gone.
        return std::async(std::launch::async, [args, env] { return run(args, {env}); });
    };
    int kills = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed before write " + std::to_string(at));
        const fs::path folder = dir / ("kill" + std::to_string(at));
        // Refilled only when empty, so the front of done always belongs to the current at: the
        // batch started at 4 holds runs 4, 5 and 6.
        if (done.empty()) {
            for (int i = 0; i < kSideBySide; ++i) batch.push_back(killedRun(at + i));
            for (auto& f : batch) done.push_back(f.get());
            batch.clear();
        }
        const ProgramRun r = done.front();
        done.erase(done.begin());
        ASSERT_TRUE(r.killed() || r.exited(0)) << r.output;

        // The next start of the game, on what the kill left.
        const ProgramRun next = run({"--headless", "--frames", "1", "--data-dir", folder.string()});
        ASSERT_TRUE(next.exited(0)) << next.output;

        PrefsStore store;
        ASSERT_TRUE(store.open(folder / "prefs.sqlite"));
        float expected = kStartCoins;
        bool earlierMissing = false;
        // Works out the coins from the items owned. With "Firsttime" and "robotGun1" at 1 that is
        // 10000 - 3500 = 6500, and "CarGun1" may then still be missing.
        for (const Purchase& p : kPurchases) {
            const bool owned = store.getInt(p.key) == 1;
            EXPECT_FALSE(owned && earlierMissing) << p.key << " owned though an earlier purchase is not";
            earlierMissing = earlierMissing || !owned;
            if (owned) expected -= p.price;
        }
        if (store.getInt("Firsttime") == 1) { EXPECT_EQ(store.getInt("robotStatus1"), 1) << "robot 1 paid for, not owned"; }
        // The presence of this one key stands for the whole confirmation: the five values must
        // then all match the whole run, and otherwise all read 0.
        const bool wasConfirmed = store.hasKey("MyRobotTex");
        for (std::size_t i = 0; i < std::size(confirmation); ++i) {
            EXPECT_EQ(store.getInt(confirmation[i]), wasConfirmed ? confirmed[i] : 0) << confirmation[i];
        }
        EXPECT_TRUE(!wasConfirmed || store.getInt("Firsttime") == 1) << "a robot confirmed before it was bought";
        const int won = store.getInt("UnlockedLevels") - kFirstLevel;
        ASSERT_GE(won, 0);
        // Also keeps the loop over kRewards inside its two entries.
        ASSERT_LE(won, 2);
        EXPECT_TRUE(won == 0 || !earlierMissing) << "a level won before the shopping was done";
        for (int i = 0; i < won; ++i) expected += kRewards[i];
        // For example, everything bought and one level won must leave 10000 - 6000 + 1000 = 5000.
        EXPECT_EQ(store.getFloat("player_coins"), expected)
            << "coins against " << won << " levels won and the items owned";
        // Here at lies past the last write, so nothing was killed and the complete result must be
        // there.
        if (r.exited(0)) {
            EXPECT_EQ(won, 2);
            EXPECT_FALSE(earlierMissing);
            break;
        }
        ++kills;
        ASSERT_LT(at, 2000) << "the run never got to its end";
    }
    // If the program ignored the kill variable, the first run would end normally and the loop
    // would stop with no kills.
    EXPECT_GT(kills, 10);
    std::printf("killed at each of %d writes, every restart consistent\n", kills);
}

TEST(ProgramStore, OneDataFolderServesOneGameAtATime) {
    mdtest::TempDir dir("mechdrive-lock");
    const fs::path folder = dir / "data";
    const fs::path lock = folder / "mechdrive.lock";
    const int devNull = ::open("/dev/null", O_WRONLY);
    // Given no --frames, so that it is still running when the second copy starts.
    const pid_t first = start({"--headless", "--data-dir", folder.string()}, {}, devNull);
    ::close(devNull);
    ASSERT_GT(first, 0);
    // Running once the lock names it.
    const std::string pid = std::to_string(first);
    // Waits at most 500 times 20 ms, about 10 seconds. Until the lock file exists the stream reads
    // as empty and the loop tries again.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(lock);
        const std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (held.find(pid) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // --frames 1 makes this copy end by itself even if it were let in, so the test cannot hang
    // here.
    const ProgramRun second = run({"--headless", "--frames", "1", "--data-dir", folder.string()});
    EXPECT_TRUE(second.exited(1)) << second.output;
    EXPECT_NE(second.output.find("'" + folder.string() + "'"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("pid " + pid), std::string::npos) << second.output;
    EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1) << second.output;

    // A game killed outright leaves nothing that keeps the next one out.
    ::kill(first, SIGKILL);
    int status = 0;
    // Waiting for the pid makes sure that the first game is really gone before the next one
    // starts.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    const ProgramRun after = run({"--headless", "--frames", "1", "--data-dir", folder.string()});
    EXPECT_TRUE(after.exited(0)) << after.output;
}
