/*
 * Forwards static preference calls to one current store, which is the bound one or, while none is
 * bound, an in-memory fallback created on first use. The store is looked up at each call, so a new
 * binding takes effect immediately. PrefsTransaction looks it up once, so its begin and its commit
 * or rollback reach the same store.
 */
#include "platform/prefs.h"

#include "platform/prefs_store.h"

namespace platform {
namespace {

// Until the program binds its file, preferences still work, for the session only.
PrefsStore& memoryStore() {
    static PrefsStore store;
    return store;
}

PrefsStore* g_bound = nullptr;

}  // namespace

void Prefs::bind(PrefsStore* store) { g_bound = store; }

PrefsStore& Prefs::store() { return g_bound ? *g_bound : memoryStore(); }

int Prefs::getInt(std::string_view key, int def) { return store().getInt(key, def); }
float Prefs::getFloat(std::string_view key, float def) { return store().getFloat(key, def); }
std::string Prefs::getString(std::string_view key, std::string_view def) { return store().getString(key, def); }
void Prefs::setInt(std::string_view key, int value) { store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { store().setString(key, value); }
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
void Prefs::deleteKey(std::string_view key) { store().deleteKey(key); }
void Prefs::deleteAll() { store().deleteAll(); }
void Prefs::save() { store().save(); }
void Prefs::begin() { store().begin(); }
void Prefs::commit() { store().commit(); }
void Prefs::rollback() { store().rollback(); }

PrefsTransaction::PrefsTransaction() : m_store(&Prefs::store()) { m_store->begin(); }

PrefsTransaction::~PrefsTransaction() {
    if (m_store) m_store->rollback();
}

void PrefsTransaction::commit() {
    if (!m_store) return;
    m_store->commit();
    // Null marks the transaction as finished: the destructor no longer rolls back, and a second
    // commit does nothing.
    m_store = nullptr;
}

}  // namespace platform
