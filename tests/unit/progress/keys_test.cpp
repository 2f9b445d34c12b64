#include "progress/keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "kits/ads/ad_service.h"
#include "platform/prefs.h"
#include "platform/prefs_store.h"
#include "progress/game_modes.h"

using platform::Prefs;
using platform::PrefsStore;
using platform::PrefValue;
using progress::KeyInfo;

namespace {

class StoredKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::bind(&m_store); }
    void TearDown() override { Prefs::bind(nullptr); }

    PrefsStore m_store;
};

const KeyInfo* lineOf(const std::string& name) {
    for (const KeyInfo& k : progress::storedKeys())
        if (name == k.name) return &k;
    return nullptr;
}

bool isDecimal(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

// Two lines under one text would read and write each other's values. A
// family's keys always end in digits, so a plain key may share a family's
// prefix ("TitanMode" beside "TitanMode0"), but no plain key may be a
// family's prefix and a number, and no family's prefix another's and digits
// (its "…12" would also be the other's "…2").
TEST(StoredKeys, EveryKeyAndFamilyHasATextOfItsOwn) {
    std::set<std::string> plain, prefixes;
    for (const KeyInfo& k : progress::storedKeys()) {
        EXPECT_FALSE(std::string(k.name).empty());
        EXPECT_TRUE((k.numbered ? prefixes : plain).insert(k.name).second) << k.name << " is in the table twice";
    }
    const auto member = [](const std::string& name, const std::string& prefix) {
        return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
               isDecimal(name.substr(prefix.size()));
    };
    for (const std::string& prefix : prefixes) {
        for (const std::string& name : plain) EXPECT_FALSE(member(name, prefix)) << name << " is a key of " << prefix;
        for (const std::string& other : prefixes)
            EXPECT_FALSE(member(other, prefix)) << "the families " << prefix << " and " << other << " overlap";
    }
}


// The keys of the saved format, with the type a save holds them as. A key
// missing here, or stored as another type, would leave players' saves unread.
TEST(StoredKeys, HoldsEveryKeyOfTheSavedFormatUnderItsType) {
    using T = KeyInfo::Type;
    struct Expected {
        const char* name;
        T type;
        bool numbered;
    };
    const Expected expected[] = {
        {"mode_is", T::Int, false},
        {"ZombieMode", T::Int, false},
        {"TitanMode", T::Int, false},
        {"NewOpenWorld", T::Int, false},
        {"map_is", T::Int, false},
        {"CurrentLevel", T::Int, false},
        {"selected_multi_level_is", T::Int, false},
        {"selected_truck_level_is", T::Int, false},
        {"selected_point_level_is", T::Int, false},
        {"currentPlayer", T::Int, false},
        {"player_1_selected_skin_is", T::Int, false},
        {"player_2_selected_skin_is", T::Int, false},
        {"player_3_selected_skin_is", T::Int, false},
        {"MyRobotTex", T::Int, false},
        {"MyCarTex", T::Int, false},
        {"currentRobotGun", T::Int, false},
        {"CarCurrentGun", T::Int, false},
        {"CurrentGun", T::Int, false},
        {"UnlockedLevels", T::Int, false},
        {"UnlockedLevels_Zombie", T::Int, false},
        {"UnlockedLevels_Titan", T::Int, false},
        {"UnlockedLevels_truck", T::Int, false},
        {"UnlockedLevels_point", T::Int, false},
        {"UnlockedLevels_multi_levels", T::Int, false},
        {"firstime_cutscene", T::Int, false},
        {"player_coins", T::Float, false},
        {"robotStatus", T::Int, true},
        {"robotGun", T::Int, true},
        {"CarGun", T::Int, true},
        {"RobotVidLock", T::Int, true},
        {"Firsttime", T::Int, false},
        {"first_time", T::Int, false},
        {"PlayerName", T::Text, false},
        {"profile_pic", T::Int, false},
        {"is_mode_unlock_claimed", T::Int, false},
        {"is_skin_claimed", T::Int, false},
        {"LastClaimed", T::Text, false},
        {"LastClaimedSkin", T::Text, false},
        {"TheFirstAdSkip", T::Int, false},
        {"IsFirstTime", T::Int, false},
        {"Senstivity", T::Float, false},
        {"BikeRide", T::Int, false},
        {"CarRide", T::Int, true},
        {"CurrentVehicleNo", T::Int, false},
        {"PlayerVehicleNo", T::Int, true},
        {"DerbyCar", T::Int, true},
        {"DerbyMissionNo", T::Int, false},
        {"GotRewarded", T::Int, false},
        {"YourTeam", T::Int, false},
        {"EnemyTeam", T::Int, false},
        {"SoundVolume", T::Float, false},
        {"MusicVolume", T::Float, false},
        // The cut scenes seen, by level index ("CareerMode0".."CareerMode4", "TitanMode0".."TitanMode7").
        {"CareerMode", T::Int, true},
        {"TitanMode", T::Int, true},
        // The game's own settings and timers beside them.
        {"gift_coins_day", T::Text, false},
        {"developer_page_link", T::Text, false},
        {"store_page_link", T::Text, false},
        {"ads_consent", T::Int, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        // "TitanMode" is both a flag and the prefix of the titan cut scenes.
        const KeyInfo* line = nullptr;
        for (const KeyInfo& k : progress::storedKeys())
            if (std::string(e.name) == k.name && k.numbered == e.numbered) line = &k;
        ASSERT_NE(line, nullptr) << "not in the table";
        EXPECT_EQ(line->type, e.type);
    }
    EXPECT_EQ(progress::storedKeys().size(), std::size(expected)) << "a key of the table is missing from this list";
}

// The ad service keeps its answer under a key of its own; the table must
// name the same text, or the two could be given one key by mistake.
TEST(StoredKeys, TheAdServiceConsentIsTheTablesKey) {
    ASSERT_NE(lineOf("ads_consent"), nullptr);
    EXPECT_STREQ(progress::keys::ads_consent.name(), kits::AdService::kConsentKey);
}

// Every constant writes its own text with its own type, and reads back what
// it wrote; so the constants and the listing are one table.
TEST_F(StoredKeysTest, EachConstantStoresItsTypeUnderItsText) {
    int n = 0;
    const auto check = [&](const auto& key, const PrefValue& written) {
        SCOPED_TRACE(key.name());
        const KeyInfo* line = lineOf(key.name());
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(key.present());
        using K = std::decay_t<decltype(key)>;
        if constexpr (std::is_same_v<K, progress::Key<int>>) key.set(std::get<int>(written));
        else if constexpr (std::is_same_v<K, progress::Key<float>>) key.set(std::get<float>(written));
        else key.set(std::get<std::string>(written));
        EXPECT_TRUE(key.present());
        const std::optional<PrefValue> stored = m_store.get(key.name());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, written);
        EXPECT_EQ(PrefValue(key.get()), written);
        ++n;
    };
    const auto valueFor = [&](const auto& key) -> PrefValue {
        using K = std::decay_t<decltype(key)>;
        if constexpr (std::is_same_v<K, progress::Key<int>>) return 40 + n;
        else if constexpr (std::is_same_v<K, progress::Key<float>>) return 2.5f + static_cast<float>(n);
        else return std::string("text ") + std::to_string(n);
    };
#define CHECK_KEY(type, id, text, def) check(progress::keys::id, valueFor(progress::keys::id));
    MECHDRIVE_STORED_KEYS(CHECK_KEY)
#undef CHECK_KEY
    EXPECT_EQ(m_store.keys().size(), static_cast<size_t>(n));
}

// An empty store reads every key as the table's default: career, level 0,
// no coins, and the sensitivity and volumes at full.
TEST_F(StoredKeysTest, AnEmptyStoreReadsTheDefaults) {
    EXPECT_EQ(progress::keys::mode_is.get(), progress::kCareer);
    EXPECT_EQ(progress::keys::CurrentLevel.get(), 0);
    EXPECT_EQ(progress::keys::player_coins.get(), 0.0f);
    EXPECT_EQ(progress::keys::PlayerName.get(), "");
    for (const progress::Key<float>* full :
         {&progress::keys::Senstivity, &progress::keys::SoundVolume, &progress::keys::MusicVolume}) {
        EXPECT_EQ(full->get(), 1.0f) << full->name();
    }
    EXPECT_EQ(progress::keys::robotStatus.get(13), 0);
    EXPECT_TRUE(m_store.keys().empty()) << "reading wrote a key";
}

// A family's key is its prefix and the number, no separator, no leading zeros.
TEST_F(StoredKeysTest, FamiliesWriteThePrefixAndTheNumber) {
    struct Case {
        const progress::NumberedKey<int>& family;
        int n;
        const char* key;
    };
    const Case cases[] = {{progress::keys::robotStatus, 13, "robotStatus13"},
                          {progress::keys::robotGun, 5, "robotGun5"},
                          {progress::keys::CarGun, 0, "CarGun0"},
                          {progress::keys::RobotVidLock, 2, "RobotVidLock2"},
                          {progress::keys::TitanModeCutScene, 7, "TitanMode7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.family.name(c.n), c.key);
        EXPECT_FALSE(c.family.present(c.n));
        c.family.set(c.n, 2);
        EXPECT_EQ(Prefs::getInt(c.key, -1), 2);
        EXPECT_EQ(c.family.get(c.n), 2);
        // Owned or seen means exactly 1.
        EXPECT_FALSE(c.family.on(c.n));
        c.family.set(c.n, 1);
        EXPECT_TRUE(c.family.on(c.n));
    }
    // The flag beside the titan cut scenes is a key of its own.
    EXPECT_FALSE(progress::keys::TitanMode.present());
}

// A level index written by hand as a float is still the same key: reading it
// as another type reaches the same value.
TEST_F(StoredKeysTest, AKeyReadAsAnotherTypeReadsTheSameEntry) {
    Prefs::setFloat("CurrentLevel", 3.4f);
    EXPECT_EQ(progress::keys::CurrentLevel.getOr(-7), -7);
    EXPECT_FLOAT_EQ(progress::keys::CurrentLevel.as<float>(0.0f).get(), 3.4f);
    EXPECT_TRUE(progress::keys::CurrentLevel.present());
}

// A won level moves on the level key of its mode; multiplayer tracks are no
// progression, and a mode the game lacks has no key at all.
TEST(GameModes, AWonLevelMovesOnItsModesLevelKeyExceptInMultiplayer) {
    struct Case {
        int mode;
        const char* key;  // null: none
    };
    const Case cases[] = {{progress::kCareer, "CurrentLevel"},
                          {progress::kMultiplayer, nullptr},
                          {progress::kTruck, "selected_truck_level_is"},
                          {progress::kPoint, "selected_point_level_is"},
                          {7, nullptr},
                          {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const progress::Key<int>* key = progress::wonLevelKeyOf(c.mode);
        if (!c.key) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        ASSERT_NE(key, nullptr);
        EXPECT_STREQ(key->name(), c.key);
        EXPECT_EQ(key, progress::levelKeyOf(c.mode));
    }
}
