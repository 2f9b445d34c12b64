/*
 * Gives the shop panels their shared pieces: label and sound helpers that do nothing on an empty
 * reference, stat bars that fill over time, a coin payment, and the catalog of items and texts.
 * The catalog begins as the built-in defaults, and the data file is laid over them value by value,
 * so an unusable file or a bad entry still leaves something to show. loadShopCatalog keeps the
 * merged result for the rest of the run.
 */
#include "frontend/shop_common.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/assets.h"
#include "platform/data_file.h"
#include "platform/audio/audio.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace frontend {

void click(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->play();
}

void setText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

// Rounding down keeps the label from promising a coin the player does not have: 1999.9 shows as
// 1999, in line with spendCoins refusing a price of 2000.
std::string coinText(float coins) { return std::to_string(static_cast<long long>(std::floor(coins))); }

// With six entries, index 9 logs that it is outside 0..5 and gives 0. An empty list also gives 0,
// without a log line, so the result still needs a bounds check before it is used to index.
int safeIndex(int index, std::size_t count, std::string_view what) {
    if (index >= 0 && static_cast<std::size_t>(index) < count) return index;
    if (count == 0) return 0;
    Log::warning(std::string(what) + " " + std::to_string(index) + " is outside 0.." + std::to_string(count - 1) +
                 "; showing the first");
    return 0;
}

void StatBars::animate(Behaviour& owner, const Ref<Image>& bar, float amount) {
    for (auto it = m_running.begin(); it != m_running.end();) {
        // Drops the entry for this bar and any whose image is gone, which leaves at most one fill
        // per bar. Two fills on one bar would both add to its fillAmount. Finished fills stay
        // listed until a later call clears them here.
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

// The reference is taken by value because the coroutine goes on after the caller's argument is
// gone. It also reads m_interval and m_step through this object after each wait, so the StatBars
// must outlive its running fills.
Sequence StatBars::fill(Ref<Image> bar, float amount) {
    const float target = std::clamp(amount, 0.0f, 1.0f);
    if (Image* i = bar.get()) i->fillAmount = 0.0f;
    while (true) {
        Image* i = bar.get();
        if (!i || i->fillAmount >= target) break;
        co_await waitGame(m_interval);
        // The image may have been destroyed during the wait, so the pointer from before it must
        // not be reused.
        i = bar.get();
        if (!i) break;
        // The cap makes the bar stop exactly on target: with a step of 0.02 and a target of 0.35,
        // 0.34 goes to 0.35 and not 0.36.
        i->fillAmount = std::min(i->fillAmount + m_step, target);
    }
}

// Takes the price only when the balance covers it, and an exact match counts: 2000 coins at a
// price of 2000 leave 0. On false the balance is untouched. Handing over the item is the caller's
// part.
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

using platform::DataField;
using platform::DataFile;

// Coins are counted in thousands; ten million is past anything a player can
// save up, so a price above it is a slip that would lock the item for good.
constexpr float kMaxPrice = 1.0e7f;

// Reads a list of items over the built-in ones, entry by entry; an entry past
// the built-in list has no place on the panel and is left out.
void readItems(const DataField& root, const char* key, const std::vector<const char*>& statNames,
               std::vector<ShopItem>& items) {
    const DataField list = root[key];
    if (!list.isList()) {
        list.bad(list.present() ? "is not a list; keeping the built-in items" : "is missing; keeping the built-in items");
        return;
    }
    if (list.size() != items.size()) {
        // A wrong length is logged but does not stop the reading: four entries over six built-in
        // items replace the first four and leave the last two.
        list.bad("holds " + std::to_string(list.size()) + " entries, not " + std::to_string(items.size()) +
                 "; the others keep the built-in values");
    }
    for (size_t i = 0; i < list.size() && i < items.size(); ++i) {
        const DataField e = list[i];
        if (!e.isObject()) {
            e.bad("is not an object; keeping the built-in item");
            // Entries match items by position, so a bad one is passed over without shifting those
            // after it.
            continue;
        }
        ShopItem& item = items[i];
        e["name"].readIf(item.name);
        e["price"].read(item.price, 0.0f, kMaxPrice);
        // statNames must follow the order of the item's stats. Robots pass no names, so nothing is
        // read here for them; their stats come through readProfiles.
        for (size_t s = 0; s < statNames.size() && s < item.stats.size(); ++s) e[statNames[s]].read(item.stats[s], 0.0f, 1.0f);
    }
}

// Robot stats are kept per profile, not per robot: each of the four lists has one value for each
// of three profiles. A list of two values replaces the first two, keeps the third built in and
// logs the difference.
void readProfiles(const DataField& root, ShopCatalog& c) {
    const DataField stats = root["robotStats"];
    if (!stats.isObject()) {
        stats.bad(stats.present() ? "is not an object of stat lists; keeping the built-in stats"
                                  : "is missing; keeping the built-in stats");
        return;
    }
    const std::pair<const char*, std::vector<float>*> lists[] = {
        {"power", &c.power}, {"weight", &c.weight}, {"grip", &c.grip}, {"shiftTime", &c.shiftTime}};
    for (const auto& [name, out] : lists) {
        const DataField l = stats[name];
        if (!l.isList()) {
            l.bad(l.present() ? "is not a list; keeping the built-in stats" : "is missing; keeping the built-in stats");
            continue;
        }
        for (size_t i = 0; i < l.size() && i < out->size(); ++i) l[i].read((*out)[i], 0.0f, 1.0f);
        if (l.size() != out->size())
            l.bad("does not hold " + std::to_string(out->size()) + " profiles; the others keep the built-in stats");
    }
}

ShopCatalog catalogOf(const DataFile& file) {
    // Starting from the defaults lets every reader below simply leave a value alone when the file
    // has nothing valid for it.
    ShopCatalog c = ShopCatalog::defaults();
    if (!file.usable()) return c;
    const DataField root = file.root();
    readItems(root, "robots", {}, c.robots);
    readProfiles(root, c);
    readItems(root, "robotGuns", {"damage", "range", "recoil"}, c.robotGuns);
    readItems(root, "carGuns", {"damage", "range"}, c.carGuns);
    const DataField texts = root["texts"];
    // A missing texts block is not reported, unlike a missing item list; only one of the wrong
    // kind is.
    if (texts.present() && !texts.isObject()) texts.bad("is not an object; keeping the built-in texts");
    for (const std::string& key : texts.keys()) {
        std::string value;
        if (!texts[key].read(value)) continue;
        bool known = false;
        for (auto& [k, v] : c.texts) {
            if (k == key) {
                v = value;
                known = true;
            }
        }
        // Texts can grow, unlike the item lists: a key the defaults do not have is added, and
        // text() then finds it.
        if (!known) c.texts.emplace_back(key, value);
    }
    return c;
}

}  // namespace

// An unknown key comes back as its own text, so a missing entry shows up on screen as the key
// instead of a blank label.
std::string ShopCatalog::text(std::string_view key) const {
    for (const auto& [k, v] : texts) {
        if (k == key) return v;
    }
    return std::string(key);
}

// The lengths set here are also the limits for the data file, because the readers overwrite items
// and profiles but never add any.
ShopCatalog ShopCatalog::defaults() {
    ShopCatalog c;
    const char* robotNames[] = {"Striker", "Striker Mk II", "Vanguard", "Vanguard Jet",
                                "Titan", "Titan Blaze", "Specter"};
    const float robotPrices[] = {0, 2000, 3500, 5000, 7000, 9000, 12000};
    // Names and prices pair by index and the loop runs over the names, so a new robot needs an
    // entry in both arrays. The stats stay empty because robots take theirs from the profile
    // lists.
    for (size_t i = 0; i < std::size(robotNames); ++i) c.robots.push_back({robotNames[i], robotPrices[i], {}});
    c.power = {0.55f, 0.75f, 0.95f};
    c.weight = {0.45f, 0.65f, 0.9f};
    c.grip = {0.7f, 0.6f, 0.8f};
    c.shiftTime = {0.6f, 0.8f, 0.5f};
    // Each gun's stats are damage, range and recoil in that order, matching the names catalogOf
    // passes to readItems; car guns leave out recoil.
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

// Merges the given text over the defaults just as the real file is merged, but parses afresh on
// each call and leaves the cached catalog alone.
ShopCatalog parseShopCatalog(const std::string& text, const std::string& file) {
    return catalogOf(DataFile::parse(text, file));
}

ShopCatalog loadShopCatalog() {
    // Read once per run: every panel that opens asks again, and a bad entry
    // is worth one line, not one per panel.
    static const ShopCatalog catalog = catalogOf(DataFile::open(assetPath("frontend_shop.json"), "frontend_shop.json"));
    // Each caller gets its own copy, so a panel can change its catalog without affecting the
    // others.
    return catalog;
}

}  // namespace frontend
