#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/device_clock.h"
#include "platform/platform.h"
#include "progress/keys.h"

// A reward on a timer that runs on the device's clock, so it keeps counting
// while the game is closed: the mode unlock a day after it was first shown,
// or the skin pair a minute sooner. Claimed once.
class BonusReward final : public platform::Behaviour {
public:
    using Clock = std::chrono::system_clock;

    platform::Ref<platform::Text> t;
    int timeToClaim = 0;  // minutes
    platform::Ref<platform::Object> lock_panel_to_off;
    bool is_mode_unlock = false;
    bool is_skin = false;
    platform::Ref<platform::Object> mode_btn;
    platform::Ref<platform::Object> panel_to_open;

    static constexpr int kModeMinutes = 1440;
    static constexpr int kSkinMinutes = 1439;
    static constexpr const char* kClaimNow = "Claim Now!";

    void CheckReward();
    void ClaimPrize();
    void off_celeberation();

    // Whether the timer has run out (set by CheckReward).
    bool due() const { return m_due; }
    const progress::Key<progress::Text>& startKey() const {
        return is_mode_unlock ? progress::keys::LastClaimed : progress::keys::LastClaimedSkin;
    }

    // The device's clock (platform::DeviceClock, which scenarios set and
    // tests give a source of their own). Starts are stored in the general
    // date-time form of local time ("MM/dd/yyyy HH:mm:ss").
    static Clock::time_point now() { return platform::DeviceClock::now(); }

    // "HH:MM:SS" of the seconds left, the hours counted within the day.
    static std::string countdownText(double remainingSeconds);

protected:
    void onStart() override;

private:
    bool m_due = false;
};
