/*
 * Holds the helpers shared by the shop panels and the catalog of items, prices, stats and texts.
 * The helpers accept empty references, so a panel with an unassigned label or button still runs.
 * The catalog starts from built-in defaults, and loadShopCatalog lays frontend_shop.json over them
 * value by value: a bad or missing value is logged and the default stays, so callers get a filled
 * catalog even without the file. The length of each default list fixes how many entries the file
 * can change.
 */
#include "frontend/car_selection_shop.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets.h"
#include "platform/audio/audio.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace frontend {

void click(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->play();
}

void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}

void setText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

// Rounds down, so a balance of 1999.9 reads 1999 and never looks enough for a price of 2000.
std::string coinText(float coins) { return std::to_string(static_cast<long long>(std::floor(coins))); }

int safeIndex(int index, std::size_t count, std::string_view what) {
    if (index >= 0 && static_cast<std::size_t>(index) < count) return index;
    // Returns before the message below, where count - 1 would wrap around. The 0 returned here is
    // not a valid index, so callers still have to cope with an empty list.
    if (count == 0) return 0;
    Log::warning(std::string(what) + " " + std::to_string(index) + " is outside 0.." + std::to_string(count - 1) +
                 "; showing the first");
    return 0;
}

void StatBars::animate(Behaviour& owner, const Ref<Image>& bar, float amount) {
    // Stops an earlier fill of the same bar, since two sequences would both raise it, and drops
    // entries whose image is gone. A finished fill stays listed until one of these applies.
    for (auto it = m_running.begin(); it != m_running.end();) {
        if (it->first.get() == bar.get() || !it->first) {
            owner.stopSequence(it->second);
            it = m_running.erase(it);
        } else {
            ++it;
        }
    }
    if (!bar) return;
    m_running.emplace_back(bar, owner.startSequence(fill(bar, amount)));
}

// The bar is taken by value because the coroutine outlives the call that started it. It reads
// m_step and m_interval from this object, which therefore must outlive the fill. With a step of
// 0.01, an amount of 0.55 takes about 55 steps.
Sequence StatBars::fill(Ref<Image> bar, float amount) {
    const float target = std::clamp(amount, 0.0f, 1.0f);
    if (Image* i = bar.get()) i->fillAmount = 0.0f;
    while (true) {
        Image* i = bar.get();
        if (!i || i->fillAmount >= target) break;
        co_await waitGame(m_interval);
        // The image may have been destroyed during the wait, so the pointer from before it cannot
        // be reused.
        i = bar.get();
        if (!i) break;
        i->fillAmount = std::min(i->fillAmount + m_step, target);
    }
}

// A balance equal to the price is enough and leaves 0. On false the balance is unchanged. Callers
// open a PrefsTransaction to save the coins together with the item.
bool spendCoins(float price) {
    const float coins = PlayerPrefsManager::GetPlayerCoins();
    // Every comparison with NaN is false: a balance or price that is not a
    // number must not buy anything.
    if (!std::isfinite(coins) || !std::isfinite(price) || coins < price) return false;
    PlayerPrefsManager::SetPlayerCoins(coins - price);
    return true;
}

}  // namespace frontend

// ---- the catalog ---------------------------------------------------------------------------------------------

namespace frontend {

namespace {

using nlohmann::json;

void bad(const std::string& file, const std::string& entry, const std::string& why) {
    Log::error("shop data " + file + ": " + entry + " " + why + "; the built-in value stays");
}

// Writes out only on success, which is how the default survives a bad value. Both bounds are
// allowed, and the test is phrased so that NaN would fail it too.
bool readNumber(const json& j, const std::string& file, const std::string& entry, float lo, float hi, float& out) {
    if (!j.is_number()) {
        bad(file, entry, "is not a number");
        return false;
    }
    const double v = j.get<double>();
    if (!(v >= lo && v <= hi)) {
        bad(file, entry, "is outside " + std::to_string(static_cast<int>(lo)) + ".." + std::to_string(static_cast<int>(hi)));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// A float holds whole numbers exactly up to 16777216, so prices up to this limit lose no coins to
// rounding.
constexpr float kMaxPrice = 1.0e7f;

// Reads a list of items over the built-in ones, entry by entry; an entry past
// the built-in list has no place on the panel and is left out.
void readItems(const json& root, const char* key, const std::vector<const char*>& statNames, const std::string& file,
               std::vector<ShopItem>& items) {
    auto it = root.find(key);
    if (it == root.end()) {
        bad(file, std::string("\"") + key + "\"", "is missing");
        return;
    }
    if (!it->is_array()) {
        bad(file, std::string("\"") + key + "\"", "is not a list");
        return;
    }
    // A different length is only reported; the entries both lists have are still read. With 7
    // built-in robots, a file of 5 leaves the last two as they were, and an eighth entry is
    // ignored.
    if (it->size() != items.size()) {
        bad(file, std::string("\"") + key + "\"",
            "holds " + std::to_string(it->size()) + " entries, not " + std::to_string(items.size()));
    }
    for (size_t i = 0; i < it->size() && i < items.size(); ++i) {
        const json& e = (*it)[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            bad(file, where, "is not an object");
            continue;
        }
        ShopItem& item = items[i];
        // A missing name is accepted silently, while a missing price or stat is reported.
        if (auto n = e.find("name"); n != e.end()) {
            if (n->is_string() && !n->get<std::string>().empty()) item.name = n->get<std::string>();
            else bad(file, where + ".name", "is not a text");
        }
        if (auto p = e.find("price"); p != e.end()) readNumber(*p, file, where + ".price", 0.0f, kMaxPrice, item.price);
        else bad(file, where + ".price", "is missing");
        // Names are matched to stats by position, so statNames must follow the order used in
        // defaults(). Robots pass no names, as their stats come from readProfiles.
        for (size_t s = 0; s < statNames.size() && s < item.stats.size(); ++s) {
            auto v = e.find(statNames[s]);
            if (v == e.end()) bad(file, where + "." + statNames[s], "is missing");
            else readNumber(*v, file, where + "." + statNames[s], 0.0f, 1.0f, item.stats[s]);
        }
    }
}

void readProfiles(const json& root, const std::string& file, ShopCatalog& c) {
    auto it = root.find("robotStats");
    if (it == root.end() || !it->is_object()) {
        bad(file, "\"robotStats\"", "is not an object of stat lists");
        return;
    }
    // Points into the catalog, so readNumber overwrites the defaults in place and one bad list
    // does not affect the other three.
    const std::pair<const char*, std::vector<float>*> lists[] = {
        {"power", &c.power}, {"weight", &c.weight}, {"grip", &c.grip}, {"shiftTime", &c.shiftTime}};
    for (const auto& [name, out] : lists) {
        const std::string where = std::string("robotStats.") + name;
        auto l = it->find(name);
        if (l == it->end() || !l->is_array()) {
            bad(file, where, "is not a list");
            continue;
        }
        for (size_t i = 0; i < l->size() && i < out->size(); ++i) {
            readNumber((*l)[i], file, where + "[" + std::to_string(i) + "]", 0.0f, 1.0f, (*out)[i]);
        }
        if (l->size() != out->size()) bad(file, where, "does not hold " + std::to_string(out->size()) + " profiles");
    }
}

}  // namespace

std::string ShopCatalog::text(std::string_view key) const {
    for (const auto& [k, v] : texts) {
        if (k == key) return v;
    }
    // An unknown key comes back as its own text, so a missing label shows up on screen instead of
    // staying blank.
    return std::string(key);
}

ShopCatalog ShopCatalog::defaults() {
    ShopCatalog c;
    const char* robotNames[] = {"Striker", "Striker Mk II", "Vanguard", "Vanguard Jet",
                                "Titan", "Titan Blaze", "Specter"};
    const float robotPrices[] = {0, 2000, 3500, 5000, 7000, 9000, 12000};
    for (size_t i = 0; i < std::size(robotNames); ++i) c.robots.push_back({robotNames[i], robotPrices[i], {}});
    // Three profiles per list, matching the 0..2 that CarSelection::statProfile returns: robot 4
    // uses profile 2, so its power is 0.95.
    c.power = {0.55f, 0.75f, 0.95f};
    c.weight = {0.45f, 0.65f, 0.9f};
    c.grip = {0.7f, 0.6f, 0.8f};
    c.shiftTime = {0.6f, 0.8f, 0.5f};
    // Stats stand in the order damage, range, recoil; the car guns below have only the first two.
    // parseShopCatalog passes its names in this order.
    c.robotGuns = {{"Pulse Rifle", 0, {0.35f, 0.45f, 0.3f}},   {"Twin Blaster", 1500, {0.5f, 0.5f, 0.45f}},
                   {"Rail Carbine", 3000, {0.6f, 0.8f, 0.5f}},  {"Scatter Cannon", 4500, {0.8f, 0.3f, 0.75f}},
                   {"Plasma Lance", 6500, {0.85f, 0.7f, 0.55f}}, {"Storm Minigun", 9000, {0.95f, 0.6f, 0.9f}}};
    c.carGuns = {{"Hood Gun", 0, {0.4f, 0.5f}}, {"Rocket Pod", 2500, {0.7f, 0.75f}}, {"Twin Lasers", 5000, {0.9f, 0.85f}}};
    c.texts = {{"robotTitle", "CHOOSE YOUR ROBOT"}, {"robotGunTitle", "ROBOT GUNS"}, {"carGunTitle", "CAR GUNS"},
               {"buy", "BUY"},       {"select", "SELECT"},      {"back", "BACK"},
               {"watch", "WATCH"},   {"notEnough", "NOT ENOUGH COINS"},
               {"notEnoughHint", "Win levels or watch a video to earn more."},
               {"ok", "OK"},         {"loading", "LOADING"},    {"power", "POWER"},
               {"weight", "WEIGHT"}, {"grip", "GRIP"},          {"shiftTime", "SHIFT TIME"},
               {"damage", "DAMAGE"}, {"range", "RANGE"},        {"recoil", "RECOIL"},
               {"owned", "OWNED"},   {"startLevel", "QUICK START"},
               {"titleCareer", "CAREER"}, {"titleZombie", "ZOMBIE CAREER"}, {"titleTitan", "TITAN CAREER"},
               {"titleOpenWorld", "OPEN WORLD"}, {"titleMultiplayer", "MULTIPLAYER"}, {"titleTruck", "TRUCK LEVELS"},
               {"titlePoint", "POINT LEVELS"}, {"titleLevels", "LEVELS"}, {"levelHint", "Pick a level to play"},
               {"trackHint", "Pick a track to race"}, {"page", "PAGE"}, {"loadingHint", "Get ready for battle"},
               {"watchCoins", "+300 COINS"}, {"watchUnlock", "WATCH TO UNLOCK"}, {"carGunsLink", "CAR GUNS >"}};
    return c;
}

ShopCatalog parseShopCatalog(const std::string& text, const std::string& file) {
    ShopCatalog c = ShopCatalog::defaults();
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // With unreadable JSON nothing has been applied yet, so the result is the plain defaults.
        bad(file, "the file", std::string("is not valid JSON (") + e.what() + ")");
        return c;
    }
    if (!root.is_object()) {
        bad(file, "the top level", "is not an object");
        return c;
    }
    readItems(root, "robots", {}, file, c.robots);
    readProfiles(root, file, c);
    readItems(root, "robotGuns", {"damage", "range", "recoil"}, file, c.robotGuns);
    readItems(root, "carGuns", {"damage", "range"}, file, c.carGuns);
    if (auto t = root.find("texts"); t != root.end()) {
        if (!t->is_object()) {
            bad(file, "\"texts\"", "is not an object");
        } else {
            for (const auto& [key, value] : t->items()) {
                if (!value.is_string() || value.get<std::string>().empty()) {
                    bad(file, "texts." + key, "is not a text");
                    continue;
                }
                bool known = false;
                for (auto& [k, v] : c.texts) {
                    if (k == key) {
                        v = value.get<std::string>();
                        known = true;
                    }
                }
                // A new key is added so that text() can find it. This waits until the loop over
                // c.texts has ended, because growing the vector inside it would invalidate the
                // loop's iterators.
                if (!known) c.texts.emplace_back(key, value.get<std::string>());
            }
        }
    }
    return c;
}

ShopCatalog loadShopCatalog() {
    const std::filesystem::path file = assetPath("frontend_shop.json");
    std::ifstream in(file);
    // An empty path or a file that does not open is logged and leads to the defaults, so the shop
    // still has items to show.
    if (file.empty() || !in) {
        bad("frontend_shop.json", "the file", "cannot be read");
        return ShopCatalog::defaults();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseShopCatalog(text.str(), "frontend_shop.json");
}

}  // namespace frontend
