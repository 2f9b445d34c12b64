/*
 * Drives the advert service through its static calls and checks the panels it shows, the rewards
 * it pays and the listeners it tells. The service is made on demand in the active scene, so the
 * tests reach its panels by child path and press their buttons as a player would. Time passes by
 * running frames of 1/60 s, which also moves adverts on while game time stands still. Rewards
 * arrive at a small behaviour through an operation looked up by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kits/ads/ad_service.h"
#include "platform/platform.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

using kits::AdService;
using namespace platform;

namespace {

// A behaviour that asks for rewards and counts what comes back.
class RewardAsker : public Behaviour {
public:
    // Counts calls instead of setting a flag, so that a reward paid twice shows up.
    int rewards = 0;
    void Reward() { ++rewards; }
};

}  // namespace

// The operation name here has to match the rewardOperation set by the fixture, since the service
// is given that name and not a function pointer.
MECHDRIVE_CLASS(RewardAsker) { cls.field("rewards", &RewardAsker::rewards).op("Reward", &RewardAsker::Reward); }

namespace {

class AdServiceTest : public mdtest::EngineTest {
protected:
    // Availability, the reward operation and the stored consent are static or saved state that
    // outlives a test, so they are set here before the scene loads and put back in the destructor.
    AdServiceTest() {
        AdService::setAvailable(true);
        AdService::rewardOperation = "Reward";
        Prefs::deleteKey(AdService::kConsentKey);
        load([](Scene& s) { s.createObject("Asker").addComponent<RewardAsker>(); });
        // Looked up after load, because the object does not exist before it. The pointer belongs
        // to the scene and must not be used once another scene has replaced it.
        asker = scene().findFirst<RewardAsker>();
    }
    ~AdServiceTest() override {
        AdService::setAvailable(true);
        AdService::rewardOperation.clear();
        Prefs::deleteKey(AdService::kConsentKey);
    }
    // Asking for the service also creates it, so a test that wants to see it absent must use
    // exists() instead. It needs the service to be switched on, as get() gives null otherwise.
    AdService& ads() {
        AdService* a = AdService::get();
        EXPECT_NE(a, nullptr);
        return *a;
    }
    // Real seconds in frames of 1/60 s.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    RewardAsker* asker = nullptr;
};

TEST_F(AdServiceTest, IsMadeOnDemandInTheActiveSceneOnACanvasOverEverything) {
    // Asking whether it exists must not create it, or the next checks would prove nothing.
    EXPECT_FALSE(AdService::exists());
    EXPECT_TRUE(AdService::showBanner());
    ASSERT_TRUE(AdService::exists());
    Object& root = AdService::instance->object();
    EXPECT_EQ(&root.scene(), &scene());
    ASSERT_NE(root.getComponent<Canvas>(), nullptr);
    // A high sorting order keeps adverts above the game's own canvases.
    EXPECT_GE(root.getComponent<Canvas>()->sortingOrder, 10000);
    EXPECT_TRUE(root.findChild("Banner")->activeSelf());
    for (const char* hidden : {"Interstitial", "BigBanner", "Rewarded", "Consent"}) {
        EXPECT_FALSE(root.findChild(hidden)->activeSelf()) << hidden;
    }
    EXPECT_EQ(AdService::get(), AdService::instance.get()) << "one instance";

    // A new scene starts without one; the next call makes it there.
    addScene("Next", [](Scene&) {});
    ASSERT_TRUE(engine.loadScene("Next"));
    // The instance lived in the old scene and went with it; the load itself makes no new one.
    EXPECT_FALSE(AdService::exists());
    EXPECT_TRUE(AdService::showInterstitial());
    EXPECT_EQ(&AdService::instance->scene(), &scene());
}

TEST_F(AdServiceTest, SwitchedOffEveryCallIsANoOpAndNoInstanceExists) {
    AdService::showBanner();
    ASSERT_TRUE(AdService::exists());
    AdService::setAvailable(false);
    EXPECT_FALSE(AdService::exists());
    // exists() turns false at once, but the object is looked for after a frame, which gives its
    // destruction time to finish.
    frames(1);
    EXPECT_EQ(scene().find("AdService"), nullptr) << "the old instance is destroyed";

    // Wrapping the calls as functions that return bool lets one loop check that each fails and
    // that none brings the service back.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"interstitial", [] { return AdService::showInterstitial(); }},
        {"banner", [] { return AdService::showBanner(); }},
        {"hide banner", [] { return AdService::hideBanner(); }},
        {"big banner", [] { return AdService::showBigBanner(); }},
        {"hide big banner", [] { return AdService::hideBigBanner(); }},
        {"rewarded", [this] { return AdService::showRewardedVideo(asker); }},
        {"rewarded interstitial", [this] { return AdService::showRewardedInterstitial(asker); }},
        {"consent", [] { return AdService::showConsentForm(); }},
        {"get", [] { return AdService::get() != nullptr; }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_FALSE(call()) << name;
        EXPECT_FALSE(AdService::exists()) << name;
    }
    // Lets time run on, so that a reward or object that came late would be noticed too.
    seconds(6);
    EXPECT_EQ(asker->rewards, 0);
    EXPECT_EQ(scene().find("AdService"), nullptr);
    EXPECT_FALSE(Prefs::hasKey(AdService::kConsentKey));

    AdService::setAvailable(true);
    EXPECT_TRUE(AdService::showBanner());
    EXPECT_TRUE(AdService::exists());
}

TEST_F(AdServiceTest, ARewardedVideoPlaysOnRealTimeThenPaysItsRequesterOnce) {
    AdService& a = ads();
    // Two seconds are 120 frames, so one second is 60 frames and a progress of 0.5; the tolerance
    // of 0.02 is a little over two frames' worth.
    a.rewardedDuration = 2.0f;
    std::vector<Component*> heard;
    a.onRewardEarned.add([&](Ref<Component> who) { heard.push_back(who.get()); });
    int skips = 0;
    a.onRewardSkipped.add([&](Ref<Component>) { ++skips; });

    engine.time().setTimeScale(0.0f);  // a paused game still sees its advert through
    ASSERT_TRUE(AdService::showRewardedVideo(asker));
    // The refused request must not queue a second reward, which the count of one further down
    // confirms.
    EXPECT_FALSE(AdService::showRewardedVideo(asker)) << "one rewarded advert at a time";
    seconds(1.0);
    EXPECT_NEAR(a.rewardedProgress, 0.5f, 0.02f);
    EXPECT_NEAR(a.object().findChild("Rewarded/Progress/Fill")->getComponent<Image>()->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(asker->rewards, 0);
    // Brings the total to 2.1 s, or 126 frames, just past the end of the advert.
    seconds(1.1);
    EXPECT_EQ(asker->rewards, 1);
    EXPECT_EQ(heard, std::vector<Component*>{asker});
    EXPECT_FALSE(a.rewardedShowing);
    EXPECT_FALSE(a.object().findChild("Rewarded")->activeSelf());
    // Runs well beyond the end to show that the finished advert does not pay again.
    seconds(3);
    EXPECT_EQ(asker->rewards, 1);
    EXPECT_EQ(skips, 0);
    EXPECT_EQ(engine.time().timeScale(), 0.0f) << "the advert pauses and resumes nothing";
}

TEST_F(AdServiceTest, ClosingARewardedAdvertEarlyCallsTheSkippedListenersOnly) {
    // Both kinds of rewarded advert share the same panel, close button and listeners, so one body
    // serves for the two.
    for (const bool interstitialKind : {false, true}) {
        AdService& a = ads();
        a.rewardedDuration = 2.0f;
        std::vector<Component*> skipped;
        const uint64_t id = a.onRewardSkipped.add([&](Ref<Component> who) { skipped.push_back(who.get()); });
        ASSERT_TRUE(interstitialKind ? AdService::showRewardedInterstitial(asker) : AdService::showRewardedVideo(asker));
        EXPECT_EQ(a.rewardedIsInterstitial, interstitialKind);
        // Halfway through the two seconds, so the reward has not been earned when the advert is
        // closed.
        seconds(1.0);
        Button* close = a.object().findChild("Rewarded/Close")->getComponent<Button>();
        ASSERT_TRUE(close->press());
        // Passes the moment at which the advert would have ended, in case closing hid the panel
        // but left the reward pending.
        seconds(3);
        EXPECT_EQ(asker->rewards, 0) << interstitialKind;
        EXPECT_EQ(skipped, std::vector<Component*>{asker}) << interstitialKind;
        // The listener writes to a vector local to this pass while the service lives on into the
        // next one, so it has to be removed before the vector goes.
        a.onRewardSkipped.remove(id);
    }
    // One instance served both passes, so its count adds up to two.
    EXPECT_EQ(ads().rewardsSkipped, 2);
}

TEST_F(AdServiceTest, WithNoRewardedAdvertReady) {
    AdService& a = ads();
    a.rewardedReady = false;
    a.rewardedInterstitialReady = false;
    // The video request shows an interstitial and pays at once.
    ASSERT_TRUE(AdService::showRewardedVideo(asker));
    // No frame has run since the request, so the reward does not wait for the interstitial to
    // finish.
    EXPECT_EQ(asker->rewards, 1);
    EXPECT_TRUE(a.interstitialShowing);
    EXPECT_FALSE(a.rewardedShowing);
    // The rewarded interstitial only says so.
    EXPECT_FALSE(AdService::showRewardedInterstitial(asker));
    EXPECT_TRUE(Log::contains("Rewarded interstitial ad is not ready yet."));
    EXPECT_EQ(asker->rewards, 1);
    // Still one, which shows that the refused rewarded interstitial did not fall back to a plain
    // one as the video did.
    EXPECT_EQ(a.interstitialsShown, 1);
}

TEST_F(AdServiceTest, TheInterstitialCanBeClosedOnlyAfterItsDelay) {
    AdService& a = ads();
    a.closeButtonDelay = 2.0f;
    int closed = 0;
    a.onInterstitialClosed.add([&] { ++closed; });
    // With game time stopped, the close button can appear only if its delay runs on real time.
    engine.time().setTimeScale(0.0f);
    ASSERT_TRUE(AdService::showInterstitial());
    // Found while still inactive, so the same pointer can be watched as the button appears.
    Object* close = a.object().findChild("Interstitial/Close");
    EXPECT_TRUE(a.object().findChild("Interstitial")->activeSelf());
    seconds(1.5);
    EXPECT_FALSE(close->activeSelf());
    // Pressing a hidden button returns false and must not close the advert.
    EXPECT_FALSE(close->getComponent<Button>()->press());
    // 1.5 s and 0.6 s make 2.1 s, just past the delay of 2 s.
    seconds(0.6);
    EXPECT_TRUE(close->activeSelf());
    EXPECT_TRUE(close->getComponent<Button>()->press());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(a.object().findChild("Interstitial")->activeSelf());
    a.closeInterstitial();
    EXPECT_EQ(closed, 1) << "closing a closed advert tells no one";
}

TEST_F(AdServiceTest, BannersShowAndHideIndependently) {
    AdService& a = ads();
    Object& root = a.object();
    struct Step {
        std::function<bool()> call;
        bool banner, big;
    };
    // The fourth step hides a banner that is already hidden. It still returns true and changes
    // nothing, so the result says that the service took the call, not that something changed.
    const std::vector<Step> steps = {
        {&AdService::showBanner, true, false},   {&AdService::showBigBanner, true, true},
        {&AdService::hideBanner, false, true},   {&AdService::hideBanner, false, true},
        {&AdService::hideBigBanner, false, false}, {&AdService::showBigBanner, false, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(steps[i].call()) << i;
        EXPECT_EQ(root.findChild("Banner")->activeSelf(), steps[i].banner) << i;
        EXPECT_EQ(root.findChild("BigBanner")->activeSelf(), steps[i].big) << i;
        // The flag has to agree with the panel's active state after each step.
        EXPECT_EQ(a.bannerShowing, steps[i].banner) << i;
    }
}

TEST_F(AdServiceTest, TheConsentAnswerIsStoredAndTold) {
    AdService& a = ads();
    std::vector<bool> answers;
    a.onConsentAnswered.add([&](bool yes) { answers.push_back(yes); });
    // Zero stands for no answer yet, which is why a refusal is stored as -1 and not as 0.
    EXPECT_EQ(AdService::consentAnswer(), 0);
    struct Case {
        const char* button;
        int stored;
    };
    // Declining comes first, so the second pass also shows that the form can be opened again and a
    // later answer replaces the stored one.
    for (const Case c : {Case{"Consent/Dialog/Decline", -1}, Case{"Consent/Dialog/Accept", 1}}) {
        ASSERT_TRUE(AdService::showConsentForm());
        EXPECT_TRUE(a.object().findChild("Consent")->activeSelf());
        ASSERT_TRUE(a.object().findChild(c.button)->getComponent<Button>()->press());
        EXPECT_EQ(Prefs::getInt(AdService::kConsentKey), c.stored) << c.button;
        EXPECT_FALSE(a.object().findChild("Consent")->activeSelf());
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // The form was closed by the last press, so a direct accept must not reach the listener again.
    a.acceptConsent();
    EXPECT_EQ(answers.size(), 2u) << "no form, no answer";
}

TEST_F(AdServiceTest, PanelsCoverTheGameWhileTheBannersLeaveItFree) {
    UiSystem ui(engine);
    ui.setScreenSize(1920, 1080);
    engine.addSystem(ui);
    AdService& a = ads();
    // Names whatever a click in the middle of the 1920 by 1080 screen would hit. The layout is
    // redone first so that panels shown since the last call have their places.
    const auto topAtCentre = [&] {
        ui.layout(scene());
        Object* hit = ui.pick({960.0f, 540.0f});
        return hit ? hit->name() : std::string("nothing");
    };
    AdService::showBanner();
    // The banner is showing, but it must not take clicks meant for the game in the middle of the
    // screen.
    EXPECT_EQ(topAtCentre(), "nothing");
    AdService::showInterstitial();
    EXPECT_EQ(topAtCentre(), "Interstitial");
    // With no delay left the interstitial can be closed straight away, without running frames
    // first.
    a.closeButtonDelay = 0.0f;
    a.closeInterstitial();
    AdService::showRewardedVideo(asker);
    EXPECT_EQ(topAtCentre(), "Rewarded");
    // ui is a local of this test while the engine lives on, so it has to be taken out before it
    // goes out of scope.
    engine.removeSystem(ui);
}

}  // namespace
