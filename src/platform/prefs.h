#pragma once

#include <string>
#include <string_view>

namespace platform {

class PrefsStore;

// The one preferences service game code talks to. It forwards to whichever
// store the program bound at start-up (the file in the data directory), so
// gameplay code never carries a store around; tests bind a fresh in-memory
// store of their own.
class Prefs {
public:
    Prefs() = delete;

    // nullptr binds the process-wide in-memory store. The caller keeps the
    // bound store alive until something else is bound.
    static void bind(PrefsStore* store);
    static PrefsStore& store();

    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0.0f);
    static std::string getString(std::string_view key, std::string_view def = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();

    // Values that belong together are saved in one transaction of the bound
    // store; prefer PrefsTransaction, which cannot be left open.
    static void begin();
    static void commit();
    static void rollback();
};

// One save of several keys: everything written while it lives reaches the
// file together or not at all. commit() keeps the writes; a guard that goes
// out of scope without it takes them back. Guards nest: an inner one joins
// the outer, and only the outermost writes the file.
//
//     PrefsTransaction save;
//     PlayerPrefsManager::SetPlayerCoins(coins - price);
//     PlayerPrefsManager::SetRobotStatus(n, true);
//     save.commit();
class PrefsTransaction {
public:
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    void commit();

private:
    // The store it began on, even if another is bound meanwhile.
    PrefsStore* m_store;
};

}  // namespace platform
