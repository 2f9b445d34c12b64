#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {
class AudioSource;
}

// What the three shop panels (robots, robot guns, car guns) do alike: the
// click, the coin balance, showing and hiding their pieces, the stat bars.
namespace frontend {

void click(const platform::Ref<platform::AudioSource>& source);
void setText(const platform::Ref<platform::Text>& label, std::string text);
// Coins are kept as a float; the shop shows whole coins.
std::string coinText(float coins);

// A stored or editor-set index used to pick one of `count` entries: an index
// outside them picks the first, with one log line naming `what`, so a stale
// or hand-edited store never reaches past a list.
int safeIndex(int index, std::size_t count, std::string_view what);

template <class T>
const T* entry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}
template <class T>
T valueAt(const std::vector<T>& list, int index, T fallback = T{}) {
    const T* e = entry(list, index);
    return e ? *e : fallback;
}
inline platform::Object* objectAt(const std::vector<platform::Ref<platform::Object>>& list, int index) {
    const auto* e = entry(list, index);
    return e ? e->get() : nullptr;
}
inline void showAt(const std::vector<platform::Ref<platform::Object>>& list, int index, bool on) {
    if (platform::Object* o = objectAt(list, index)) o->setActive(on);
}
inline void showAll(const std::vector<platform::Ref<platform::Object>>& list, bool on) {
    for (const auto& o : list) setActive(o, on);
}

// The stat bar animations of one panel. A bar fills from 0 towards its
// amount by `step` every `interval` seconds of game time; starting a bar
// again stops its running fill first, so a quick browse never leaves an
// older, higher fill still climbing past the robot or gun now shown.
class StatBars {
public:
    StatBars(float step, double interval) : m_step(step), m_interval(interval) {}
    void animate(platform::Behaviour& owner, const platform::Ref<platform::Image>& bar, float amount);

private:
    platform::Sequence fill(platform::Ref<platform::Image> bar, float amount);
    float m_step;
    double m_interval;
    std::vector<std::pair<platform::Ref<platform::Image>, platform::SequenceHandle>> m_running;
};

// What the shop sells and says, from assets/frontend_shop.json. Every entry
// is checked on load: a missing or malformed file, or an entry of the wrong
// type or out of range, gives one log line naming the file and the entry,
// and that entry keeps the built-in value below.
struct ShopItem {
    std::string name;
    float price = 0.0f;
    std::vector<float> stats;  // 0..1 each, in the panel's bar order
};
struct ShopCatalog {
    std::vector<ShopItem> robots;      // price per robot; stats unused (robots share stat profiles)
    std::vector<float> power, weight, grip, shiftTime;  // per robot stat profile
    std::vector<ShopItem> robotGuns;   // damage, range, recoil
    std::vector<ShopItem> carGuns;     // damage, range
    std::vector<std::pair<std::string, std::string>> texts;
    // The text under `key`, or `key` itself when the file has none.
    std::string text(std::string_view key) const;

    static ShopCatalog defaults();
};
ShopCatalog parseShopCatalog(const std::string& json, const std::string& file);
ShopCatalog loadShopCatalog();

// Pays `price` from the coin balance when it covers it (a balance equal to
// the price is enough); false, and nothing changes, when it does not.
bool spendCoins(float price);

}  // namespace frontend
