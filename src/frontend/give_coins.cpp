/*
 * Pays a fixed gift of coins at most once per calendar day, using a stored date-time text as the
 * record of the last day settled. A press compares that day with today and either does nothing,
 * restamps a record it cannot use, or pays and stamps in one transaction. The coin text is
 * refreshed only after a payment has been committed.
 */
#include "frontend/give_coins.h"

#include <chrono>
#include <ctime>
#include <tuple>

#include "frontend/bonus_reward.h"
#include "frontend/manger.h"
#include "platform/prefs.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

// The timed rewards' clock, so the gift and the countdowns agree on the day.
text::DateTime today() {
    using namespace std::chrono;
    // The clock's time is cut to whole seconds, then cast back to the clock's own duration, which
    // to_time_t takes. localtime_r applies the device's time zone, so the day turns at local
    // midnight.
    const auto whole = floor<seconds>(BonusReward::now());
    const std::time_t t = BonusReward::Clock::to_time_t(time_point_cast<BonusReward::Clock::duration>(whole));
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Tuples compare year first, then month, then day, so (2024, 12, 31) is before (2025, 1, 1). The
// time of day plays no part: a gift taken at 23:59 can be followed by another at 00:01.
auto dayOf(const text::DateTime& t) { return std::tuple(t.year, t.month, t.day); }

}  // namespace

void GiveCoins::GiveReward() {
    const text::DateTime now = today();
    const std::string stored = progress::keys::gift_coins_day.get();
    // An empty text means no gift was recorded yet, and the first one is paid at once.
    if (!stored.empty()) {
        const auto paid = text::parseGeneral(stored);
        if (!paid) {
            Log::warning(std::string("GiveCoins: ") + progress::keys::gift_coins_day.name() + " \"" + stored +
                         "\" is not a date and time; the gift waits for tomorrow");
            // With today stamped, further presses today end at the same-day test below, and
            // tomorrow's press pays.
            progress::keys::gift_coins_day.set(text::generalText(now));
            return;
        }
        if (dayOf(*paid) == dayOf(now)) return;
        if (dayOf(*paid) > dayOf(now)) {
            Log::warning(std::string("GiveCoins: ") + progress::keys::gift_coins_day.name() + " \"" + stored +
                         "\" is later than today; the gift waits for tomorrow");
            progress::keys::gift_coins_day.set(text::generalText(now));
            return;
        }
    }
    // The day and the coins are one save: the gift is paid once a day, never
    // twice and never lost.
    PrefsTransaction save;
    progress::keys::gift_coins_day.set(text::generalText(now));
    PlayerPrefsManager::SetPlayerCoins(PlayerPrefsManager::GetPlayerCoins() + kGift);
    save.commit();
    if (Object* m = manager.get()) {
        if (auto* screen = m->getComponent<manger>()) screen->UpdatePlayerCoinsText();
    }
}

MECHDRIVE_CLASS(GiveCoins) { cls.field("manager", &GiveCoins::manager).op("GiveReward", &GiveCoins::GiveReward); }
