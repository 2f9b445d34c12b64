#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Every key the game keeps in the preferences store, with its type and its
// default, in one table. Code reads and writes a key only through its
// constant here (`progress::keys::mode_is.get()`), so a misspelt key does not
// compile instead of silently reading its default.
//
// The key texts and types are the saved format: players' saves hold them.
// Never rename a text or change a type; a new key is a new line of the table.
namespace progress {

// A stored text. Its default is held as a view so the table stays constexpr.
using Text = std::string;

template <class T>
struct DefaultOf {
    using type = T;
};
template <>
struct DefaultOf<Text> {
    using type = std::string_view;
};

template <class T>
class Key {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Text>,
                  "the store holds ints, floats and texts");

public:
    using Default = typename DefaultOf<T>::type;

    // `name` must outlive the key: a literal for the table's keys, the
    // behaviour's own field for a key whose text comes from scene data.
    constexpr Key(const char* name, Default fallback) : m_name(name), m_fallback(fallback) {}

    constexpr const char* name() const { return m_name; }
    constexpr Default fallback() const { return m_fallback; }

    // The stored value; the table's default when the key is absent or holds
    // nothing readable as T.
    T get() const;
    // The same with a default of the caller's (to tell "absent" from any value).
    T getOr(Default def) const;
    void set(Default value) const;
    bool present() const;

    // An integer flag is on exactly when it holds 1.
    bool on() const
        requires std::is_same_v<T, int>
    {
        return get() == 1;
    }

    // The same key read as another type: a value written by hand or by an
    // older build may have been stored as one.
    template <class U>
    constexpr Key<U> as(typename DefaultOf<U>::type fallback) const {
        return Key<U>(m_name, fallback);
    }

private:
    const char* m_name;
    Default m_fallback;
};

// A family of keys: the prefix followed directly by a decimal number, with
// no separator and no leading zeros ("robotStatus" and 13 is "robotStatus13").
template <class T>
class NumberedKey {
public:
    using Default = typename DefaultOf<T>::type;

    constexpr NumberedKey(const char* prefix, Default fallback) : m_prefix(prefix), m_fallback(fallback) {}

    constexpr const char* prefix() const { return m_prefix; }
    constexpr Default fallback() const { return m_fallback; }
    std::string name(int n) const;

    T get(int n) const;
    void set(int n, Default value) const;
    bool present(int n) const;
    bool on(int n) const
        requires std::is_same_v<T, int>
    {
        return get(n) == 1;
    }

private:
    const char* m_prefix;
    Default m_fallback;
};

extern template class Key<int>;
extern template class Key<float>;
extern template class Key<Text>;
extern template class NumberedKey<int>;
extern template class NumberedKey<float>;
extern template class NumberedKey<Text>;

// The table: KEY(type, constant, stored text, default). The constant is
// spelt as its stored text, so reading the code tells the key in the file;
// only a family whose prefix is also a key's text is named for what it counts.
#define MECHDRIVE_STORED_KEYS(KEY)                                                                                     \
    /* The mode and the choices the front end hands to the gameplay scene. */                                          \
    KEY(int, mode_is, "mode_is", 0)                                                                                    \
    KEY(int, ZombieMode, "ZombieMode", 0)                                                                              \
    KEY(int, TitanMode, "TitanMode", 0)                                                                                \
    KEY(int, NewOpenWorld, "NewOpenWorld", 0)                                                                          \
    KEY(int, map_is, "map_is", 0)                                                                                      \
    KEY(int, CurrentLevel, "CurrentLevel", 0)                                                                          \
    KEY(int, selected_multi_level_is, "selected_multi_level_is", 0)                                                    \
    KEY(int, selected_truck_level_is, "selected_truck_level_is", 0)                                                    \
    KEY(int, selected_point_level_is, "selected_point_level_is", 0)                                                    \
    KEY(int, currentPlayer, "currentPlayer", 0)                                                                        \
    KEY(int, player_1_selected_skin_is, "player_1_selected_skin_is", 0)                                                \
    KEY(int, player_2_selected_skin_is, "player_2_selected_skin_is", 0)                                                \
    KEY(int, player_3_selected_skin_is, "player_3_selected_skin_is", 0)                                                \
    KEY(int, MyRobotTex, "MyRobotTex", 0)                                                                              \
    KEY(int, MyCarTex, "MyCarTex", 0)                                                                                  \
    KEY(int, currentRobotGun, "currentRobotGun", 0)                                                                    \
    KEY(int, CarCurrentGun, "CarCurrentGun", 0)                                                                        \
    KEY(int, CurrentGun, "CurrentGun", 0)                                                                              \
    /* Progress: the highest open level index of each mode. */                                                         \
    KEY(int, UnlockedLevels, "UnlockedLevels", 0)                                                                      \
    KEY(int, UnlockedLevels_Zombie, "UnlockedLevels_Zombie", 0)                                                        \
    KEY(int, UnlockedLevels_Titan, "UnlockedLevels_Titan", 0)                                                          \
    KEY(int, UnlockedLevels_truck, "UnlockedLevels_truck", 0)                                                          \
    KEY(int, UnlockedLevels_point, "UnlockedLevels_point", 0)                                                          \
    KEY(int, UnlockedLevels_multi_levels, "UnlockedLevels_multi_levels", 0)                                            \
    /* Only its presence counts. */                                                                                    \
    KEY(int, firstime_cutscene, "firstime_cutscene", 0)                                                                \
    /* Economy. */                                                                                                     \
    KEY(float, player_coins, "player_coins", 0.0f)                                                                     \
    KEY(int, Firsttime, "Firsttime", 0)                                                                                \
    /* Front end, profile and timed rewards. */                                                                        \
    KEY(int, first_time, "first_time", 0)                                                                              \
    KEY(Text, PlayerName, "PlayerName", "")                                                                            \
    KEY(int, profile_pic, "profile_pic", 0)                                                                            \
    KEY(int, is_mode_unlock_claimed, "is_mode_unlock_claimed", 0)                                                      \
    KEY(int, is_skin_claimed, "is_skin_claimed", 0)                                                                    \
    KEY(Text, LastClaimed, "LastClaimed", "")                                                                          \
    KEY(Text, LastClaimedSkin, "LastClaimedSkin", "")                                                                  \
    KEY(Text, gift_coins_day, "gift_coins_day", "")                                                                    \
    KEY(Text, developer_page_link, "developer_page_link", "")                                                          \
    KEY(Text, store_page_link, "store_page_link", "")                                                                  \
    KEY(int, TheFirstAdSkip, "TheFirstAdSkip", 0)                                                                      \
    KEY(int, IsFirstTime, "IsFirstTime", 0)                                                                            \
    /* Settings and the rides, the derby's cars, teams and volumes. */                                                 \
    KEY(float, Senstivity, "Senstivity", 1.0f)                                                                         \
    KEY(int, BikeRide, "BikeRide", 0)                                                                                  \
    KEY(int, CurrentVehicleNo, "CurrentVehicleNo", 0)                                                                  \
    KEY(int, DerbyMissionNo, "DerbyMissionNo", 0)                                                                      \
    KEY(int, GotRewarded, "GotRewarded", 0)                                                                            \
    KEY(int, YourTeam, "YourTeam", 0)                                                                                  \
    KEY(int, EnemyTeam, "EnemyTeam", 0)                                                                                \
    KEY(float, SoundVolume, "SoundVolume", 1.0f)                                                                       \
    KEY(float, MusicVolume, "MusicVolume", 1.0f)                                                                       \
    /* The ad service's own record of the consent answer (1 yes, -1 no). */                                            \
    KEY(int, ads_consent, "ads_consent", 0)

// The numbered families: NUMBERED(type, constant, prefix, default).
#define MECHDRIVE_STORED_NUMBERED_KEYS(NUMBERED)                                                                       \
    NUMBERED(int, robotStatus, "robotStatus", 0)                                                                       \
    NUMBERED(int, robotGun, "robotGun", 0)                                                                             \
    NUMBERED(int, CarGun, "CarGun", 0)                                                                                 \
    NUMBERED(int, RobotVidLock, "RobotVidLock", 0)                                                                     \
    NUMBERED(int, CarRide, "CarRide", 0)                                                                               \
    NUMBERED(int, PlayerVehicleNo, "PlayerVehicleNo", 0)                                                               \
    NUMBERED(int, DerbyCar, "DerbyCar", 0)                                                                             \
    /* A cut scene of a career or titan level seen once, by level index; the scene names the key. */                   \
    NUMBERED(int, CareerModeCutScene, "CareerMode", 0)                                                                 \
    NUMBERED(int, TitanModeCutScene, "TitanMode", 0)

namespace keys {
#define MECHDRIVE_DECLARE_KEY(type, id, text, def) inline constexpr Key<type> id{text, def};
#define MECHDRIVE_DECLARE_NUMBERED_KEY(type, id, text, def) inline constexpr NumberedKey<type> id{text, def};
MECHDRIVE_STORED_KEYS(MECHDRIVE_DECLARE_KEY)
MECHDRIVE_STORED_NUMBERED_KEYS(MECHDRIVE_DECLARE_NUMBERED_KEY)
#undef MECHDRIVE_DECLARE_KEY
#undef MECHDRIVE_DECLARE_NUMBERED_KEY
}  // namespace keys

// One line of the table as data, for listings and checks over every key.
struct KeyInfo {
    enum class Type { Int, Float, Text };
    const char* name;  // the stored text, or the prefix of a numbered family
    Type type;
    bool numbered;
};

std::span<const KeyInfo> storedKeys();

}  // namespace progress
