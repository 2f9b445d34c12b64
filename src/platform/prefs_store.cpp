#include "platform/prefs_store.h"

#include "platform/log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

// SQLite keeps the write-ahead log, its index and a rollback journal next to
// the database under these names. They belong to the file they sit next to.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Long enough to ride out a brief lock held by a tool inspecting the file,
// short enough that a write blocked by another running copy of the game does
// not freeze a frame for long.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

enum class Verdict {
    Ok,
    BadFile,      // the file itself is unusable: move it aside
    Unavailable,  // the file may be fine but cannot be used right now: leave it alone
};

struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string reason;
    sqlite3* db = nullptr;
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Only what SQLite found inside the file speaks against its content.
// Permissions, locks, memory, disk space and I/O errors say nothing about
// it; moving a good file aside for them would hide the player's progress.
bool speaksAgainstContent(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Attempt fail(sqlite3* db, int code, std::string reason) {
    Attempt a;
    a.verdict = speaksAgainstContent(code) ? Verdict::BadFile : Verdict::Unavailable;
    a.reason = std::move(reason);
    if (db) sqlite3_close_v2(db);
    return a;
}

std::string osReason(int err) { return std::generic_category().message(err); }

// SQLite's words for the failure, and the operating system's when a system
// call is what failed.
std::string errorText(sqlite3* db, int code) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string text = msg ? msg : sqlite3_errstr(code);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0) {
        text += ": " + osReason(sys);
    } else if ((code & 0xff) == SQLITE_FULL) {
        // SQLite keeps no error number for a short write; a full disk is
        // what it reports that way.
        text += ": " + osReason(ENOSPC);
    }
    return text;
}

// Why the player's file cannot take writes, in the operating system's words
// where it has them; empty when nothing stands in the way.
std::string writeObstacle(const fs::path& file) {
    if (::access(file.c_str(), W_OK) != 0) return "the file cannot be written: " + osReason(errno);
    struct stat st {};
    // A file its owner took every write permission from is kept as it is
    // even by a user the system would let write it.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return "the file is marked read-only";
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "its folder " + quoted(folder) + " cannot be written: " + osReason(errno);
    }
    return {};
}

// Runs `sql` and hands each result row to `row`; returns the SQLite code.
template <typename RowFn>
int query(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!row(stmt)) {
            rc = SQLITE_ABORT;
            break;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    const int size = sqlite3_column_bytes(stmt, col);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Everything a store file gave up when it was read.
struct Loaded {
    std::vector<std::pair<std::string, PrefValue>> rows;
    // Text keys whose rows could not be read; they stay in the file.
    std::vector<std::string> unreadable;
    // Why, for the first few of every row skipped.
    std::vector<std::string> skipped;
    std::size_t skippedCount = 0;
    std::vector<std::string> extraColumns;
};

// Enough lines to see what happened to a file; the rest is a count.
constexpr std::size_t kSkipLines = 20;

// A number written as text, with nothing but spaces around it.
std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double d = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

bool fitsInt(double d) { return d >= static_cast<double>(INT_MIN) && d < static_cast<double>(INT_MAX) + 1.0; }

// A stored number as the row's declared kind: a whole number that fits is
// an int row's value, anything else stays a float (and reads as no int).
bool numberValue(double d, bool wantInt, PrefValue& value, std::string& why) {
    if (wantInt && d == std::trunc(d) && fitsInt(d)) {
        value = static_cast<int>(d);
        return true;
    }
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", d);
        why = std::string("the number ") + shown + " is too large for a float";
        return false;
    }
    value = static_cast<float>(d);
    return true;
}

std::string shortText(std::string text) {
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return "'" + text + "'";
}

std::string keyName(sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
            const int size = sqlite3_column_bytes(stmt, 0);
            std::string hex = "x'";
            for (int i = 0; i < size && i < 16; ++i) {
                char buf[3];
                std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
                hex += buf;
            }
            return hex + (size > 16 ? "...'" : "'");
        }
        default: return shortText(columnText(stmt, 0));
    }
}

// Reads one stored row back into a value. False, with the reason, when the
// row is not something the game can read.
bool decodeValue(sqlite3_stmt* stmt, PrefValue& value, std::string& why) {
    if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) {
        why = "its type is not text";
        return false;
    }
    const std::string type = columnText(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    const bool isInt = type == kTypeInt;
    if (isInt || type == kTypeFloat) {
        const char* kind = isInt ? "an int" : "a float";
        switch (storage) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                if (isInt && (v < INT_MIN || v > INT_MAX)) {
                    why = "the int " + std::to_string(v) + " is outside the int range";
                    return false;
                }
                if (isInt) value = static_cast<int>(v);
                else value = static_cast<float>(v);
                return true;
            }
            case SQLITE_FLOAT: return numberValue(sqlite3_column_double(stmt, 2), isInt, value, why);
            case SQLITE_TEXT: {
                const std::string text = columnText(stmt, 2);
                if (const auto d = parseNumber(text)) return numberValue(*d, isInt, value, why);
                why = "the text " + shortText(text) + " of " + kind + " entry is not a number";
                return false;
            }
            case SQLITE_NULL:
                if (!isInt) {
                    // SQLite cannot hold a NaN and stores NULL instead. It loads
                    // as the NaN it was, and reads as the key's default.
                    value = std::numeric_limits<float>::quiet_NaN();
                    return true;
                }
                why = "an int entry holds no value";
                return false;
            default: why = std::string(kind) + " entry holds binary data"; return false;
        }
    }
    if (type == kTypeString) {
        switch (storage) {
            case SQLITE_TEXT: value = columnText(stmt, 2); return true;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: return numberValue(sqlite3_column_double(stmt, 2), storage == SQLITE_INTEGER, value, why);
            case SQLITE_NULL: why = "a text entry holds no value"; return false;
            default: why = "a text entry holds binary data"; return false;
        }
    }
    why = "its type " + shortText(type) + " is not one the game writes";
    return false;
}

void decodeRow(sqlite3_stmt* stmt, Loaded& loaded) {
    PrefValue value;
    std::string why;
    const bool textKey = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
    if (!textKey) {
        why = "its key is not text";
    } else if (decodeValue(stmt, value, why)) {
        loaded.rows.emplace_back(columnText(stmt, 0), std::move(value));
        return;
    } else {
        loaded.unreadable.push_back(columnText(stmt, 0));
    }
    if (++loaded.skippedCount <= kSkipLines) loaded.skipped.push_back("the entry " + keyName(stmt) + " (" + why + ")");
}

// SQLite replays or discards a write-ahead log found beside a file as soon as
// it opens it, so a file that is plainly not a database is turned away before
// SQLite sees it: its stale companions must move aside with it, untouched.
std::string notADatabase(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};  // unreadable: SQLite refuses it without touching anything
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    if (got == 0) {
        std::error_code ec;
        const auto walSize = fs::file_size(withSuffix(file, "-wal"), ec);
        return !ec && walSize > 0 ? "it is empty but has a write-ahead log beside it" : std::string();
    }
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    if (got < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        return "file is not a database";
    }
    return {};
}

// Checks every page of the open store and loads its entries into `loaded`.
// Everything is read before anything is written, so a truncated or
// scribbled-on file is caught here and never touched. On failure `db` is
// closed.
Attempt readStore(sqlite3* db, Loaded& loaded, bool& haveTable) {
    haveTable = false;
    std::string check;
    int rc = query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) {
        check = columnText(s, 0);
        return true;
    });
    if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
    if (check != "ok") return fail(db, SQLITE_CORRUPT, "damaged: " + check);

    bool haveOthers = false;
    rc = query(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
               [&](sqlite3_stmt* s) {
                   (columnText(s, 0) == "prefs" ? haveTable : haveOthers) = true;
                   return true;
               });
    if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));

    if (haveTable) {
        std::vector<std::string> columns;
        int keyPk = 0;
        int primaryKeys = 0;
        rc = query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
            columns.push_back(columnText(s, 1));
            const int pk = sqlite3_column_int(s, 5);
            primaryKeys += pk != 0;
            if (columns.back() == "key") keyPk = pk;
            return true;
        });
        if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
        auto has = [&](const char* name) { return std::find(columns.begin(), columns.end(), name) != columns.end(); };
        if (!has("key") || !has("type") || !has("value") || keyPk != 1 || primaryKeys != 1) {
            return fail(db, SQLITE_CORRUPT, "its prefs table has an unexpected layout");
        }
        // A column somebody added is none of ours: its data stays, unread.
        for (const auto& c : columns) {
            if (c != "key" && c != "type" && c != "value") loaded.extraColumns.push_back(c);
        }
        rc = query(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
            decodeRow(s, loaded);
            return true;
        });
        if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
    } else if (haveOthers) {
        // Somebody else's database: writing our table into it would be
        // overwriting a file we do not understand.
        return fail(db, SQLITE_CORRUPT, "it is a database of another kind");
    }
    Attempt ok;
    ok.db = db;
    return ok;
}

// Turns a thing at `file` away before SQLite sees it when it plainly is not
// a store.
Attempt screen(const fs::path& file) {
    Attempt a;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) return a;
    if (!fs::is_regular_file(status)) {
        a.verdict = Verdict::BadFile;
        a.reason = fs::is_directory(status) ? "it is a directory" : "it is not a regular file";
    } else if (std::string why = notADatabase(file); !why.empty()) {
        a.verdict = Verdict::BadFile;
        a.reason = std::move(why);
    }
    return a;
}

// Opens the store at `file` and loads every entry into `loaded`. On success
// the returned connection is in WAL mode and holds a valid preferences table.
Attempt openDatabase(const fs::path& file, bool create, Loaded& loaded) {
    if (Attempt screened = screen(file); screened.verdict != Verdict::Ok) return screened;

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
    // Until the file has proved readable, closing must not checkpoint a
    // leftover log into it: a file we cannot read is never written.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(db, SQLITE_READONLY, "it cannot be written");
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    bool haveTable = false;
    if (Attempt read = readStore(db, loaded, haveTable); read.verdict != Verdict::Ok) return read;

    // Everything in the file has been read; from here on it is ours to write.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // A process kill loses nothing with NORMAL in WAL mode: a committed write
    // is in the log before the call returns, and only a power cut can take
    // the last few commits since the previous checkpoint.
    std::string mode;
    rc = query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) {
        mode = columnText(s, 0);
        return true;
    });
    if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
    if (mode != "wal") {
        Log::warning("preferences: " + quoted(file) + " cannot use a write-ahead log (journal mode '" +
                     mode + "'); writes will be slower");
    }
    rc = exec(db, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));

    if (!haveTable) {
        rc = exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
        if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
    }

    Attempt ok;
    ok.db = db;
    return ok;
}

// A file name as an SQLite URI path: everything but the plainest
// characters percent-encoded, so no name can smuggle in a parameter.
std::string uriPath(const fs::path& file) {
    const std::string absolute = fs::absolute(file).string();
    std::string out;
    for (const unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// A scratch folder of this process, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "mechdrive-prefs-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Loads the store at `file` without writing anything at or beside it. A
// store with no log beside it is opened immutable, which creates no
// companion files; one with a log is read from a private copy, where SQLite
// may replay the log without touching the player's files.
Attempt readWithoutWriting(const fs::path& file, Loaded& loaded) {
    if (Attempt screened = screen(file); screened.verdict != Verdict::Ok) return screened;

    std::error_code ec;
    const fs::path log = withSuffix(file, "-wal");
    const bool haveLog = fs::file_size(log, ec) > 0 && !ec;
    std::optional<ScratchFolder> scratch;
    std::string target = "file:" + uriPath(file) + "?immutable=1";
    if (haveLog) {
        scratch.emplace();
        if (scratch->path().empty()) {
            return fail(nullptr, SQLITE_CANTOPEN, "no scratch folder to read its log: " + osReason(errno));
        }
        const fs::path copy = scratch->path() / "prefs.sqlite";
        if (!fs::copy_file(file, copy, ec) || !fs::copy_file(log, withSuffix(copy, "-wal"), ec)) {
            return fail(nullptr, SQLITE_CANTOPEN, "cannot read it: " + ec.message());
        }
        target = "file:" + uriPath(copy);
    }
    sqlite3* db = nullptr;
    const int flags = (haveLog ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, errorText(db, rc));
    bool haveTable = false;
    Attempt read = readStore(db, loaded, haveTable);
    if (read.verdict == Verdict::Ok) {
        sqlite3_close_v2(db);
        read.db = nullptr;
    }
    return read;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames without ever replacing what is already at `to`; 0 or an errno.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Some filesystems cannot promise "no replace"; fall back to looking first.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (existsNoFollow(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

struct MoveResult {
    int error = 0;
    fs::path movedTo;
    std::vector<std::string> companions;
};

// Moves `file` and its SQLite companions to a new name beside it, keeping
// them paired so the moved file can still be opened and inspected as it was.
MoveResult moveAside(const fs::path& file) {
    MoveResult result;
    const std::string base = file.string() + ".corrupt-" + timestamp();
    for (int n = 0; n < 1000; ++n) {
        const fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = existsNoFollow(candidate);
        for (const char* suffix : kCompanions) taken = taken || existsNoFollow(withSuffix(candidate, suffix));
        if (taken) continue;
        const int err = renameNoReplace(file, candidate);
        if (err == EEXIST) continue;
        if (err != 0) {
            result.error = err;
            return result;
        }
        result.movedTo = candidate;
        break;
    }
    if (result.movedTo.empty()) {
        result.error = result.error ? result.error : EEXIST;
        return result;
    }
    for (const char* suffix : kCompanions) {
        const fs::path companion = withSuffix(file, suffix);
        if (!existsNoFollow(companion)) continue;
        const int err = renameNoReplace(companion, withSuffix(result.movedTo, suffix));
        if (err != 0) {
            // A stale log left beside a fresh database would be replayed
            // into it; better to stay in memory than to start that way.
            result.error = err;
            return result;
        }
        result.companions.emplace_back(suffix);
    }
    return result;
}

void reportSkipped(const fs::path& file, const Loaded& loaded) {
    if (!loaded.extraColumns.empty()) {
        std::string names;
        for (const auto& c : loaded.extraColumns) names += (names.empty() ? "'" : ", '") + c + "'";
        Log::warning("preferences: " + quoted(file) + " has columns the game does not use (" + names +
                     "); they are left as they are");
    }
    for (const auto& line : loaded.skipped) {
        Log::warning("preferences: " + quoted(file) + ": skipped " + line + "; it stays in the file as it is");
    }
    if (loaded.skippedCount > loaded.skipped.size()) {
        Log::warning("preferences: " + quoted(file) + ": " + std::to_string(loaded.skippedCount - loaded.skipped.size()) +
                     " more entries could not be read (" + std::to_string(loaded.skippedCount) +
                     " in all); they stay in the file as they are");
    }
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() { closeDatabase(); }

void PrefsStore::closeDatabase() {
    for (sqlite3_stmt** s : {&m_upsert, &m_delete, &m_deleteAll, &m_begin, &m_commit, &m_rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // Closing with a transaction open rolls it back in the file.
    m_fileTransaction = false;
    if (m_db) {
        // Closing the last connection checkpoints the log into the file.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void PrefsStore::adopt(std::vector<std::pair<std::string, PrefValue>>& rows, std::vector<std::string>& unreadable) {
    m_cache.reserve(rows.size());
    for (auto& [key, value] : rows) m_cache.insert_or_assign(std::move(key), std::move(value));
    for (auto& key : unreadable) m_unreadable.insert(std::move(key));
}

bool PrefsStore::open(const fs::path& file) {
    closeDatabase();
    m_cache.clear();
    m_unreadable.clear();
    m_reportedNonFinite.clear();
    m_depth = 0;
    m_doomed = false;
    m_undo.clear();
    m_writes = 0;
    m_killAtWrite = 0;
    m_reportedFailures.clear();
    m_file.clear();
    m_readOnly = false;

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const bool existed = existsNoFollow(file);
    Loaded loaded;
    Attempt attempt;
    // A file that cannot take writes is not even opened for writing:
    // opening alone could replay a leftover log into it or leave companion
    // files beside it.
    std::string obstacle = existed && fs::is_regular_file(file, ec) ? writeObstacle(file) : std::string();
    if (!obstacle.empty()) {
        attempt.verdict = Verdict::Unavailable;
        attempt.reason = obstacle;
    } else {
        attempt = openDatabase(file, !existed, loaded);
    }

    if (attempt.verdict != Verdict::Ok) {
        if (!existed) {
            Log::error("preferences: cannot create " + quoted(file) + " (" + attempt.reason +
                       "); changes will not be kept after this session");
            return false;
        }
        if (attempt.verdict == Verdict::Unavailable) {
            if (obstacle.empty()) obstacle = writeObstacle(file);
            if (obstacle.empty()) obstacle = attempt.reason;
            Loaded readOnlyLoad;
            Attempt read = readWithoutWriting(file, readOnlyLoad);
            if (read.verdict == Verdict::Ok) {
                const std::size_t count = readOnlyLoad.rows.size();
                reportSkipped(file, readOnlyLoad);
                adopt(readOnlyLoad.rows, readOnlyLoad.unreadable);
                m_file = file;
                m_readOnly = true;
                Log::error("preferences: " + quoted(file) + " cannot be saved to (" + obstacle + "); its " +
                           std::to_string(count) +
                           " values are loaded read-only, the file is left untouched and changes will not be"
                           " kept after this session");
                return false;
            }
            if (read.verdict == Verdict::Unavailable) {
                Log::error("preferences: cannot read " + quoted(file) + " (" + read.reason + "; " + obstacle +
                           "); the file is left untouched, preferences start empty and changes will not be kept"
                           " after this session");
                return false;
            }
            // Unwritable and not a store either: it goes aside like any other.
            attempt = std::move(read);
        }
        const MoveResult moved = moveAside(file);
        if (moved.error != 0) {
            const std::string where =
                moved.movedTo.empty() ? std::string() : " (the file itself is now " + quoted(moved.movedTo) + ")";
            Log::error("preferences: " + quoted(file) + " is not a usable store (" + attempt.reason +
                       ") and cannot be moved aside: " + osReason(moved.error) + where +
                       "; preferences start empty and changes will not be kept after this session");
            return false;
        }
        std::string companions;
        for (const auto& c : moved.companions) companions += (companions.empty() ? " (with its " : " and ") + c;
        if (!companions.empty()) companions += moved.companions.size() == 1 ? " file)" : " files)";

        const std::string movedLine = "preferences: " + quoted(file) + " is not a usable store (" + attempt.reason +
                                      "); moved it to " + quoted(moved.movedTo) + companions;
        loaded = Loaded{};
        attempt = openDatabase(file, true, loaded);
        if (attempt.verdict != Verdict::Ok) {
            Log::error(movedLine + ", but cannot create a new store there (" + attempt.reason +
                       "); changes will not be kept after this session");
            return false;
        }
        Log::error(movedLine + " and started with empty preferences");
    }

    sqlite3* db = attempt.db;
    const bool prepared =
        sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &m_delete,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll, nullptr) ==
            SQLITE_OK &&
        // Immediate: the write lock is taken at the start, so no write inside
        // can find the file held by someone else halfway through.
        sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &m_begin, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_commit, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback, nullptr) == SQLITE_OK;
    reportSkipped(file, loaded);
    m_db = db;
    if (!prepared) {
        Log::error("preferences: cannot prepare writes to " + quoted(file) + " (" + sqlite3_errmsg(db) +
                   "); changes will not be kept after this session");
        closeDatabase();
        m_file = file;
        m_readOnly = true;
        adopt(loaded.rows, loaded.unreadable);
        return false;
    }

    m_file = file;
    adopt(loaded.rows, loaded.unreadable);
    if (const char* at = std::getenv(kKillAtWriteVariable)) {
        const long long n = std::strtoll(at, nullptr, 10);
        if (n > 0) m_killAtWrite = n;
    }
    return true;
}

namespace {

// Only a whole number is an int: 1.5 is no robot's "owned" and no level.
std::optional<int> intFrom(double d) {
    if (!std::isfinite(d) || d != std::trunc(d) || !fitsInt(d)) return std::nullopt;
    return static_cast<int>(d);
}

std::optional<float> floatFrom(double d) {
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

bool nonFinite(const PrefValue& v) {
    const float* f = std::get_if<float>(&v);
    return f && !std::isfinite(*f);
}

}  // namespace

void PrefsStore::reportNonFinite(std::string_view key, std::string_view what) const {
    if (!m_reportedNonFinite.insert(std::string(key)).second) return;
    Log::warning("preferences: the entry '" + std::string(key) + "' holds " + std::string(what) +
                 ", not a finite number; it reads as its default");
}

int PrefsStore::getInt(std::string_view key, int def) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return def;
    const PrefValue& v = it->second;
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) reportNonFinite(key, std::isnan(*f) ? "NaN" : "an infinity");
        return intFrom(*f).value_or(def);
    }
    const auto d = parseNumber(std::get<std::string>(v));
    return d ? intFrom(*d).value_or(def) : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return def;
    const PrefValue& v = it->second;
    if (const float* f = std::get_if<float>(&v)) {
        if (std::isfinite(*f)) return *f;
        reportNonFinite(key, std::isnan(*f) ? "NaN" : "an infinity");
        return def;
    }
    if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    const auto d = parseNumber(std::get<std::string>(v));
    return d ? floatFrom(*d).value_or(def) : def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return std::string(def);
    const PrefValue& v = it->second;
    if (const std::string* text = std::get_if<std::string>(&v)) return *text;
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    const float f = std::get<float>(v);
    if (!std::isfinite(f)) return std::string(def);
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string(def);
}

void PrefsStore::setInt(std::string_view key, int value) { put<int>(key, value); }

void PrefsStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::error("preferences: refused to store " + std::string(std::isnan(value) ? "NaN" : "an infinity") +
                   " under '" + std::string(key) + "'; it keeps what it held");
        return;
    }
    put<float>(key, value);
}

void PrefsStore::setString(std::string_view key, std::string_view value) { put<std::string>(key, value); }

void PrefsStore::remember(std::string_view key) {
    if (m_depth == 0) return;
    Undo undo;
    undo.key = std::string(key);
    if (const auto it = m_cache.find(key); it != m_cache.end()) undo.before = it->second;
    undo.wasUnreadable = m_unreadable.find(key) != m_unreadable.end();
    m_undo.push_back(std::move(undo));
}

// Overwriting a value of the same type reuses what the cache already holds,
// a string's buffer included, so a repeated write allocates nothing.
template <typename T, typename V>
void PrefsStore::put(std::string_view key, V value) {
    remember(key);
    // Written on purpose: an unreadable row under this key is replaced now.
    if (!m_unreadable.empty()) {
        if (const auto u = m_unreadable.find(key); u != m_unreadable.end()) m_unreadable.erase(u);
    }
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        it = m_cache.emplace(std::string(key), T(value)).first;
    } else if (T* held = std::get_if<T>(&it->second)) {
        *held = value;
    } else {
        it->second.template emplace<T>(value);
    }
    commitValue(key, it->second);
}

void PrefsStore::aboutToWrite() {
    if (m_killAtWrite > 0 && ++m_writes >= m_killAtWrite) {
        // As abrupt as a power button: no destructor, no flush, no checkpoint.
        ::raise(SIGKILL);
    }
}

void PrefsStore::commitValue(std::string_view key, const PrefValue& value) {
    if (!writesReachFile()) return;
    sqlite3_stmt* s = m_upsert;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(s, 2, kTypeInt, 3, SQLITE_STATIC);
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(s, 2, kTypeFloat, 5, SQLITE_STATIC);
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const auto& str = std::get<std::string>(value);
        sqlite3_bind_text(s, 2, kTypeString, 6, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    aboutToWrite();
    runStatement(s, "save", key);
}

bool PrefsStore::runStatement(sqlite3_stmt* statement, std::string_view verb, std::string_view key) {
    const int rc = sqlite3_step(statement);
    // Every parameter is rebound before the next step, so resetting is
    // enough; the statically bound pointers are never read again.
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return true;
    reportWriteFailure(rc, key.empty() ? std::string(verb) : std::string(verb) + " '" + std::string(key) + "'");
    return false;
}

void PrefsStore::reportWriteFailure(int code, std::string_view what) {
    const int kind = code & 0xff;
    const std::string why = errorText(m_db, code);
    if (kind == SQLITE_BUSY || kind == SQLITE_LOCKED) {
        // Another copy of the game holds the file for a moment; later writes
        // may well get through.
        if (!m_reportedFailures.insert(kind).second) return;
        Log::error("preferences: cannot " + std::string(what) + " in " + quoted(m_file) + " (" + why +
                   "); the value is kept for this session, and further failures of this kind are not reported");
        return;
    }
    // The file refuses writes (full disk, lost permission, I/O error): every
    // value stays in memory and the file keeps what it last committed, its
    // log unreplayed until a session can write again.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeDatabase();
    m_readOnly = true;
    Log::error("preferences: cannot " + std::string(what) + " in " + quoted(m_file) + " (" + why +
               "); from here on changes will not be kept after this session");
}

void PrefsStore::begin() {
    if (m_depth++ > 0) return;
    m_doomed = false;
    m_undo.clear();
    m_fileTransaction = false;
    if (!m_db) return;
    // Should the file refuse, the writes of this transaction stay in memory
    // only: none of them reaches the file without the others.
    m_fileTransaction = runStatement(m_begin, "start a save", {});
}

void PrefsStore::commit() {
    if (m_depth == 0) {
        Log::warning("preferences: a commit with no transaction begun; nothing to do");
        return;
    }
    if (--m_depth > 0) return;
    endTransaction(!m_doomed);
}

void PrefsStore::rollback() {
    if (m_depth == 0) return;
    m_doomed = true;
    if (--m_depth > 0) return;
    endTransaction(false);
}

void PrefsStore::endTransaction(bool keep) {
    const bool onFile = m_fileTransaction && m_db;
    if (keep) {
        if (onFile) {
            aboutToWrite();
            if (!runStatement(m_commit, "save", {}) && m_db && !sqlite3_get_autocommit(m_db)) {
                // Still open after a refused commit: take it back in the file so
                // the next write does not finish it halfway. Memory keeps the
                // values for the session, as with any refused write.
                runStatement(m_rollback, "take back a save", {});
            }
        }
    } else {
        if (onFile) runStatement(m_rollback, "take back a save", {});
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
            if (it->before) m_cache.insert_or_assign(it->key, std::move(*it->before));
            else m_cache.erase(it->key);
            if (it->wasUnreadable) m_unreadable.insert(it->key);
            else m_unreadable.erase(it->key);
        }
    }
    m_fileTransaction = false;
    m_doomed = false;
    m_undo.clear();
}

bool PrefsStore::hasKey(std::string_view key) const {
    return m_cache.find(key) != m_cache.end() || m_unreadable.find(key) != m_unreadable.end();
}

void PrefsStore::deleteKey(std::string_view key) {
    const auto it = m_cache.find(key);
    const auto u = m_unreadable.find(key);
    if (it == m_cache.end() && u == m_unreadable.end()) return;
    remember(key);
    if (writesReachFile()) {
        sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        aboutToWrite();
        runStatement(m_delete, "delete", key);
    }
    if (it != m_cache.end()) m_cache.erase(it);
    if (u != m_unreadable.end()) m_unreadable.erase(u);
}

void PrefsStore::deleteAll() {
    if (m_depth > 0) {
        std::vector<std::string> all;
        for (const auto& [key, value] : m_cache) all.push_back(key);
        for (const auto& key : m_unreadable) all.push_back(key);
        for (const auto& key : all) remember(key);
    }
    m_cache.clear();
    m_unreadable.clear();
    if (writesReachFile()) {
        aboutToWrite();
        runStatement(m_deleteAll, "delete all preferences", {});
    }
}

void PrefsStore::save() {
    if (!m_db) return;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy only means another reader still needed some of the log; the data is
    // committed either way and the next checkpoint picks it up.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) reportWriteFailure(rc, "write the log back");
}

std::optional<PrefValue> PrefsStore::get(std::string_view key) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PrefsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(m_cache.size());
    for (const auto& [key, value] : m_cache) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

fs::path PrefsStore::file() const { return m_file; }

bool PrefsStore::persistent() const { return m_db != nullptr; }

bool PrefsStore::readOnly() const { return m_readOnly; }

}  // namespace platform
