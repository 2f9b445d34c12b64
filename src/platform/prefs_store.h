#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using PrefValue = std::variant<int, float, std::string>;

// The game's only persistence: a flat map from text key to int, float or
// string. Every value lives in an in-memory cache so reads cost a hash lookup;
// every write goes to the cache and is committed to the SQLite file at once,
// so a crash or a kill never loses a value the game was told it had saved.
//
// A file that holds the player's progress is never lost or hidden. One that
// can be read but not written (read-only file or folder, full disk) is loaded
// read-only and left exactly as it is, and the game runs on memory; only a
// file that is not a store, or fails its integrity check, is moved aside as
// `<name>.corrupt-<time>`. Either way one error line names the file and why.
// Inside a sound file, an entry the game cannot read is skipped with one
// line naming it and left in the file as it is; it still counts as present
// (hasKey), so nothing fills it with a default, until the game writes that
// key itself.
//
// Values that belong together (coins and the item they bought, an unlock and
// its reward) are written in one transaction: begin(), the writes, commit().
// The file then holds all of them or none, whenever the process dies.
//
// Not thread-safe: the game reads and writes preferences on the main thread.
class PrefsStore {
public:
    // In memory only, with no file behind it.
    PrefsStore();
    ~PrefsStore();

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    PrefsStore(PrefsStore&&) = delete;
    PrefsStore& operator=(PrefsStore&&) = delete;

    // Tests only: a positive count N in this variable kills the program,
    // as abruptly as the system would, just before the N-th write to the
    // file (a value, a delete or a transaction's commit).
    static constexpr const char* kKillAtWriteVariable = "MECHDRIVE_TEST_KILL_AT_WRITE";

    // The one statement every write of a value steps.
    static constexpr const char* kUpsertSql =
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

    // Opens or creates the store at `file` and loads all of it, replacing
    // whatever this store held before. True when the store is now backed by
    // that file (also after a corrupt file there was moved aside and replaced
    // by an empty store); false when changes stay in memory, with or without
    // the values of a file that could only be read.
    bool open(const std::filesystem::path& file);

    // A number stored in another form (int, float, or text holding a number)
    // reads as the type asked for. Anything else, a number that does not fit
    // (a fraction is no int), and a number that is not finite read as the
    // default (the last with one line per key).
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    // Replaces the value and its type, and commits it (at the end of the
    // transaction, inside one). A float that is not finite is refused with
    // one line and the stored value stays: a balance gone NaN must not
    // replace the coins the player has.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // A transaction: the writes between begin() and commit() reach the file
    // together or not at all. A begin() inside one joins it, and only the
    // outermost commit() writes. rollback() takes back every write since the
    // outermost begin(); inside a nested one it marks the whole transaction
    // so that its outermost end rolls back too.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every write is already committed; this also moves the write-ahead log
    // into the main file, which makes it safe against a power cut as well.
    void save();

    std::optional<PrefValue> get(std::string_view key) const;
    // Sorted, so listings and dumps come out the same on every run.
    std::vector<std::string> keys() const;

    // Empty for a store kept in memory.
    std::filesystem::path file() const;
    // Writes reach the file.
    bool persistent() const;
    // The values came from `file()`, which this session leaves untouched.
    bool readOnly() const;

private:
    // Transparent hashing lets a read look a string_view up directly, without
    // building a std::string per call.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    template <typename T, typename V>
    void put(std::string_view key, V value);
    void commitValue(std::string_view key, const PrefValue& value);
    void adopt(std::vector<std::pair<std::string, PrefValue>>& rows, std::vector<std::string>& unreadable);
    bool runStatement(sqlite3_stmt* statement, std::string_view verb, std::string_view key);
    void reportWriteFailure(int code, std::string_view what);
    void closeDatabase();
    // Notes what `key` held before a write inside a transaction.
    void remember(std::string_view key);
    void endTransaction(bool keep);
    // Whether the next write goes to the file now.
    bool writesReachFile() const { return m_db && (m_depth == 0 || m_fileTransaction); }
    // The tests' way to kill the program at a chosen write; see open().
    void aboutToWrite();
    void reportNonFinite(std::string_view key, std::string_view what) const;

    struct Undo {
        std::string key;
        std::optional<PrefValue> before;
        bool wasUnreadable = false;
    };

    Cache m_cache;
    // Keys whose rows the decoder could not read: left in the file as they are.
    KeySet m_unreadable;
    mutable KeySet m_reportedNonFinite;
    int m_depth = 0;
    bool m_doomed = false;
    bool m_fileTransaction = false;
    std::vector<Undo> m_undo;
    long long m_writes = 0;
    long long m_killAtWrite = 0;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    bool m_readOnly = false;
    // A full disk would otherwise log one line per write for the rest of the
    // session; each kind of failure is reported once.
    std::unordered_set<int> m_reportedFailures;
};

}  // namespace platform
