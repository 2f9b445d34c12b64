/*
 * Checks how the shop's JSON becomes a ShopCatalog: a complete file is taken over, a bad entry
 * falls back to its built-in value with one log line, and text that is no catalog gives the
 * built-in shop. The tests pass text to parseShopCatalog and compare both the returned catalog and
 * the recent log lines. The log is static state shared by the whole process, so the fixture clears
 * it for each test and the loops clear it again before each parse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/shop_common.h"
#include "platform/log.h"

using frontend::parseShopCatalog;
using frontend::ShopCatalog;

namespace {

class ShopDataTest : public ::testing::Test {
protected:
    ShopDataTest() {
        platform::Log::setEcho(false);
        platform::Log::clearRecent();
    }
    // The echo setting outlives the fixture, so it has to be switched back on here or later tests
    // would run without it.
    ~ShopDataTest() override { platform::Log::setEcho(true); }
    static int errorLines() {
        int n = 0;
        // rfind with a start of 0 can match only at index 0, which makes this a prefix test.
        for (const auto& line : platform::Log::recent()) n += line.rfind("[error] shop.json: ", 0) == 0 ? 1 : 0;
        return n;
    }
};

// The bad-entry test finds pieces of this text and replaces the first match, so a new entry must
// not repeat such a piece earlier on. For example, "price": 5 with its comma passes over robot F's
// 50 and lands on the second robot gun.
const char* kGood = R"({
  "robots": [{"name": "A", "price": 0}, {"name": "B", "price": 10}, {"name": "C", "price": 20},
             {"name": "D", "price": 30}, {"name": "E", "price": 40}, {"name": "F", "price": 50},
             {"name": "G", "price": 60}],
  "robotStats": {"power": [0.1, 0.2, 0.3], "weight": [0.4, 0.5, 0.6], "grip": [0.7, 0.8, 0.9], "shiftTime": [1, 0, 0.5]},
  "robotGuns": [{"price": 0, "damage": 0.1, "range": 0.2, "recoil": 0.3}, {"price": 5, "damage": 0.1, "range": 0.2, "recoil": 0.3},
                {"price": 6, "damage": 0.1, "range": 0.2, "recoil": 0.3}, {"price": 7, "damage": 0.1, "range": 0.2, "recoil": 0.3},
                {"price": 8, "damage": 0.1, "range": 0.2, "recoil": 0.3}, {"price": 9, "damage": 0.1, "range": 0.2, "recoil": 0.9}],
  "carGuns": [{"price": 0, "damage": 0.5, "range": 0.5}, {"price": 1, "damage": 0.5, "range": 0.5}, {"price": 2, "damage": 0.5, "range": 0.75}],
  "texts": {"buy": "KAUFEN", "extra": "MORE"}
})";

TEST_F(ShopDataTest, AGoodFileIsTakenWhole) {
    const ShopCatalog c = parseShopCatalog(kGood, "shop.json");
    EXPECT_EQ(errorLines(), 0);
    EXPECT_EQ(c.robots[6].name, "G");
    EXPECT_FLOAT_EQ(c.robots[6].price, 60.0f);
    EXPECT_FLOAT_EQ(c.shiftTime[0], 1.0f);
    // In stats, index 2 is the recoil and index 1 the range, so the car gun below is checked on
    // its 0.75.
    EXPECT_FLOAT_EQ(c.robotGuns[5].stats[2], 0.9f);
    EXPECT_FLOAT_EQ(c.carGuns[2].stats[1], 0.75f);
    EXPECT_EQ(c.text("buy"), "KAUFEN");
    EXPECT_EQ(c.text("extra"), "MORE");
    // A key without a text comes back as itself.
    EXPECT_EQ(c.text("nothing here"), "nothing here");
}

TEST_F(ShopDataTest, ABadEntryIsNamedOnceAndKeepsItsBuiltInValue) {
    const ShopCatalog builtIn = ShopCatalog::defaults();
    struct Case {
        std::string from, to;  // a piece of the good file and what replaces it
        std::string entry;     // what the log line names
        std::function<bool(const ShopCatalog&)> kept;
    };
    // 4294967306 is 2^32 + 10: cut to 32 bits it would pass as a price of 10, so the range has to
    // be checked on the wide number. Likewise 1e308 fits a double but not a float.
    const Case cases[] = {
        {R"("price": 10})", R"("price": -5})", "robots[1].price",
         [&](const ShopCatalog& c) { return c.robots[1].price == builtIn.robots[1].price; }},
        {R"("price": 10})", R"("price": 4294967306})", "robots[1].price: 4294967306 is outside 0..1e+07; keeping 2000",
         [&](const ShopCatalog& c) { return c.robots[1].price == builtIn.robots[1].price; }},
        {R"("price": 5,)", R"("price": 1e308,)", "robotGuns[1].price: 1e+308 is outside 0..1e+07; keeping 1500",
         [&](const ShopCatalog& c) { return c.robotGuns[1].price == builtIn.robotGuns[1].price; }},
        {R"("price": 20})", R"("price": "cheap"})", "robots[2].price",
         [&](const ShopCatalog& c) { return c.robots[2].price == builtIn.robots[2].price; }},
        {R"("recoil": 0.9)", R"("recoil": 1.5)", "robotGuns[5].recoil",
         [&](const ShopCatalog& c) { return c.robotGuns[5].stats[2] == builtIn.robotGuns[5].stats[2]; }},
        {R"("range": 0.75)", R"("range": null)", "carGuns[2].range",
         [&](const ShopCatalog& c) { return c.carGuns[2].stats[1] == builtIn.carGuns[2].stats[1]; }},
        {R"("grip": [0.7, 0.8, 0.9])", R"("grip": [0.7, true, 0.9])", "robotStats.grip[1]",
         [&](const ShopCatalog& c) { return c.grip[1] == builtIn.grip[1] && c.grip[2] == 0.9f; }},
        {R"("buy": "KAUFEN")", R"("buy": 3)", "texts.buy",
         [&](const ShopCatalog& c) { return c.text("buy") == builtIn.text("buy"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string text = kGood;
        const size_t at = text.find(c.from);
        // Without this stop, replace would throw on npos once the good file no longer holds the
        // piece.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        platform::Log::clearRecent();
        const ShopCatalog read = parseShopCatalog(text, "shop.json");
        EXPECT_EQ(errorLines(), 1);
        EXPECT_TRUE(platform::Log::contains("shop.json: " + c.entry));
        EXPECT_TRUE(c.kept(read));
        EXPECT_FLOAT_EQ(read.robots[6].price, 60.0f) << "the rest of the file still counts";
    }
}

TEST_F(ShopDataTest, AFileThatIsNoCatalogGivesTheBuiltInShop) {
    for (const char* text : {"", "{ not json", "[1, 2]", R"({"robots": 4})"}) {
        SCOPED_TRACE(text);
        platform::Log::clearRecent();
        const ShopCatalog c = parseShopCatalog(text, "shop.json");
        EXPECT_GE(errorLines(), 1);
        EXPECT_EQ(c.robots.size(), ShopCatalog::defaults().robots.size());
        // Robot 1 has a built-in price of 2000, as the log text above shows, so a catalog left at
        // zeros would fail here.
        EXPECT_FLOAT_EQ(c.robots[1].price, ShopCatalog::defaults().robots[1].price);
    }
}

TEST_F(ShopDataTest, TheGamesOwnFileIsValid) {
    const ShopCatalog c = frontend::loadShopCatalog();
    // errorLines() would miss this file, as its prefix is fixed to shop.json; searching for the
    // file name catches a line of any level.
    for (const auto& line : platform::Log::recent()) EXPECT_EQ(line.find("frontend_shop.json"), std::string::npos) << line;
    EXPECT_FLOAT_EQ(c.robots[0].price, 0.0f) << "the first robot is free";
    EXPECT_FLOAT_EQ(c.robotGuns[0].price, 0.0f);
    EXPECT_FLOAT_EQ(c.carGuns[0].price, 0.0f);
}

}  // namespace
