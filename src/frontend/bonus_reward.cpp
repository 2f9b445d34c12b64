/*
 * Gives a reward once a wait measured on the real clock has run out. onStart chooses the kind of
 * reward, stops early if it was already claimed, and otherwise has CheckReward run repeatedly.
 * CheckReward compares the clock with a start time saved as text, so the wait goes on between runs
 * of the game, and sets m_due. ClaimPrize pays out only while m_due is set, then saves the claim
 * and a new start time together.
 */
#include "frontend/bonus_reward.h"

#include <cmath>
#include <ctime>

#include "platform/prefs.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

constexpr float kCheckPeriod = 0.1f;

// Switches the Button and the Image's raycast target together; an object lacking either is handled
// too.
void setPressable(Object& o, bool on) {
    if (auto* b = o.getComponent<Button>()) b->interactable = on;
    if (auto* img = o.getComponent<Image>()) img->raycastTarget = on;
}

// The clock's reading as a local date and time, and the part of a second
// the stored text leaves out.
struct Moment {
    text::DateTime local;
    double fraction = 0.0;
};

Moment momentOf(BonusReward::Clock::time_point when) {
    using namespace std::chrono;
    // Floor, unlike a plain cast, rounds down for times before the epoch too, so the fraction
    // stays from 0 up to but not including 1.
    const auto whole = floor<seconds>(when);
    const std::time_t t = BonusReward::Clock::to_time_t(time_point_cast<BonusReward::Clock::duration>(whole));
    std::tm tm{};
    localtime_r(&t, &tm);
    Moment m;
    // The C library counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 means
    // January 2025.
    m.local = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    m.fraction = duration<double>(when - whole).count();
    return m;
}

}  // namespace

std::string BonusReward::countdownText(double remainingSeconds) {
    // Drops the part second: 3725.9 becomes 3725 and reads 01:02:05. Hours wrap at 24, so whole
    // days do not show.
    const long long total = static_cast<long long>(std::floor(std::fabs(remainingSeconds)));
    const int hours = static_cast<int>((total / 3600) % 24);
    const int minutes = static_cast<int>((total / 60) % 60);
    const int seconds = static_cast<int>(total % 60);
    return text::d2(hours) + ":" + text::d2(minutes) + ":" + text::d2(seconds);
}

void BonusReward::onStart() {
    Object& button = object();
    // The mode unlock is tested first and wins if both flags are set. With neither set,
    // timeToClaim keeps the value of its field.
    if (is_mode_unlock) {
        timeToClaim = kModeMinutes;
        if (!progress::keys::is_mode_unlock_claimed.present()) progress::keys::is_mode_unlock_claimed.set(0);
        if (progress::keys::is_mode_unlock_claimed.on()) {
            // The claim is saved but the scene's objects are not, so the unlocked state is put
            // back on every start. Returning here means no timer is started.
            if (Object* mode = mode_btn.get()) setPressable(*mode, true);
            setActive(lock_panel_to_off, false);
            button.setActive(false);
            return;
        }
    } else if (is_skin) {
        timeToClaim = kSkinMinutes;
        // The button stays dead until CheckReward finds the wait over.
        setPressable(button, false);
        if (!progress::keys::is_skin_claimed.present()) progress::keys::is_skin_claimed.set(0);
        if (progress::keys::is_skin_claimed.on()) {
            button.setActive(false);
            return;
        }
        // The pair came some other way: nothing left to give.
        if (PlayerPrefsManager::GetRobotStatus(6)) {
            // Recording the claim lets later starts stop at the check above.
            progress::keys::is_skin_claimed.set(1);
            button.setActive(false);
            return;
        }
    }
    invokeRepeating("CheckReward", kCheckPeriod, kCheckPeriod);
}

void BonusReward::CheckReward() {
    const Moment current = momentOf(now());
    const progress::Key<progress::Text>& key = startKey();
    const std::string stored = key.get();
    // Starting from the current time covers the cases with no usable stored text: almost nothing
    // has elapsed and the whole wait lies ahead.
    text::DateTime start = current.local;
    if (stored.empty()) {
        key.set(text::generalText(current.local));
    } else if (auto parsed = text::parseGeneral(stored)) {
        start = *parsed;
        // A clock put back after the start was stored: the wait starts over
        // rather than counting more than a whole timer, and nothing is given.
        if (start > current.local) {
            Log::warning(std::string("BonusReward: ") + key.name() + " \"" + stored +
                         "\" is later than now; the timer starts again");
            start = current.local;
            key.set(text::generalText(start));
        }
    } else {
        Log::warning(std::string("BonusReward: ") + key.name() + " \"" + stored +
                     "\" is not a date and time; the timer starts again");
        key.set(text::generalText(current.local));
    }
    // The stored start has whole seconds only, so the clock's fraction is added back. With a start
    // at 12:00:00 and now 12:00:59.5, 59.5 seconds have elapsed; a one-minute timer has 0.5 left,
    // shows 00:00:00 and is not yet due.
    const double elapsed = text::secondsBetween(start, current.local) + current.fraction;
    const double remaining = static_cast<double>(timeToClaim) * 60.0 - elapsed;
    // Worked out afresh at each check, so a clock put back can make a due reward wait again.
    m_due = remaining <= 0.0;
    if (m_due) {
        if (is_mode_unlock) {
            // The checks go on until the claim, so this branch repeats; setting the same state
            // again changes nothing.
            setActive(panel_to_open, true);
        } else {
            setPressable(object(), true);
            if (Text* label = t.get()) label->text = kClaimNow;
        }
        return;
    }
    if (Text* label = t.get()) label->text = countdownText(remaining);
}

void BonusReward::ClaimPrize() {
    // Only what the timer gave: a press or call before it ran out gets nothing.
    if (!m_due) {
        Log::info(std::string("BonusReward: ") + startKey().name() + " timer still running; nothing claimed");
        return;
    }
    // The checks stop first so that none can set m_due again, and clearing m_due makes a second
    // call give nothing.
    cancelInvoke("CheckReward");
    m_due = false;
    // The claim, what it gives and the next timer's start are one save.
    PrefsTransaction save;
    if (is_mode_unlock) {
        if (Object* mode = mode_btn.get()) setPressable(*mode, true);
        progress::keys::is_mode_unlock_claimed.set(1);
        setActive(panel_to_open, false);
        setActive(lock_panel_to_off, false);
    } else {
        scene().time().setTimeScale(0.0f);
        setActive(panel_to_open, true);
        progress::keys::is_skin_claimed.set(1);
        PlayerPrefsManager::SetRobotStatus(6, true);
        PlayerPrefsManager::SetRobotStatus(7, true);
    }
    object().setActive(false);
    // Reads the clock again so the new start is the moment of the claim. It must come before the
    // commit to be part of the same save.
    startKey().set(text::generalText(momentOf(now()).local));
    save.commit();
}

// Hides the object this component sits on, not panel_to_open.
void BonusReward::off_celeberation() { object().setActive(false); }

// "CheckReward" is also the string given to invokeRepeating and cancelInvoke, so the spellings
// must stay the same.
MECHDRIVE_CLASS(BonusReward) {
    cls.field("t", &BonusReward::t)
        .field("timeToClaim", &BonusReward::timeToClaim)
        .field("lock_panel_to_off", &BonusReward::lock_panel_to_off)
        .field("is_mode_unlock", &BonusReward::is_mode_unlock)
        .field("is_skin", &BonusReward::is_skin)
        .field("mode_btn", &BonusReward::mode_btn)
        .field("panel_to_open", &BonusReward::panel_to_open)
        .op("CheckReward", &BonusReward::CheckReward)
        .op("ClaimPrize", &BonusReward::ClaimPrize)
        .op("off_celeberation", &BonusReward::off_celeberation);
}
