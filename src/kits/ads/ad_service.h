#pragma once

// The ad service with a local house-advert provider: nothing leaves the
// machine. One instance, reached through static calls that create it on
// demand in the active scene (an object "AdService" with a canvas of its own,
// drawn over every other one). The service can be switched off for a run;
// then no instance exists and every call is a no-op that returns false.
//
//   AdService::showInterstitial();                 // a full-screen panel; a close button after a few seconds
//   AdService::showBanner(); hideBanner();         // a strip along the bottom
//   AdService::showBigBanner(); hideBigBanner();   // a large box above it
//   AdService::showRewardedVideo(&requester);      // "plays" for a few seconds, then rewards
//   AdService::showRewardedInterstitial(&requester);
//   AdService::showConsentForm();                  // accept/decline, kept in the preferences store
//   AdService::setAvailable(false);                // the run's "no adverts" switch (turnOffAds())
//
// Everything runs on real time, so a paused game still sees its adverts
// through; showing an advert pauses nothing by itself. Callbacks go out on
// the instance's Multicast lists, and a rewarded request's requester also
// receives the operation named by `rewardOperation`, when one is set.

#include <string>

#include "platform/platform.h"

namespace kits {

class AdService final : public platform::Behaviour {
public:
    static platform::Ref<AdService> instance;

    // The switch. Off destroys the instance there is; on lets the next call make one.
    static void setAvailable(bool available);
    static bool available() { return s_available; }
    static bool exists() { return static_cast<bool>(instance); }
    // The instance, made in the active scene when there is none; null while
    // the service is off or no scene is loaded.
    static AdService* get();

    static bool showInterstitial();
    static bool showBanner();
    static bool hideBanner();
    static bool showBigBanner();
    static bool hideBigBanner();
    // A rewarded video on behalf of `requester` (may be null). When none is
    // ready, an interstitial shows instead and the reward is granted at once.
    static bool showRewardedVideo(platform::Component* requester = nullptr);
    // The same with the rewarded-interstitial format; when none is ready it
    // only logs that and returns false.
    static bool showRewardedInterstitial(platform::Component* requester = nullptr);
    static bool showConsentForm();

    // The answer the consent form stored: 1 accepted, -1 declined, 0 never asked.
    static int consentAnswer();
    static constexpr const char* kConsentKey = "ads_consent";

    // The operation a rewarded request's requester receives on its reward
    // (none when empty). A setting of the run, kept across scenes.
    static std::string rewardOperation;

    // Settings of the house provider, real seconds.
    float closeButtonDelay = 3.0f;
    float rewardedDuration = 5.0f;
    bool rewardedReady = true;
    bool rewardedInterstitialReady = true;

    // What shows now, and what happened so far in this scene.
    bool interstitialShowing = false;
    bool interstitialClosable = false;
    bool bannerShowing = false;
    bool bigBannerShowing = false;
    bool rewardedShowing = false;
    bool rewardedIsInterstitial = false;
    float rewardedProgress = 0.0f;  // 0..1 of the running rewarded advert
    bool consentShowing = false;
    int interstitialsShown = 0;
    int rewardsEarned = 0;
    int rewardsSkipped = 0;

    platform::Multicast<> onInterstitialClosed;
    platform::Multicast<platform::Ref<platform::Component>> onRewardEarned;
    platform::Multicast<platform::Ref<platform::Component>> onRewardSkipped;
    platform::Multicast<bool> onConsentAnswered;

    // The panels' buttons.
    void closeInterstitial();
    void skipRewarded();
    void acceptConsent() { answerConsent(true); }
    void declineConsent() { answerConsent(false); }

protected:
    void onAwake() override;
    void onDestroy() override;
    void onFrame(const platform::Frame& frame) override;

private:
    void build();
    void openInterstitial();
    bool openRewarded(platform::Component* requester, bool interstitialKind);
    void grant(platform::Ref<platform::Component> requester);
    void answerConsent(bool accepted);
    void sync();

    platform::Ref<platform::Object> m_interstitial, m_interstitialClose;
    platform::Ref<platform::Object> m_banner, m_bigBanner;
    platform::Ref<platform::Object> m_rewarded;
    platform::Ref<platform::Text> m_rewardedTitle;
    platform::Ref<platform::Image> m_rewardedFill;
    platform::Ref<platform::Object> m_consent;
    platform::Ref<platform::Component> m_requester;
    float m_interstitialAge = 0.0f;
    static bool s_available;
};

// The one call the program makes for a run without adverts.
inline void turnOffAds() { AdService::setAvailable(false); }

}  // namespace kits
