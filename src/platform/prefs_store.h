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

    // A stored value of another type than asked for reads as the default.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    // Replaces the value and its type, and commits it.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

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

    template <typename T, typename V>
    void put(std::string_view key, V value);
    void commitValue(std::string_view key, const PrefValue& value);
    void adopt(std::vector<std::pair<std::string, PrefValue>>& rows);
    void runStatement(sqlite3_stmt* statement, std::string_view verb, std::string_view key);
    void reportWriteFailure(int code, std::string_view what);
    void closeDatabase();

    Cache m_cache;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_readOnly = false;
    // A full disk would otherwise log one line per write for the rest of the
    // session; each kind of failure is reported once.
    std::unordered_set<int> m_reportedFailures;
};

}  // namespace platform
