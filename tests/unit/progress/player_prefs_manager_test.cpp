/*
 * Pins the saved keys and value types behind PlayerPrefsManager's static getters and setters. Each
 * fixture test binds the global Prefs to a store of its own, so what the manager writes can be
 * read straight from the store, and what is planted in the store can be read through the manager.
 * Two tables of function pointers let one test body run over the single-valued settings or the
 * numbered ownership flags. The last test needs no store, since it reads the key names through the
 * class registry.
 */
#include "progress/player_prefs_manager.h"

#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/prefs_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::Prefs;
using platform::PrefsStore;
using platform::PrefValue;

namespace {

class PlayerPrefsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::bind(&m_store); }
    // Prefs was given a pointer to m_store, so it is unbound before the fixture and its store are
    // destroyed.
    void TearDown() override { Prefs::bind(nullptr); }

    PrefsStore m_store;
};

// The three numbered ownership flags behave alike; each under its own prefix.
struct Flag {
    const char* name;
    const char* prefix;
    bool (*get)(int);
    // True stores the int 1; false leaves the store as it was, so there is no way back to "not
    // owned" through this call.
    void (*set)(int, bool);
};

// The numbered-key test picks its flags by index, so a change of order here has to be made there
// too.
const Flag kFlags[] = {
    {"robot", "robotStatus", PlayerPrefsManager::GetRobotStatus, PlayerPrefsManager::SetRobotStatus},
    {"robot gun", "robotGun", PlayerPrefsManager::GetRobotGunStatus, PlayerPrefsManager::SetRobotGunStatus},
    {"car gun", "CarGun", PlayerPrefsManager::GetCarGunStatus, PlayerPrefsManager::SetCarGunStatus},
};

// The single-valued int settings and the keys they have always been saved under.
struct Setting {
    // Written out as a literal and not taken from the manager's constant, so that changing the
    // constant fails the test instead of silently moving the saved value.
    const char* key;
    const char* constant;
    int (*get)();
    void (*set)(int);
};

const Setting kSettings[] = {
    {"CurrentLevel", PlayerPrefsManager::activeLevel, PlayerPrefsManager::GetCurrentLevel,
     PlayerPrefsManager::SetCurrentLevel},
    {"currentPlayer", PlayerPrefsManager::activePlayer, PlayerPrefsManager::GetCurrentPlayer,
     PlayerPrefsManager::SetCurrentPlayer},
    {"currentRobotGun", PlayerPrefsManager::currentRobotGun, PlayerPrefsManager::GetRobotGun,
     PlayerPrefsManager::SetRobotGun},
    {"CarCurrentGun", PlayerPrefsManager::currentGun, PlayerPrefsManager::GetCarCurrentGun,
     PlayerPrefsManager::SetCarCurrentGun},
};

}  // namespace

TEST_F(PlayerPrefsManagerTest, SettingsUseTheirSavedKeyNames) {
    // The settings get 3, 4, 5 and 6 in table order, so a getter wired to another setting's key
    // would return a different number.
    int value = 3;
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.key);
        EXPECT_STREQ(s.constant, s.key);
        s.set(value);
        // PrefValue carries the type along with the number, so a 3 stored as a float would not
        // match.
        EXPECT_EQ(m_store.get(s.key), std::optional<PrefValue>(value));
        EXPECT_EQ(s.get(), value);
        ++value;
    }
    // One key for each setting shows that none shares a key or writes an extra one. The check has
    // to come before the coins below, which add a key of their own.
    EXPECT_EQ(m_store.keys().size(), std::size(kSettings));

    EXPECT_STREQ(PlayerPrefsManager::playerCoins, "player_coins");
    // 7.25 has an exact binary form, so plain equality is enough here.
    PlayerPrefsManager::SetPlayerCoins(7.25f);
    EXPECT_EQ(m_store.get("player_coins"), std::optional<PrefValue>(7.25f));
    EXPECT_EQ(PlayerPrefsManager::GetPlayerCoins(), 7.25f);
}

TEST_F(PlayerPrefsManagerTest, NumberedKeysAreThePrefixAndTheNumber) {
    struct Case {
        const Flag& flag;
        int number;
        const char* key;
    };
    const Case cases[] = {
        {kFlags[0], 13, "robotStatus13"}, {kFlags[0], 0, "robotStatus0"},
        {kFlags[1], 5, "robotGun5"},      {kFlags[1], 10, "robotGun10"},
        {kFlags[2], 2, "CarGun2"},
    };
    EXPECT_STREQ(PlayerPrefsManager::RobotCurrentStatus, kFlags[0].prefix);
    EXPECT_STREQ(PlayerPrefsManager::RobotGunCurrentStatus, kFlags[1].prefix);
    EXPECT_STREQ(PlayerPrefsManager::carGunCurrentStatus, kFlags[2].prefix);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The store has to be empty for the comparison of the whole key list below, which also
        // catches a setter that writes a second key.
        m_store.deleteAll();
        EXPECT_EQ(PlayerPrefsManager::numberedKey(c.flag.prefix, c.number), c.key);
        c.flag.set(c.number, true);
        EXPECT_EQ(m_store.keys(), std::vector<std::string>{c.key});
        EXPECT_EQ(m_store.get(c.key), std::optional<PrefValue>(1));
        EXPECT_TRUE(c.flag.get(c.number));
    }
}

TEST_F(PlayerPrefsManagerTest, OwnedOnlyWhenTheStoredValueIsOne) {
    struct Case {
        const char* label;
        // nullopt means that no entry is written at all, as for an item the player never touched.
        std::optional<PrefValue> stored;
        bool owned;
    };
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"int 0", PrefValue(0), false},
        {"int 1", PrefValue(1), true},
        {"int 2", PrefValue(2), false},
        {"int -1", PrefValue(-1), false},
        // The number 1 in another form is still 1; a fraction is not.
        {"float 1", PrefValue(1.0f), true},
        {"string 1", PrefValue(std::string("1")), true},
        {"float 1.5", PrefValue(1.5f), false},
        {"string yes", PrefValue(std::string("yes")), false},
    };
    for (const Flag& f : kFlags) {
        for (const Case& c : cases) {
            m_store.deleteAll();
            const std::string key = PlayerPrefsManager::numberedKey(f.prefix, 5);
            if (c.stored) {
                // The store has one setter for each type, so the variant is unpacked to keep the
                // entry's form: "float 1" has to go in as a float, not as an int.
                if (const int* i = std::get_if<int>(&*c.stored)) m_store.setInt(key, *i);
                else if (const float* x = std::get_if<float>(&*c.stored)) m_store.setFloat(key, *x);
                else m_store.setString(key, std::get<std::string>(*c.stored));
            }
            EXPECT_EQ(f.get(5), c.owned) << f.name << ", " << c.label;
            // Asking must not change the entry: an absent key stays absent, and the string "1" is
            // not rewritten as a number.
            EXPECT_EQ(m_store.get(key), c.stored) << f.name << ", " << c.label;
        }
    }
}

TEST_F(PlayerPrefsManagerTest, SettingFalseNeverTakesOwnershipAway) {
    const std::optional<int> before[] = {std::nullopt, 0, 1};
    for (const Flag& f : kFlags) {
        for (const auto& prior : before) {
            SCOPED_TRACE(std::string(f.name) + " prior " + (prior ? std::to_string(*prior) : "absent"));
            m_store.deleteAll();
            const std::string key = PlayerPrefsManager::numberedKey(f.prefix, 3);
            if (prior) m_store.setInt(key, *prior);
            // This call must do nothing in all three states: with no entry it must not write a 0,
            // and an existing 1 must survive.
            f.set(3, false);
            EXPECT_EQ(m_store.hasKey(key), prior.has_value());
            if (prior) {
                // The default -1 matches none of the prior values, so a lost entry can't pass for
                // a stored 0.
                EXPECT_EQ(m_store.getInt(key, -1), *prior);
            }
            EXPECT_EQ(m_store.keys().size(), prior ? 1u : 0u);
        }
    }
}

TEST(PlayerPrefsManagerRegistry, ScriptsReadTheKeyNamesAndCannotChangeThem) {
    const platform::ClassInfo* cls = platform::Registry::global().find("PlayerPrefsManager");
    ASSERT_NE(cls, nullptr);
    const struct {
        const char* field;
        const char* key;
    } cases[] = {{"activeLevel", "CurrentLevel"},        {"activePlayer", "currentPlayer"},
                 {"playerCoins", "player_coins"},        {"currentGun", "CarCurrentGun"},
                 {"currentRobotGun", "currentRobotGun"}, {"carGunCurrentStatus", "CarGun"},
                 {"RobotGunCurrentStatus", "robotGun"},  {"RobotCurrentStatus", "robotStatus"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const platform::FieldInfo* f = cls->field(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isStatic);
        std::string read;
        // A static field belongs to no object, hence the null instance.
        ASSERT_TRUE(f->get(nullptr, 0).toString(read));
        EXPECT_EQ(read, c.key);
        EXPECT_FALSE(f->set(nullptr, 0, platform::Value(std::string("other"))));
        // Read again because a refused set, by its return value alone, doesn't show that the text
        // stayed the same.
        ASSERT_TRUE(f->get(nullptr, 0).toString(read));
        EXPECT_EQ(read, c.key);
    }
}
