/*
 * Exercises a key-value store that keeps ints, floats and strings in an SQLite file, and checks
 * what survives bad files, missing permissions, full disks, kills and rollbacks. Helpers build a
 * scratch folder and put a file into a chosen state, through the store, raw bytes or plain SQL. A
 * test then opens a PrefsStore on it and compares its answers, the file and the lines from
 * Log::recent(). That log is shared by the whole process, so tests clear it just before the step
 * whose lines they count. Work that needs another user, a private mount or a violent end runs in a
 * forked child, whose exit status is the verdict.
 */
#include "platform/prefs_store.h"

#include "platform/log.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Log;
using platform::PrefsStore;
using platform::PrefValue;

namespace {

// A scratch directory per test, removed afterwards even when a test took
// permissions away from something inside it.
class TempDir {
public:
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string
    // and holds the real path afterwards. A constructor cannot use ASSERT macros, hence the
    // exception.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "mechdrive-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    // The top folder gets its permissions back first, since it could not be listed otherwise. Each
    // entry is then opened up before the iterator advances, because advancing is what descends
    // into a subfolder. The error_code overloads keep a failed cleanup from throwing out of the
    // destructor.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so
// callers that care about existence check it separately.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of this statement and the
// bytes can be read back at once.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

bool runningAsRoot() { return ::geteuid() == 0; }

// Runs `body` in a child process as an ordinary user, so permissions bind
// even when the tests run as root. Failures inside print as usual; the
// child's exit status carries them back. `dir` is handed to that user.
void asUnprivileged(const fs::path& dir, const std::function<void()>& body) {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (runningAsRoot()) {
        // 65534 is the fallback id when the system has no such account. The chown covers the
        // folder alone and not its contents, so a body has to create the files it works on itself.
        const passwd* pw = ::getpwnam("nobody");
        uid = pw ? pw->pw_uid : 65534;
        gid = pw ? pw->pw_gid : 65534;
        ASSERT_EQ(::chown(dir.c_str(), uid, gid), 0) << std::strerror(errno);
    }
    // Text still buffered at the fork would exist in both processes and be printed twice.
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: dropping groups and changing the group id need root's privileges, and
        // setuid gives those up for good.
        if (runningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
            std::fprintf(stderr, "cannot become user %d: %s\n", static_cast<int>(uid), std::strerror(errno));
            ::_exit(3);
        }
        if (!runningAsRoot()) body();
        // Failures recorded in the child exist only in its copy of memory, so they are reduced to
        // an exit code here. Leaving through _exit also skips the destructors and exit handlers
        // copied from the parent; stdio is not flushed by it either, which is why that happens by
        // hand.
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that died from a signal has no exit code, so this has to hold before WEXITSTATUS
    // means anything.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as user " << uid << " failed (its messages are above)";
}

// Bytes and modification time to the nanosecond: what "untouched" means.
struct Snapshot {
    std::string bytes;
    // Stays at -1 when the file does not exist, so two snapshots of an absent file are equal while
    // one of an absent and one of a present file differ.
    std::int64_t mtimeNs = -1;
    bool operator==(const Snapshot&) const = default;
};

// Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. Reading the
// bytes afterwards does not alter the modification time, so taking a snapshot does not disturb the
// next one.
Snapshot snapshot(const fs::path& p) {
    Snapshot s;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return s;
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.bytes = readBytes(p);
    return s;
}

// Directory order is unspecified, so the names are sorted to make two listings comparable.
// Companion files such as a -wal are included on purpose: a leftover one shows up as a difference.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// rfind with position 0 is a prefix test: it looks at the start of the line and nowhere else.
std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& line : Log::recent()) {
        if (line.rfind("[error]", 0) == 0) out.push_back(line);
    }
    return out;
}

// Stricter than ==, because the type must match too: int 3 and float 3.0 differ. Floats are
// compared by their bits, so -0.0 and 0.0 differ although == calls them equal. NaN, which == never
// matches, equals any other NaN whatever its payload.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        if (std::isnan(*fa) || std::isnan(fb)) return std::isnan(*fa) && std::isnan(fb);
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

// Picks the setter from the type the variant holds, so tables of mixed values can be written in
// one loop.
void setValue(PrefsStore& store, std::string_view key, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) store.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    else store.setString(key, std::get<std::string>(value));
}

// Goes to the file through its own connection, past the store, to plant rows the setters would not
// write. The message is copied before it is freed and the connection closed before the last check,
// so a failing statement leaves no open handle. A failed ASSERT here returns from this helper
// alone; the calling test continues unless it checks HasFatalFailure.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A real store spread over several pages, closed cleanly.
void makeValidStore(const fs::path& file) {
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    // 400 values of 100 characters are 40000 bytes of text before any overhead, so cutting the
    // file in half later removes whole pages. The fill letter cycles: entry 0 and entry 26 are
    // both made of 'a'.
    for (int i = 0; i < 400; ++i) store.setString("entry" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// Builds a year-month-day, dash, hour-minute-second suffix in local time, for predicting the names
// the store gives to files it moves aside. The result is 15 characters long, well within the
// buffer.
std::string stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// The moved-aside files beside `file`, without their -wal/-shm companions.
std::vector<fs::path> movedAside(const fs::path& file) {
    std::vector<fs::path> out;
    // Skipping companions makes one moved database count as one result, even when its log
    // travelled with it.
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.rfind(prefix, 0) == 0 && !companion) out.push_back(entry.path());
    }
    return out;
}

// True when `line` names `file` itself, not merely as the start of the
// moved-aside name.
bool namesFile(const std::string& line, const fs::path& file) {
    const std::string name = file.string();
    // The moved-aside name starts with the original name, so a plain find would accept a line that
    // mentions nothing but the copy. Each hit followed by the 9 characters of ".corrupt-" is
    // passed over and the search goes on one character later.
    for (auto at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
        if (line.compare(at + name.size(), 9, ".corrupt-") != 0) return true;
    }
    return false;
}

// One value for each type a preference can have, so pairing the list with itself covers all nine
// changes of type, including the three that keep it.
const PrefValue kSamples[] = {0, 2.5f, std::string("five")};

}  // namespace

// No open call is made: the store has to work from memory alone, and save() has to leave the
// values readable.
TEST(PrefsStore, InMemoryStoreWorksWithoutFile) {
    PrefsStore store;
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.file().empty());
    store.setInt("a", 4);
    store.setString("b", "x");
    store.save();
    EXPECT_EQ(store.getInt("a"), 4);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(PrefsStore, EveryValueSurvivesReopenBitForBit) {
    // The values sit on the edges where a conversion would show: the int limits, fractions with no
    // exact decimal form, the sign of zero, the smallest and largest floats. The string with an
    // inner NUL is built with an explicit length of 3, since a plain literal would stop after the
    // first letter.
    const std::pair<const char*, PrefValue> values[] = {
        {"int.zero", 0},
        {"int.negative", -7},
        {"int.max", INT_MAX},
        {"int.min", INT_MIN},
        {"float.tenth", 0.1f},
        {"float.third", 1.0f / 3.0f},
        {"float.whole", 3.0f},
        {"float.negative_zero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("Mech \xE2\x9C\x93 \xC3\xBC")},
        {"string.embedded_nul", std::string("a\0b", 3)},
        {"string.long", std::string(20000, 'x')},
        {"", std::string("the empty key")},
    };
    TempDir dir;
    // A data directory that does not exist yet is created.
    const fs::path file = dir.path() / "data" / "prefs.sqlite";
    {
        // No save() follows the writes, and this store is destroyed before the next one opens.
        // What the second store returns can therefore only have come from the file.
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.file(), file);
        for (const auto& [key, value] : values) setValue(store, key, value);
    }
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    // The count catches keys that were merged or added, which looking up the expected keys one by
    // one would miss.
    EXPECT_EQ(store.keys().size(), std::size(values));
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        const auto stored = store.get(key);
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(sameValue(*stored, value));
    }
}

TEST(PrefsStore, WriteOfAnotherTypeReplacesValueAndType) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    // Gives each pair its own key: from 0 to 2 is "k02". The two writes to one key therefore never
    // touch the result of another pair.
    auto key = [](std::size_t from, std::size_t to) { return "k" + std::to_string(from) + std::to_string(to); };
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        for (std::size_t from = 0; from < std::size(kSamples); ++from) {
            for (std::size_t to = 0; to < std::size(kSamples); ++to) {
                setValue(store, key(from, to), kSamples[from]);
                setValue(store, key(from, to), kSamples[to]);
            }
        }
    }
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    for (std::size_t from = 0; from < std::size(kSamples); ++from) {
        for (std::size_t to = 0; to < std::size(kSamples); ++to) {
            SCOPED_TRACE(key(from, to));
            const auto stored = store.get(key(from, to));
            ASSERT_TRUE(stored.has_value());
            EXPECT_TRUE(sameValue(*stored, kSamples[to]));
        }
    }
}

TEST(PrefsStore, NumbersReadAsTheTypeAskedForWhateverFormTheyWereStoredIn) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    { PrefsStore store; ASSERT_TRUE(store.open(file)); }
    // Rows as another program, an older build or a hand edit might leave them.
    runSql(file,
           "INSERT INTO prefs VALUES ('coins.int', 'int', 12345);"
           "INSERT INTO prefs VALUES ('coins.text', 'string', '12345');"
           "INSERT INTO prefs VALUES ('coins.text_in_float', 'float', ' 12345 ');"
           "INSERT INTO prefs VALUES ('level.float', 'float', 7.0);"
           "INSERT INTO prefs VALUES ('level.fraction', 'int', 2.75);"
           "INSERT INTO prefs VALUES ('level.text_in_int', 'int', '-4');"
           "INSERT INTO prefs VALUES ('name', 'string', 'Rex');"
           "INSERT INTO prefs VALUES ('huge', 'float', 1e30);");
    // The fallbacks passed below, -99, -9.5 and "dflt", appear nowhere in the rows, so getting one
    // back proves that the store refused the conversion.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // A number converts when the target type can hold it. 7.0 reads as int 7, but 2.75 gives the
    // int default instead of being cut to 2, and 1e30 is too large for an int. Text counts as a
    // number even with spaces around it, while 'Rex' reads only as a string.
    const Case cases[] = {
        {"coins.int", 12345, 12345.0f, "12345"},
        {"coins.text", 12345, 12345.0f, "12345"},
        {"coins.text_in_float", 12345, 12345.0f, "12345"},
        {"level.float", 7, 7.0f, "7"},
        {"level.fraction", -99, 2.75f, "2.75"},
        {"level.text_in_int", -4, -4.0f, "-4"},
        {"name", -99, -9.5f, "Rex"},
        {"huge", -99, 1e30f, "1e+30"},
    };
    Log::clearRecent();
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    // Values stored in an unexpected but convertible form are normal input and must not be logged
    // as errors.
    EXPECT_TRUE(errorLines().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key, -99), c.asInt);
        EXPECT_EQ(store.getFloat(c.key, -9.5f), c.asFloat);
        EXPECT_EQ(store.getString(c.key, "dflt"), c.asString);
    }
    // A coin change reads the balance and writes the new one: nothing is lost.
    store.setFloat("coins.text", store.getFloat("coins.text") + 300.0f);
    // Opened while the first store is still alive, so the sum must already be committed: 12345 +
    // 300 = 12645, which a float holds exactly.
    PrefsStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getFloat("coins.text"), 12645.0f);
}

TEST(PrefsStore, NonFiniteNumbersReadAsTheDefaultAndAreNeverStored) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setFloat("player_coins", 500.0f);
        // Each of the two refused writes has to log its own error and leave the 500 in place,
        // since a balance overwritten by NaN could not be recovered.
        Log::clearRecent();
        store.setFloat("player_coins", std::numeric_limits<float>::quiet_NaN());
        store.setFloat("player_coins", -std::numeric_limits<float>::infinity());
        EXPECT_EQ(errorLines().size(), 2u);
        EXPECT_EQ(store.getFloat("player_coins"), 500.0f) << "the balance the player had stays";
    }
    // NULL is what SQLite makes of a NaN; 1e39 is past every float.
    runSql(file,
           "UPDATE prefs SET value = NULL WHERE key = 'player_coins';"
           "INSERT INTO prefs VALUES ('far', 'float', 1e39);");
    Log::clearRecent();
    // The key exists but has no usable number, so hasKey is true while every read returns the
    // caller's default. Asking with 0 and then with 3 shows that the default really is passed
    // through and not fixed at the first read. 1e39 lies above the float maximum of about 3.4e38
    // and would turn into infinity.
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_TRUE(store.hasKey("player_coins"));
    EXPECT_EQ(store.getFloat("player_coins", 0.0f), 0.0f);
    EXPECT_EQ(store.getFloat("player_coins", 3.0f), 3.0f);
    EXPECT_EQ(store.getInt("player_coins", 4), 4);
    EXPECT_EQ(store.getFloat("far", 1.0f), 1.0f);
    // The log was cleared before the open, so a line written while loading is counted together
    // with any written by the three reads.
    int lines = 0;
    for (const auto& line : Log::recent()) lines += line.find("'player_coins'") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line for the key, however often it is read";
}

// Three sessions on one file: the first deletes a single key, the second sees that deletion and
// clears the rest, the third must find nothing. Deleting a key that was never set has to be
// harmless.
TEST(PrefsStore, DeletesAreCommittedToo) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("a", 1);
        store.setFloat("b", 2.0f);
        store.setString("c", "3");
        store.deleteKey("b");
        store.deleteKey("never-there");
        EXPECT_TRUE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_EQ(store.getFloat("b", 7.0f), 7.0f);
    }
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
        store.deleteAll();
        EXPECT_TRUE(store.keys().empty());
        EXPECT_FALSE(store.hasKey("a"));
    }
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_TRUE(store.keys().empty());
}

TEST(PrefsStore, FailedWriteIsReportedOnceAndKeptForTheSession) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("a", 1);

        // Another connection holding the write lock makes every commit fail.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's single write lock straight away, without changing
        // anything. Both writes below run into it, yet just one error may be logged. Their values
        // must still be readable from memory, so the running session goes on as if they had been
        // saved.
        Log::clearRecent();
        store.setInt("a", 2);
        store.setInt("b", 3);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_EQ(store.getInt("a"), 2);
        EXPECT_EQ(store.getInt("b"), 3);
    }
    // The lock was released before the first store closed, and still the file holds the old 1 and
    // no "b": values whose write failed are not written later on.
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_FALSE(store.hasKey("b"));
}

TEST(PrefsStoreKill, EveryReportedWriteSurvivesSigkill) {
    // How many writes the child must have reported before it is killed, so that the kill lands in
    // the middle of a long run of commits.
    constexpr int kKillAfter = 300;
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    auto key = [](int i) { return "k" + std::to_string(i); };
    auto value = [](int i) { return i * 3 + 1; };

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The store is opened after the fork because an SQLite connection must not be carried
        // across one.
        PrefsStore store;
        if (!store.open(file)) ::_exit(2);
        // Far more writes than the parent waits for: it is killed mid-stream.
        for (int i = 0; i < 100000000; ++i) {
            // The index goes into the pipe only after setInt has returned, so every index the
            // parent reads stands for a write the store has declared done.
            store.setInt(key(i), value(i));
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(fds[1]);

    int last = -1;
    bool killed = false;
    std::string pending;
    char buf[4096];
    // Runs until the pipe reports its end, which needs the parent's own copy of the write end
    // closed first. Reading goes on after the kill because indices sent before it may still be in
    // the pipe, and those writes must be checked too.
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        // A read may end in the middle of an int. With 4-byte ints, 10 bytes give two indices and
        // the last 2 bytes wait for the next read. Only the newest index matters, as the child
        // counts upwards without gaps.
        while (pending.size() >= sizeof(int)) {
            std::memcpy(&last, pending.data(), sizeof(int));
            pending.erase(0, sizeof(int));
        }
        if (!killed && last >= kKillAfter) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(last, kKillAfter);

    Log::clearRecent();
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(movedAside(file).empty());
    int missing = 0;
    // Checks every index from 0 up to the last one reported, so last = 300 means 301 keys. A
    // further write may have been committed but not reported before the kill; it is allowed and
    // not looked at.
    for (int i = 0; i <= last; ++i) {
        if (store.getInt(key(i), -1) != value(i)) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported writes";
}

namespace {

// The name becomes part of the GoogleTest test name, so it may hold only letters, digits and
// underscores.
struct BadFileCase {
    const char* name;
    bool staleCompanions;
    // Puts something unusable at `file` (and a stale log beside it when
    // staleCompanions); returns what the moved-aside copy must still hold.
    std::function<std::string(const fs::path& file)> make;
};

// The same 3000 bytes on each call, so a test can compare against a fresh call instead of keeping
// a copy. Byte 0 is 0 and byte 1 is 7919 % 251 = 138, which is not how an SQLite header starts.
std::string garbage() {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    return bytes;
}

// What the moved-aside thing holds: a file's bytes, or the marker file
// inside a directory.
std::string contentOf(const fs::path& p) {
    std::error_code ec;
    // The bits are added rather than set, so a directory keeps the search permission needed to
    // reach the file inside it.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    return fs::is_directory(p) ? readBytes(p / "inside") : readBytes(p);
}

// Each case is unusable in its own way, and all must end alike: the original moved aside with its
// content intact and an empty store in its place.
const BadFileCase kBadFiles[] = {
    {"garbage", false,
     [](const fs::path& f) {
         writeBytes(f, garbage());
         return garbage();
     }},
    {"truncated", false,
     [](const fs::path& f) {
         makeValidStore(f);
         std::string bytes = readBytes(f);
         // The start of the file survives, so it still carries a genuine SQLite header. The damage
         // shows only when the missing pages are noticed.
         bytes.resize(bytes.size() / 2);
         writeBytes(f, bytes);
         return bytes;
     }},
    {"directory", false,
     [](const fs::path& f) {
         fs::create_directory(f);
         writeBytes(f / "inside", "keep me");
         return std::string("keep me");
     }},
    {"truncated_read_only", false,
     [](const fs::path& f) {
         makeValidStore(f);
         std::string bytes = readBytes(f);
         bytes.resize(bytes.size() / 2);
         writeBytes(f, bytes);
         fs::permissions(f, fs::perms::owner_read);
         return bytes;
     }},
    {"other_database", false,
     [](const fs::path& f) {
         // A healthy database without a prefs table. Being valid SQLite is not enough to be
         // accepted, and it must not be altered either, since its bytes are compared later.
         runSql(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         return readBytes(f);
     }},
    {"other_table_layout", false,
     [](const fs::path& f) {
         // The table has the right name but lacks the type column.
         runSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('a', 1);");
         return readBytes(f);
     }},
    {"garbage_with_log", true,
     [](const fs::path& f) {
         writeBytes(f, garbage());
         // These companions do not belong to the garbage. If they stayed behind, the fresh
         // database would be created right next to a log that is not its own.
         writeBytes(fs::path(f.string() + "-wal"), "stale log");
         writeBytes(fs::path(f.string() + "-shm"), "stale index");
         return garbage();
     }},
    {"truncated_with_log", true,
     [](const fs::path& f) {
         makeValidStore(f);
         std::string bytes = readBytes(f);
         bytes.resize(bytes.size() / 2);
         writeBytes(f, bytes);
         writeBytes(fs::path(f.string() + "-wal"), "stale log");
         writeBytes(fs::path(f.string() + "-shm"), "stale index");
         return bytes;
     }},
};

// GoogleTest finds this by argument lookup and prints the case name in place of a raw byte dump of
// the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class PrefsStoreBadFile : public ::testing::TestWithParam<BadFileCase> {};

}  // namespace

TEST_P(PrefsStoreBadFile, IsMovedAsideAndAFreshStoreTakesItsPlace) {
    const BadFileCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    const std::string original = c.make(file);
    // The ASSERTs inside the helpers that make() calls end those helpers only, so the test has to
    // stop itself when the setup failed.
    ASSERT_FALSE(HasFatalFailure());

    fs::path moved;
    {
        Log::clearRecent();
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.keys().empty());

        const auto candidates = movedAside(file);
        ASSERT_EQ(candidates.size(), 1u);
        moved = candidates[0];
        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        // The single error has to name both the original path and the new one. namesFile is needed
        // for the first, because the new path contains the original as its beginning.
        EXPECT_TRUE(namesFile(errors[0], file)) << errors[0];
        EXPECT_NE(errors[0].find(moved.string()), std::string::npos) << errors[0];
        int naming = 0;
        for (const auto& line : Log::recent()) naming += line.find(moved.string()) != std::string::npos;
        EXPECT_EQ(naming, 1);

        // The replacement store must be fully usable: this write may not add a second error, and
        // the value has to be there after the reopen below.
        store.setInt("after", 42);
        EXPECT_EQ(errorLines().size(), 1u);
    }
    EXPECT_EQ(contentOf(moved), original);
    if (c.staleCompanions) {
        // The log travels with its file, unreplayed; the index is rebuilt
        // from the log whenever the file is opened, so only its presence counts.
        EXPECT_EQ(readBytes(fs::path(moved.string() + "-wal")), "stale log");
        EXPECT_TRUE(fs::exists(moved.string() + "-shm"));
    }

    // A second open shows that the replacement is an ordinary store: no error, the value kept, and
    // no further file moved aside.
    Log::clearRecent();
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(store.keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(store.getInt("after"), 42);
    EXPECT_EQ(movedAside(file), std::vector<fs::path>{moved});
}

INSTANTIATE_TEST_SUITE_P(PrefsStore, PrefsStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStore, MovingAsideNeverReplacesAnEarlierBadFile) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    // Earlier bad files under every name this second and the next few could give.
    const std::time_t now = std::time(nullptr);
    // Three names are taken, for now, now + 1 and now + 2 seconds, so the clash still happens if
    // the clock ticks before open runs. The store has to find a fourth name and leave the three
    // files as they are.
    std::vector<fs::path> earlier;
    for (int s = 0; s < 3; ++s) {
        earlier.emplace_back(file.string() + ".corrupt-" + stamp(now + s));
        writeBytes(earlier.back(), "earlier " + std::to_string(s));
    }
    writeBytes(file, garbage());

    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(readBytes(earlier[s]), "earlier " + std::to_string(s));
    const auto all = movedAside(file);
    ASSERT_EQ(all.size(), earlier.size() + 1);
    // Sums true as 1, so the bad file must have landed under exactly one of the four names.
    int withGarbage = 0;
    for (const auto& p : all) withGarbage += readBytes(p) == garbage();
    EXPECT_EQ(withGarbage, 1);
}

TEST(PrefsStore, BadFileThatCannotBeMovedIsLeftAloneAndMemoryIsUsed) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    asUnprivileged(dir.path(), [&] {
        // Written inside the body so that the unprivileged user owns it. Without write permission
        // on the folder, entries can be listed and read but not renamed or created, so moving the
        // file aside must fail.
        writeBytes(file, garbage());
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

        Log::clearRecent();
        PrefsStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_FALSE(store.persistent());
        store.setInt("a", 5);
        EXPECT_EQ(store.getInt("a"), 5);
        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Permission denied"), std::string::npos) << errors[0];

        // Permissions come back before the last checks, which then prove that the file kept its
        // name and its bytes and that nothing was added beside it.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(readBytes(file), garbage());
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"prefs.sqlite"});
    });
}

namespace {

const std::pair<const char*, PrefValue> kProgress[] = {
    {"CurrentLevel", 7},
    {"Coins", 1234},
    {"Volume", 0.5f},
    {"PlayerName", std::string("Rex")},
};

// The progress above, closed cleanly; with `unreplayedLog` one more value
// sits only in the write-ahead log, as a killed session leaves it.
void makeProgress(const fs::path& file, bool unreplayedLog) {
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        for (const auto& [key, value] : kProgress) setValue(store, key, value);
    }
    if (!unreplayedLog) return;
    // A clean close would fold the log into the main file and remove it. The child leaves through
    // _exit, so the store's destructor never runs and the last value stays in the -wal file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store;
        if (!store.open(file)) ::_exit(2);
        store.setInt("InLogOnly", 9);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Without a non-empty log the cases that depend on one would pass without testing anything.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

struct UnwritableCase {
    const char* name;
    bool unreplayedLog;
    // Run as the test's own user, root included: the file's own mode bits
    // still keep it read-only.
    bool asCurrentUser;
    // Called after the progress has been written and before the snapshots are taken, so the
    // permission change is not mistaken for something the store did.
    void (*lock)(const fs::path& dir, const fs::path& file);
};

// Only the files lose their write permission. The folder stays writable, so the store could still
// create or remove companions there, and the listing check would reveal it.
void lockFile(const fs::path&, const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (fs::exists(file.string() + "-wal")) fs::permissions(file.string() + "-wal", fs::perms::owner_read);
}

// The opposite case: the files stay writable, but nothing can be created, renamed or removed
// beside them.
void lockFolder(const fs::path& dir, const fs::path&) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
}

// The last entry keeps the current user. Root may write to a file whatever its mode bits say, so
// there the store has to respect the read-only marking by itself.
const UnwritableCase kUnwritable[] = {
    {"read_only_file", false, false, lockFile},
    {"read_only_folder", false, false, lockFolder},
    {"read_only_file_with_log", true, false, lockFile},
    {"read_only_folder_with_log", true, false, lockFolder},
    {"read_only_file_as_owner", false, true, lockFile},
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class PrefsStoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

}  // namespace

TEST_P(PrefsStoreUnwritable, LoadsEveryValueAndLeavesTheFileUntouched) {
    const UnwritableCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    const fs::path log = file.string() + "-wal";
    const bool privileged = c.asCurrentUser && runningAsRoot();
    auto body = [&] {
        makeProgress(file, c.unreplayedLog);
        ASSERT_FALSE(HasFatalFailure());
        c.lock(dir.path(), file);
        const Snapshot fileBefore = snapshot(file);
        const Snapshot logBefore = snapshot(log);
        const auto namesBefore = listing(dir.path());

        // The second run must behave like the first, which shows that a read-only session leaves
        // nothing behind that changes the next one.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            Log::clearRecent();
            PrefsStore store;
            EXPECT_FALSE(store.open(file));
            EXPECT_FALSE(store.persistent());
            EXPECT_TRUE(store.readOnly());
            EXPECT_EQ(store.file(), file);
            for (const auto& [key, value] : kProgress) {
                SCOPED_TRACE(key);
                const auto stored = store.get(key);
                ASSERT_TRUE(stored.has_value());
                EXPECT_TRUE(sameValue(*stored, value));
            }
            // The value in the log must be found even though the log cannot be folded into the
            // file; without a log the key is absent and -1 comes back.
            EXPECT_EQ(store.getInt("InLogOnly", -1), c.unreplayedLog ? 9 : -1);

            // The session itself still sees its changes.
            store.setInt("CurrentLevel", 8);
            store.deleteKey("Coins");
            store.setString("New", "x");
            store.save();
            EXPECT_EQ(store.getInt("CurrentLevel"), 8);
            EXPECT_FALSE(store.hasKey("Coins"));

            const auto errors = errorLines();
            // One error for the open, and none for the two sets, the delete and the save after it.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(namesFile(errors[0], file)) << errors[0];
            EXPECT_NE(errors[0].find("changes will not be kept"), std::string::npos) << errors[0];
            // An ordinary user is refused by the system and sees its error text. Root is not
            // refused, so the store must give the read-only mode as the reason itself.
            const char* reason = privileged ? "marked read-only" : "Permission denied";
            EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
        }
        // Equal bytes and times show that no change leaked out and the log was not folded in. The
        // equal listing shows that no companion or moved-aside file was left.
        EXPECT_TRUE(snapshot(file) == fileBefore);
        EXPECT_TRUE(snapshot(log) == logBefore);
        EXPECT_EQ(listing(dir.path()), namesBefore);
    };
    if (c.asCurrentUser) body();
    else asUnprivileged(dir.path(), body);
}

INSTANTIATE_TEST_SUITE_P(PrefsStore, PrefsStoreUnwritable, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStore, UnreadableFileIsLeftInPlaceAndMemoryIsUsed) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    asUnprivileged(dir.path(), [&] {
        makeProgress(file, false);
        ASSERT_FALSE(HasFatalFailure());
        const Snapshot before = snapshot(file);
        // Unlike the read-only cases, nothing can be loaded here, so the store starts empty. The
        // file must not be taken for a damaged one and moved aside.
        fs::permissions(file, fs::perms::none);

        Log::clearRecent();
        PrefsStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(store.keys().empty());
        store.setInt("a", 5);
        EXPECT_EQ(store.getInt("a"), 5);
        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(namesFile(errors[0], file)) << errors[0];
        EXPECT_NE(errors[0].find("Permission denied"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("changes will not be kept"), std::string::npos) << errors[0];

        // Reading the bytes needs the permission back. Changing the mode does not touch the
        // modification time, so the comparison with the earlier snapshot still holds.
        fs::permissions(file, fs::perms::owner_read);
        EXPECT_TRUE(snapshot(file) == before);
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"prefs.sqlite"});
    });
}

namespace {

// Fills the file system holding `dir` to the last byte.
void fillUp(const fs::path& dir) {
    std::FILE* f = std::fopen((dir / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    // The flush after each block matters: without it the data would sit in the stdio buffer and a
    // full disk would be noticed late or not at all.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    // Whatever a block could not take, single bytes may still fit.
    f = std::fopen((dir / "filler-tail").c_str(), "wb");
    if (f) {
        while (std::fputc('f', f) != EOF && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
}

}  // namespace

// A small file system of its own, mounted in a private mount namespace of a
// child process so nothing outside ever sees it.
TEST(PrefsStoreFullDisk, FullDiskKeepsCommittedProgressAndSaysChangesAreNotKept) {
    TempDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Mounting needs privileges. Root gets by with a mount namespace; other users also ask for
        // a user namespace, inside which they are allowed to mount. Making the whole tree private
        // keeps the new mount from spreading back to the parent's view.
        const int ns = runningAsRoot() ? CLONE_NEWNS : (CLONE_NEWUSER | CLONE_NEWNS);
        if (::unshare(ns) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("mechdrive-full", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
            std::fprintf(stderr, "cannot mount a small file system: %s\n", std::strerror(errno));
            ::_exit(77);
        }
        const fs::path file = disk / "prefs.sqlite";
        makeProgress(file, false);
        {
            // The disk fills during the session.
            PrefsStore store;
            // The checks written directly in this child use EXPECT, not ASSERT. A failing ASSERT
            // would return from the test function, and the child would go on as a second test
            // runner instead of reaching its _exit.
            EXPECT_TRUE(store.open(file));
            store.setInt("CurrentLevel", 8);
            fillUp(disk);
            Log::clearRecent();
            // 64 KiB cannot fit on the full disk. From then on the session lives in memory: both
            // values are readable, persistent() turns false, and the second write adds no further
            // error.
            store.setString("Big", std::string(64 * 1024, 'b'));
            store.setInt("CurrentLevel", 9);
            EXPECT_FALSE(store.persistent());
            EXPECT_EQ(store.getInt("CurrentLevel"), 9);
            EXPECT_EQ(store.getString("Big").size(), 64u * 1024);
            const auto errors = errorLines();
            EXPECT_EQ(errors.size(), 1u);
            if (!errors.empty()) {
                EXPECT_TRUE(namesFile(errors[0], file)) << errors[0];
                EXPECT_NE(errors[0].find("changes will not be kept"), std::string::npos) << errors[0];
            }
        }
        // Space is freed so the next open can work normally. It must find 8, the last value
        // committed before the disk filled, and not the 9 held only in memory.
        fs::remove(disk / "filler");
        fs::remove(disk / "filler-tail");
        {
            // Every write committed before the disk filled is there.
            PrefsStore store;
            EXPECT_TRUE(store.open(file));
            EXPECT_EQ(store.getInt("CurrentLevel"), 8);
            EXPECT_FALSE(store.hasKey("Big"));
        }
        {
            // Opened on a full disk: the progress loads, the file stays.
            fillUp(disk);
            // Taken after the disk is full, so any difference later comes from opening the store.
            const Snapshot before = snapshot(file);
            Log::clearRecent();
            PrefsStore store;
            EXPECT_FALSE(store.open(file));
            EXPECT_TRUE(store.readOnly());
            EXPECT_EQ(store.getInt("CurrentLevel"), 8);
            EXPECT_EQ(store.getInt("Coins"), 1234);
            const auto errors = errorLines();
            EXPECT_EQ(errors.size(), 1u);
            if (!errors.empty()) {
                EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
                EXPECT_NE(errors[0].find("changes will not be kept"), std::string::npos) << errors[0];
            }
            // A lack of space is not damage: moving the file aside here would take the player's
            // progress away.
            EXPECT_TRUE(movedAside(file).empty());
            EXPECT_TRUE(snapshot(file) == before);
        }
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    // Exit code 77 means the mount could not be set up, so the test is skipped; other non-zero
    // codes are real failures.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this system lets no test mount a small file system";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full-disk part failed (its messages are above)";
}

namespace {

struct OddRow {
    const char* name;
    const char* sql;        // run on a sound store holding "coins" and "robotStatus3"
    const char* key;        // as the skip line names it
    const char* why;        // part of the reason the line gives
    bool addressable;       // the game can reach the row by that key
};

// SQLite stores a value of any type in a column, so such rows can exist. 5000000000 is above the
// largest int, 2147483647. The extra column shows that a table with more columns than needed is
// still accepted, whereas one without the type column gets its file moved aside.
const OddRow kOddRows[] = {
    {"int_past_range", "INSERT INTO prefs VALUES ('odd', 'int', 5000000000)", "'odd'", "outside the int range", true},
    {"text_in_int", "INSERT INTO prefs VALUES ('odd', 'int', 'lots')", "'odd'", "is not a number", true},
    {"unknown_type", "INSERT INTO prefs VALUES ('odd', 'double', 1.5)", "'odd'", "'double'", true},
    {"key_not_text", "INSERT INTO prefs VALUES (x'00ff', 'int', 1)", "x'00ff'", "key is not text", false},
    {"binary_value", "INSERT INTO prefs VALUES ('odd', 'string', x'0102')", "'odd'", "binary", true},
    {"extra_column",
     "ALTER TABLE prefs ADD COLUMN note TEXT; INSERT INTO prefs VALUES ('odd', 'int', 'x', 'hand edit')", "'odd'",
     "is not a number", true},
};

void PrintTo(const OddRow& c, std::ostream* os) { *os << c.name; }

class PrefsStoreOddRow : public ::testing::TestWithParam<OddRow> {};

// Returns a value, which rules out ASSERT macros. The -1 for a failed query can never equal a real
// count.
int countRows(const fs::path& file, const char* where) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM prefs WHERE ") + where;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

}  // namespace

TEST_P(PrefsStoreOddRow, IsSkippedWithOneLineAndKeptWhileEverythingElseLoads) {
    const OddRow& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setFloat("coins", 1500.0f);
        store.setInt("robotStatus3", 1);
    }
    runSql(file, c.sql);
    // Selects the planted row by exclusion: "coins" drops out as a float and the other sound row
    // by its key. That works for each case, even the one whose key is not text.
    const char* oddRow = "type <> 'float' AND key <> 'robotStatus3'";
    ASSERT_EQ(countRows(file, oddRow), 1);
    {
        Log::clearRecent();
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(movedAside(file).empty());
        EXPECT_TRUE(errorLines().empty());
        EXPECT_EQ(store.getFloat("coins"), 1500.0f);
        EXPECT_EQ(store.getInt("robotStatus3"), 1);
        int lines = 0;
        for (const auto& line : Log::recent()) {
            if (line.find("skipped the entry " + std::string(c.key)) == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.find(c.why), std::string::npos) << line;
        }
        EXPECT_EQ(lines, 1);
        if (c.addressable) {
            // Present, so no "write it when absent" fills it with a default.
            EXPECT_TRUE(store.hasKey("odd"));
            // The key is reported as present although reading it gives the caller's default.
            EXPECT_EQ(store.getInt("odd", 9), 9);
        }
        // Writing other entries must not rewrite the table from memory, which would drop the
        // skipped row; the count after this session checks that.
        store.setInt("robotStatus3", 1);
        store.setFloat("coins", 1600.0f);
    }
    EXPECT_EQ(countRows(file, oddRow), 1) << "the odd row is still in the file, as it was";
    if (!c.addressable) return;
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("odd", 4);  // on purpose: now it is the game's value
    }
    // Overwriting the key replaced the odd row with a proper one, so this load has nothing left to
    // skip.
    Log::clearRecent();
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("odd"), 4);
    EXPECT_EQ(store.getFloat("coins"), 1600.0f);
    for (const auto& line : Log::recent()) EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(PrefsStore, PrefsStoreOddRow, ::testing::ValuesIn(kOddRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStore, ManyOddRowsGiveTwentyLinesAndACount) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("good", 1);
    }
    // The recursive query counts from 1 to 35 and adds rows bad1 to bad35, whose text is no int.
    // Twenty get a line of their own, and the remaining 35 - 20 = 15 are summed up in one.
    runSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 35) "
           "INSERT INTO prefs SELECT 'bad' || i, 'int', 'x' FROM n");
    Log::clearRecent();
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("good"), 1);
    int skipped = 0, counts = 0;
    for (const auto& line : Log::recent()) {
        skipped += line.find("skipped the entry") != std::string::npos;
        counts += line.find("15 more entries could not be read (35 in all)") != std::string::npos;
    }
    EXPECT_EQ(skipped, 20);
    EXPECT_EQ(counts, 1);
}

namespace {

// What another connection sees in the file right now.
std::optional<int> committedInt(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return std::nullopt;
    sqlite3_stmt* s = nullptr;
    std::optional<int> out;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

}  // namespace

TEST(PrefsStoreTransaction, WritesReachTheFileTogetherAtTheOutermostCommit) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    PrefsStore store;
    ASSERT_TRUE(store.open(file));
    store.setInt("coins", 100);
    // From here on the store's own reads and the file disagree: the store returns the new values
    // while the file keeps 100 and has no "gun2". The inner commit only steps out one level; the
    // outer one publishes both writes at once.
    store.begin();
    store.setInt("coins", 40);
    store.begin();  // a nested save joins the outer one
    store.setInt("gun2", 1);
    store.commit();
    EXPECT_TRUE(store.inTransaction());
    EXPECT_EQ(store.getInt("gun2"), 1) << "reads inside see the writes";
    EXPECT_EQ(committedInt(file, "coins"), 100);
    EXPECT_EQ(committedInt(file, "gun2"), std::nullopt);
    store.commit();
    EXPECT_FALSE(store.inTransaction());
    EXPECT_EQ(committedInt(file, "coins"), 40);
    EXPECT_EQ(committedInt(file, "gun2"), 1);
}

TEST(PrefsStoreTransaction, RollbackTakesBackEveryWriteInMemoryAndFile) {
    struct Case {
        const char* name;
        bool nested;
    };
    for (const Case c : {Case{"outer", false}, Case{"inner dooms the outer", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        store.setInt("coins", 100);
        store.setString("name", "Rex");
        store.begin();
        // Covers each kind of undo. "coins" changes twice, including its type, and must return to
        // 100 rather than to the 40 in between; the new key must vanish and the deleted one must
        // come back.
        store.setInt("coins", 40);
        store.setFloat("coins", 41.0f);
        store.setInt("gun2", 1);
        store.deleteKey("name");
        if (c.nested) {
            store.begin();
            store.setInt("gun3", 1);
            // The inner rollback does not end the outer transaction but marks it as lost. The
            // write after it is dropped as well, and the commit below ends everything without
            // keeping any of it.
            store.rollback();
            store.setInt("after", 1);
            store.commit();  // the outer end: rolled back all the same
        } else {
            store.rollback();
        }
        EXPECT_FALSE(store.inTransaction());
        EXPECT_EQ(store.getInt("coins"), 100);
        EXPECT_EQ(store.getString("name"), "Rex");
        for (const char* k : {"gun2", "gun3", "after"}) EXPECT_FALSE(store.hasKey(k)) << k;
        store.setInt("later", 1);  // the file takes writes again
        // Reads the file through a second store, to show that the rollback reached the disk and
        // that "later" was written normally after it.
        PrefsStore again;
        ASSERT_TRUE(again.open(file));
        EXPECT_EQ(again.keys(), (std::vector<std::string>{"coins", "later", "name"}));
        EXPECT_EQ(again.getInt("coins"), 100);
    }
}

TEST(PrefsStoreTransaction, GuardTakesBackWhatItDidNotCommit) {
    PrefsStore store;
    // Prefs is a static front that passes calls to the bound store. The guard's destructor rolls
    // back unless commit() was called, so the first block leaves no trace and the second keeps its
    // 6.
    platform::Prefs::bind(&store);
    {
        platform::PrefsTransaction save;
        platform::Prefs::setInt("coins", 5);
    }
    EXPECT_FALSE(store.hasKey("coins"));
    {
        platform::PrefsTransaction save;
        platform::Prefs::setInt("coins", 6);
        save.commit();
    }
    EXPECT_EQ(store.getInt("coins"), 6);
    EXPECT_FALSE(store.inTransaction());
    // The store is a local variable, so it has to be unbound before it goes away.
    platform::Prefs::bind(nullptr);
}

// The program killed at each write of a purchase, by the store's own test
// hook: every restart finds the purchase whole or not at all.
TEST(PrefsStoreKill, AKillAtAnyWriteLeavesATransactionWholeOrAbsent) {
    // There is no upper limit: each round kills one write later, until the child outlives all its
    // writes and exits by itself, which ends the loop.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        TempDir dir;
        const fs::path file = dir.path() / "prefs.sqlite";
        {
            // The starting balance is written by the parent. The kill variable is set in the child
            // alone, so this write is not counted and the parent's stores are never killed.
            PrefsStore store;
            ASSERT_TRUE(store.open(file));
            store.setFloat("player_coins", 1000.0f);
        }
        std::fflush(stdout);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv(PrefsStore::kKillAtWriteVariable, std::to_string(killAt).c_str(), 1);
            PrefsStore store;
            if (!store.open(file)) ::_exit(2);
            for (int gun = 1; gun <= 3; ++gun) {
                store.begin();
                store.setFloat("player_coins", store.getFloat("player_coins") - 100.0f);
                store.setInt("robotGun" + std::to_string(gun), 1);
                store.setInt("currentRobotGun", gun);
                store.commit();
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        PrefsStore store;
        ASSERT_TRUE(store.open(file));
        int owned = 0;
        // Guns are bought in order, so their number fixes the rest: with 2 owned the balance must
        // be 800 and the current gun 2. Any other mix would mean a purchase was saved in part.
        for (int gun = 1; gun <= 3; ++gun) owned += store.getInt("robotGun" + std::to_string(gun));
        EXPECT_EQ(store.getFloat("player_coins"), 1000.0f - 100.0f * static_cast<float>(owned));
        EXPECT_EQ(store.getInt("currentRobotGun"), owned);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(owned, 3);
            EXPECT_EQ(killAt, 13) << "three purchases are twelve writes: three values and a commit each";
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // Each purchase takes four writes, and one counts only once its commit has passed. Killed
        // at write 4, the commit itself, gives (4 - 1) / 4 = 0 guns; killed at write 5 gives 1,
        // and at write 12 still 2.
        EXPECT_EQ(owned, (killAt - 1) / 4);
    }
}
