/*
 * Carries out the typed keys on top of the preferences store. A key's get or set goes through the
 * read and write overloads below, which choose the store call from the value's type. Numbered
 * families first build their full key text, then take the same path. The key table is also
 * expanded here into plain data for listings.
 */
#include "progress/keys.h"

#include "platform/prefs.h"

using platform::Prefs;

namespace progress {

namespace {

// The type of the default selects the overload: a Text key passes a string_view and so reaches
// getString.
int read(const char* key, int def) { return Prefs::getInt(key, def); }
float read(const char* key, float def) { return Prefs::getFloat(key, def); }
Text read(const char* key, std::string_view def) { return Prefs::getString(key, def); }

void write(const char* key, int value) { Prefs::setInt(key, value); }
void write(const char* key, float value) { Prefs::setFloat(key, value); }
void write(const char* key, std::string_view value) { Prefs::setString(key, value); }

template <class T>
constexpr KeyInfo::Type typeOf() {
    if constexpr (std::is_same_v<T, int>) return KeyInfo::Type::Int;
    else if constexpr (std::is_same_v<T, float>) return KeyInfo::Type::Float;
    else return KeyInfo::Type::Text;
}

}  // namespace

template <class T>
T Key<T>::get() const {
    return read(m_name, m_fallback);
}

template <class T>
T Key<T>::getOr(Default def) const {
    return read(m_name, def);
}

template <class T>
void Key<T>::set(Default value) const {
    write(m_name, value);
}

template <class T>
bool Key<T>::present() const {
    return Prefs::hasKey(m_name);
}

template <class T>
std::string NumberedKey<T>::name(int n) const {
    std::string key(m_prefix);
    key += std::to_string(n);
    return key;
}

template <class T>
T NumberedKey<T>::get(int n) const {
    // The temporary string lives until the whole expression ends, so the pointer stays valid
    // during the read.
    return read(name(n).c_str(), m_fallback);
}

template <class T>
void NumberedKey<T>::set(int n, Default value) const {
    write(name(n).c_str(), value);
}

template <class T>
bool NumberedKey<T>::present(int n) const {
    return Prefs::hasKey(name(n));
}

// The bodies above are visible only in this file and the header declares these six extern, so
// another stored type needs a line in both places.
template class Key<int>;
template class Key<float>;
template class Key<Text>;
template class NumberedKey<int>;
template class NumberedKey<float>;
template class NumberedKey<Text>;

std::span<const KeyInfo> storedKeys() {
#define MECHDRIVE_KEY_INFO(type, id, text, def) KeyInfo{text, typeOf<type>(), false},
#define MECHDRIVE_NUMBERED_KEY_INFO(type, id, text, def) KeyInfo{text, typeOf<type>(), true},
    // Static, because the returned span only points at the table. Plain keys come first, then the
    // families.
    static const KeyInfo table[] = {MECHDRIVE_STORED_KEYS(MECHDRIVE_KEY_INFO)
                                        MECHDRIVE_STORED_NUMBERED_KEYS(MECHDRIVE_NUMBERED_KEY_INFO)};
#undef MECHDRIVE_KEY_INFO
#undef MECHDRIVE_NUMBERED_KEY_INFO
    return table;
}

}  // namespace progress
