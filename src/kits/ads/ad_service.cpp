/*
 * Builds the advert panels once, as children of one canvas object, and from then on drives them
 * from a set of state flags. The static show calls reach the instance through get(), which creates
 * it when needed; they change flags and call sync(), which copies the flags to the panels.
 * onFrame() advances the two timed parts, the wait for the interstitial's close button and the
 * progress of a rewarded advert. Button presses come back in as operations bound by name and
 * registered at the end. Listeners are told of an outcome after the flags have changed, so they
 * see the new state.
 */
#include "kits/ads/ad_service.h"

#include <algorithm>

#include "platform/ui/ui.h"

using namespace platform;

namespace kits {

// Set in onAwake() and cleared in onDestroy() or setAvailable(false), so the static calls hold no
// pointer of their own between uses.
Ref<AdService> AdService::instance;
bool AdService::s_available = true;
std::string AdService::rewardOperation;

namespace {

// Above every canvas the game makes, so an advert is never half covered.
constexpr int kSortingOrder = 30000;
// Colours are red, green, blue and opacity from 0 to 1; at 0.96 the full-screen backdrop lets a
// trace of the game through.
constexpr glm::vec4 kBackdrop{0.06f, 0.08f, 0.14f, 0.96f};
constexpr glm::vec4 kStrip{0.16f, 0.22f, 0.36f, 1.0f};
constexpr glm::vec4 kBox{0.22f, 0.30f, 0.50f, 1.0f};
constexpr glm::vec4 kBarBack{0.25f, 0.25f, 0.28f, 1.0f};
constexpr glm::vec4 kBarFill{0.95f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kButton{0.85f, 0.85f, 0.9f, 1.0f};
constexpr glm::vec4 kAccept{0.3f, 0.75f, 0.4f, 1.0f};
constexpr glm::vec4 kDecline{0.75f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDarkInk{0.1f, 0.1f, 0.12f, 1.0f};

Object& part(Object& parent, const std::string& name) { return parent.scene().createObject(name, &parent); }

// Adds the object's RectLayout itself and stretches it, so callers pass an object that has no
// layout yet.
Image& fill(Object& o, glm::vec4 colour, std::string sprite = "") {
    o.addComponent<RectLayout>().stretch();
    auto& image = o.addComponent<Image>();
    image.color = colour;
    image.sprite = std::move(sprite);
    return image;
}

Text& label(Object& parent, const std::string& name, const std::string& text, int size, glm::vec4 colour) {
    Object& o = part(parent, name);
    o.addComponent<RectLayout>().stretch();
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = colour;
    return t;
}

Text& placedLabel(Object& parent, const std::string& name, const std::string& text, int size, float y, float w, float h) {
    Object& o = part(parent, name);
    o.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, y, w, h);
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = kInk;
    return t;
}

// The layout is added but not placed, so each caller must place the button afterwards. `op` has to
// match an operation name registered for the class at the end, because the press is bound by that
// string.
Object& button(Object& parent, const std::string& name, const std::string& caption, glm::vec4 colour,
               AdService& service, const char* op) {
    Object& o = part(parent, name);
    o.addComponent<RectLayout>();
    auto& image = o.addComponent<Image>();
    image.color = colour;
    image.sprite = "Rounded";
    o.addComponent<Button>().bind(service, op);
    label(o, "Label", caption, 30, kDarkInk);
    return o;
}

}  // namespace

void AdService::setAvailable(bool available) {
    s_available = available;
    if (available) return;
    if (AdService* live = instance.get()) live->scene().destroy(live->object());
    // Cleared here as well as in onDestroy(), so exists() is already false when this call returns,
    // whenever the scene gets round to the destruction.
    instance.reset();
}

// The switch is tested first, so a service that is off is never created by a show call. Callers
// must handle null, which also comes back when there is no engine or active scene.
AdService* AdService::get() {
    if (!s_available) return nullptr;
    if (AdService* live = instance.get()) return live;
    Engine* engine = Engine::current();
    Scene* scene = engine ? engine->activeScene() : nullptr;
    if (!scene) return nullptr;
    Object& root = scene->createObject("AdService");
    // The canvas goes on the root before the service does, since the service's onAwake() builds
    // its panels under this same object.
    root.addComponent<Canvas>().sortingOrder = kSortingOrder;
    return &root.addComponent<AdService>();
}

void AdService::onAwake() {
    // The instance that woke last becomes the one the static calls use.
    instance = Ref<AdService>(this);
    build();
}

void AdService::onDestroy() {
    // The comparison keeps an older instance that is going away from clearing the reference to a
    // newer one.
    if (instance.get() == this) instance.reset();
}

void AdService::build() {
    Object& root = object();

    Object& interstitial = part(root, "Interstitial");
    fill(interstitial, kBackdrop);
    placedLabel(interstitial, "Title", "Mechdrive", 72, 120.0f, 1400.0f, 120.0f);
    placedLabel(interstitial, "Message", "Robots, cars and a derby arena. Tell your friends!", 36, -20.0f, 1400.0f, 80.0f);
    Object& close = button(interstitial, "Close", "X", kButton, *this, "CloseInterstitial");
    close.getComponent<RectLayout>()->place(1.0f, 1.0f, -40.0f, -40.0f, 120.0f, 120.0f);
    m_interstitial = Ref<Object>(&interstitial);
    m_interstitialClose = Ref<Object>(&close);

    Object& banner = part(root, "Banner");
    banner.addComponent<RectLayout>().place(0.5f, 0.0f, 0.0f, 0.0f, 1280.0f, 120.0f);
    banner.addComponent<Image>().color = kStrip;
    label(banner, "Label", "Mechdrive: new robots in the garage", 32, kInk);
    m_banner = Ref<Object>(&banner);

    Object& big = part(root, "BigBanner");
    // The vertical offset of 150 clears the strip, which is 120 high, so both banners can show at
    // the same time.
    big.addComponent<RectLayout>().place(0.5f, 0.0f, 0.0f, 150.0f, 640.0f, 520.0f);
    auto& bigImage = big.addComponent<Image>();
    bigImage.color = kBox;
    bigImage.sprite = "Rounded";
    label(big, "Label", "Paint your own robot", 40, kInk);
    m_bigBanner = Ref<Object>(&big);

    Object& rewarded = part(root, "Rewarded");
    fill(rewarded, kBackdrop);
    m_rewardedTitle = Ref<Text>(&placedLabel(rewarded, "Title", "Rewarded video", 64, 120.0f, 1400.0f, 110.0f));
    placedLabel(rewarded, "Message", "Watch to the end for your reward", 36, -10.0f, 1400.0f, 80.0f);
    Object& bar = part(rewarded, "Progress");
    bar.addComponent<RectLayout>().place(0.5f, 0.0f, 0.0f, 120.0f, 1200.0f, 40.0f);
    bar.addComponent<Image>().color = kBarBack;
    Object& barFill = part(bar, "Fill");
    auto& fillImage = fill(barFill, kBarFill);
    fillImage.fillAmount = 0.0f;
    // The fill is decoration and takes no pointer input.
    fillImage.raycastTarget = false;
    m_rewardedFill = Ref<Image>(&fillImage);
    Object& skip = button(rewarded, "Close", "X", kButton, *this, "SkipRewarded");
    skip.getComponent<RectLayout>()->place(1.0f, 1.0f, -40.0f, -40.0f, 120.0f, 120.0f);
    m_rewarded = Ref<Object>(&rewarded);

    Object& consent = part(root, "Consent");
    fill(consent, glm::vec4(0.0f, 0.0f, 0.0f, 0.7f));
    Object& dialog = part(consent, "Dialog");
    dialog.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, 0.0f, 1100.0f, 560.0f);
    auto& dialogImage = dialog.addComponent<Image>();
    dialogImage.color = kBox;
    dialogImage.sprite = "Rounded";
    placedLabel(dialog, "Message", "May we show adverts picked for you?", 40, 120.0f, 1000.0f, 100.0f);
    button(dialog, "Accept", "Accept", kAccept, *this, "AcceptConsent")
        .getComponent<RectLayout>()->place(0.5f, 0.0f, -220.0f, 60.0f, 360.0f, 110.0f);
    button(dialog, "Decline", "Decline", kDecline, *this, "DeclineConsent")
        .getComponent<RectLayout>()->place(0.5f, 0.0f, 220.0f, 60.0f, 360.0f, 110.0f);
    m_consent = Ref<Object>(&consent);

    // Applies the initial flags, which are all off by default, so the freshly made panels start
    // hidden.
    sync();
}

// The panels follow the state flags, so a script that sets a flag sees the
// same screen a call would have made.
void AdService::sync() {
    setActive(m_interstitial, interstitialShowing);
    setActive(m_interstitialClose, interstitialClosable);
    setActive(m_banner, bannerShowing);
    setActive(m_bigBanner, bigBannerShowing);
    setActive(m_rewarded, rewardedShowing);
    setActive(m_consent, consentShowing);
    if (Image* f = m_rewardedFill.get()) f->fillAmount = rewardedProgress;
    if (Text* t = m_rewardedTitle.get()) t->text = rewardedIsInterstitial ? "Rewarded interstitial" : "Rewarded video";
}

// Both timers add up realDt, independent of game time. With the default rewardedDuration of 5, a
// frame of 0.1 seconds adds 0.02 to the progress, so the advert ends after about 50 such frames.
void AdService::onFrame(const Frame& frame) {
    if (interstitialShowing && !interstitialClosable) {
        m_interstitialAge += frame.realDt;
        if (m_interstitialAge >= closeButtonDelay) interstitialClosable = true;
    }
    if (rewardedShowing) {
        // The lower bound avoids dividing by zero when the duration is set to 0. A frame of 0.016
        // seconds then gives 1.6, which is capped at 1, and the advert ends on that frame.
        const float length = std::max(rewardedDuration, 0.01f);
        rewardedProgress = std::min(1.0f, rewardedProgress + frame.realDt / length);
        if (rewardedProgress >= 1.0f) {
            rewardedShowing = false;
            sync();
            // The flag is down and the requester taken out before the reward goes out. A listener
            // can therefore open the next rewarded advert at once, and its requester is not lost.
            grant(std::exchange(m_requester, Ref<Component>()));
        }
    }
    // Runs every frame, so a flag changed from outside reaches the screen without a call.
    sync();
}

// Opening while one already shows restarts the wait for the close button and counts as another
// showing. A delay of 0 or less makes it closable at once.
void AdService::openInterstitial() {
    interstitialShowing = true;
    interstitialClosable = closeButtonDelay <= 0.0f;
    m_interstitialAge = 0.0f;
    ++interstitialsShown;
    sync();
}

void AdService::closeInterstitial() {
    // Repeated calls end here, so onInterstitialClosed is raised once per closing.
    if (!interstitialShowing) return;
    interstitialShowing = false;
    interstitialClosable = false;
    sync();
    onInterstitialClosed.raise();
}

bool AdService::openRewarded(Component* requester, bool interstitialKind) {
    // One rewarded advert at a time: a second request would steal the first one's reward.
    if (rewardedShowing) return false;
    rewardedShowing = true;
    rewardedIsInterstitial = interstitialKind;
    rewardedProgress = 0.0f;
    m_requester = Ref<Component>(requester);
    sync();
    return true;
}

// Ends the advert without a reward: listeners get the requester through onRewardSkipped, and
// rewardOperation is not called.
void AdService::skipRewarded() {
    if (!rewardedShowing) return;
    rewardedShowing = false;
    ++rewardsSkipped;
    sync();
    onRewardSkipped.raise(std::exchange(m_requester, Ref<Component>()));
}

// Listeners hear of the reward first, then the requester is called. A null requester still counts
// and is still announced; one that lacks the named operation is passed over.
void AdService::grant(Ref<Component> requester) {
    ++rewardsEarned;
    onRewardEarned.raise(requester);
    Component* who = requester.get();
    if (who && !rewardOperation.empty() && who->hasOperation(rewardOperation)) who->call(rewardOperation);
}

void AdService::answerConsent(bool accepted) {
    if (!consentShowing) return;
    consentShowing = false;
    // Stored before the listeners run, so one that reads consentAnswer() sees the new answer.
    // Neither value is 0, which stays free as the default for no answer.
    Prefs::setInt(kConsentKey, accepted ? 1 : -1);
    sync();
    onConsentAnswered.raise(accepted);
}

int AdService::consentAnswer() { return Prefs::getInt(kConsentKey, 0); }

bool AdService::showInterstitial() {
    AdService* ads = get();
    if (!ads) return false;
    ads->openInterstitial();
    return true;
}

bool AdService::showBanner() {
    AdService* ads = get();
    if (!ads) return false;
    ads->bannerShowing = true;
    ads->sync();
    return true;
}

bool AdService::hideBanner() {
    // Uses the instance directly instead of get(), so hiding never creates a service just to hide
    // its banner; with none there it returns false.
    AdService* ads = instance.get();
    if (!ads || !s_available) return false;
    ads->bannerShowing = false;
    ads->sync();
    return true;
}

bool AdService::showBigBanner() {
    AdService* ads = get();
    if (!ads) return false;
    ads->bigBannerShowing = true;
    ads->sync();
    return true;
}

bool AdService::hideBigBanner() {
    AdService* ads = instance.get();
    if (!ads || !s_available) return false;
    ads->bigBannerShowing = false;
    ads->sync();
    return true;
}

bool AdService::showRewardedVideo(Component* requester) {
    AdService* ads = get();
    if (!ads) return false;
    if (!ads->rewardedReady) {
        // The player asked for a reward and gets it, after an advert of the kind there is.
        ads->openInterstitial();
        // Granted inside this call, while the interstitial is still up, so the requester may be
        // called before showRewardedVideo() returns. On the normal path the reward comes later,
        // from onFrame().
        ads->grant(Ref<Component>(requester));
        return true;
    }
    // False here means another rewarded advert is running; that one keeps its progress and its
    // requester.
    return ads->openRewarded(requester, false);
}

bool AdService::showRewardedInterstitial(Component* requester) {
    AdService* ads = get();
    if (!ads) return false;
    if (!ads->rewardedInterstitialReady) {
        Log::info("Rewarded interstitial ad is not ready yet.");
        return false;
    }
    return ads->openRewarded(requester, true);
}

bool AdService::showConsentForm() {
    AdService* ads = get();
    if (!ads) return false;
    // Shows the form even when an answer is stored; the old answer stands until a new one is
    // given.
    ads->consentShowing = true;
    ads->sync();
    return true;
}

}  // namespace kits

using kits::AdService;

// Exposes the state and calls by name. The last four operations are the ones build() binds its
// buttons to, so renaming one means changing both places. The rewarded calls are registered twice,
// and the form without an argument passes a null requester.
MECHDRIVE_CLASS_NAMED(AdService, "AdService") {
    cls.instance(&AdService::instance)
        .staticProperty("available", &AdService::available, &AdService::setAvailable)
        .staticProperty("exists", &AdService::exists)
        .staticProperty("consentAnswer", &AdService::consentAnswer)
        .staticField("rewardOperation", &AdService::rewardOperation)
        .field("closeButtonDelay", &AdService::closeButtonDelay)
        .field("rewardedDuration", &AdService::rewardedDuration)
        .field("rewardedReady", &AdService::rewardedReady)
        .field("rewardedInterstitialReady", &AdService::rewardedInterstitialReady)
        .field("interstitialShowing", &AdService::interstitialShowing)
        .field("interstitialClosable", &AdService::interstitialClosable)
        .field("bannerShowing", &AdService::bannerShowing)
        .field("bigBannerShowing", &AdService::bigBannerShowing)
        .field("rewardedShowing", &AdService::rewardedShowing)
        .field("rewardedIsInterstitial", &AdService::rewardedIsInterstitial)
        .field("rewardedProgress", &AdService::rewardedProgress)
        .field("consentShowing", &AdService::consentShowing)
        .field("interstitialsShown", &AdService::interstitialsShown)
        .field("rewardsEarned", &AdService::rewardsEarned)
        .field("rewardsSkipped", &AdService::rewardsSkipped)
        .op("SetAvailable", &AdService::setAvailable)
        .op("ShowInterstitial", &AdService::showInterstitial)
        .op("ShowBanner", &AdService::showBanner)
        .op("HideBanner", &AdService::hideBanner)
        .op("ShowBigBanner", &AdService::showBigBanner)
        .op("HideBigBanner", &AdService::hideBigBanner)
        .op("ShowRewardedVideo", [] { return AdService::showRewardedVideo(nullptr); })
        .op("ShowRewardedVideo", [](Ref<Component> requester) { return AdService::showRewardedVideo(requester.get()); })
        .op("ShowRewardedInterstitial", [] { return AdService::showRewardedInterstitial(nullptr); })
        .op("ShowRewardedInterstitial",
            [](Ref<Component> requester) { return AdService::showRewardedInterstitial(requester.get()); })
        .op("ShowConsentForm", &AdService::showConsentForm)
        .op("CloseInterstitial", &AdService::closeInterstitial)
        .op("SkipRewarded", &AdService::skipRewarded)
        .op("AcceptConsent", &AdService::acceptConsent)
        .op("DeclineConsent", &AdService::declineConsent);
}
