/*
 * Builds a small front end in code, with the references between its behaviours set by hand, so
 * that tests can call the menu directly and look objects up by name. A test calls build() first,
 * since the accessors at the end expect the scene to be loaded. Time has two sources: seconds()
 * steps frames, while the clock member feeds DeviceClock and stands still unless a test changes
 * it. Static state that outlives a test is reset both before and after it.
 */
#pragma once

// A front end cut down to what the menu's behaviours switch: plain panel
// objects, the mode screen with its labels and mode buttons, the profile
// editor, the two timed rewards, all on one scene of the test's own.

#include <chrono>
#include <string>
#include <vector>

#include "frontend/bonus_reward.h"
#include "frontend/create_profile.h"
#include "frontend/give_coins.h"
#include "frontend/main_menu.h"
#include "frontend/manger.h"
#include "frontend/skin_panel.h"
#include "kits/ads/ad_service.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace mdtest {

class MenuTest : public EngineTest {
protected:
    using Clock = BonusReward::Clock;

    // mode_selection_on is static, so a value left by an earlier test would change which panel the
    // menu opens at start.
    MenuTest() {
        kits::AdService::setAvailable(true);
        MainMenu::mode_selection_on = false;
        platform::DeviceClock::reset();
        // The lambda reads the member at each call, so a test moves the device's time just by
        // assigning to clock.
        platform::DeviceClock::setSource([this] { return clock; });
    }
    ~MenuTest() override {
        MainMenu::mode_selection_on = false;
        // The installed source holds a pointer to this fixture and has to be removed before the
        // fixture is gone.
        platform::DeviceClock::setSource(nullptr);
    }

    static platform::Ref<platform::Object> ref(platform::Object* o) { return platform::Ref<platform::Object>(o); }
    // The first object of that name, inactive ones included.
    platform::Object* find(const char* name) {
        // Goes through the roots in turn, searching each tree fully before the next. Null means
        // that no object has the name.
        for (const auto& root : scene().roots()) {
            if (platform::Object* o = findUnder(*root, name)) return o;
        }
        return nullptr;
    }
    // Depth first, with a parent tested before its children. Names need not be unique: Title,
    // Subtitle and Lock occur under each of the six mode buttons, and the search ends at the first
    // match.
    static platform::Object* findUnder(platform::Object& o, std::string_view name) {
        if (o.name() == name) return &o;
        for (size_t i = 0; i < o.childCount(); ++i) {
            if (platform::Object* hit = findUnder(*o.child(i), name)) return hit;
        }
        return nullptr;
    }
    // True only if the object and its ancestors are active. A name that is not found gives false,
    // the same as a hidden object.
    bool active(const char* name) {
        platform::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    // Game and real seconds alike (the menu keeps the time scale at 1).
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Makes a root object, so whether the panel shows depends on its own flag alone.
    platform::Object& panel(platform::Scene& s, const char* name, bool on) {
        platform::Object& o = s.createObject(name);
        o.setActive(on);
        return o;
    }

    // Adds the scenes the menu leads to, builds the front end, loads it and
    // runs its first frame (the starts).
    void build() {
        // These scenes hold just a marker, enough for a scene change to have somewhere to go.
        // DerbyGamePlay is not added, and the test for a scene outside the build relies on that.
        addScene("LevelSelection", [](platform::Scene& s) { s.createObject("LevelSelectionMarker"); });
        addScene("GamePlay", [](platform::Scene& s) { s.createObject("GamePlayMarker"); });
        load([this](platform::Scene& s) { buildFront(s); }, "CarRobotSelection");
        frames(1);
    }

    // Order matters in here: the menu's panels come first because later parts reuse them, and
    // daily_reward_panel and modes must be filled before the rewards at the end refer to them.
    void buildFront(platform::Scene& s) {
        using namespace platform;
        Object& menuObject = s.createObject("MainMenu");
        menuObject.addComponent<AudioSource>().clip = "click";
        auto& m = menuObject.addComponent<MainMenu>();
        // The music has a source of its own on a child, apart from the click source on the menu
        // object, so a change of music leaves the click clip alone.
        auto& music = s.createObject("Music", &menuObject).addComponent<AudioSource>();
        m.mainMenuBGM = Ref<AudioSource>(&music);
        // Tests compare the playing clip with these two names to tell the main panel's music from
        // that of the selection screens.
        m.mainMenuAudioClips = {"music", "selection"};
        m.mainMenuNewObject = ref(&panel(s, "MainPanel", true));
        // The same panel is known under two names here, and the mode screen's using_obj below
        // points to it as well.
        m.using_obj = m.mainMenuNewObject;
        m.mode_selection = ref(&panel(s, "mode_selection", false));
        m.CarRobotSelectionObject = ref(&panel(s, "RobotPanel", false));
        m.GunSelection = ref(&panel(s, "CarGunPanel", false));
        m.RobotGunSelection = ref(&panel(s, "RobotGunPanel", false));
        m.loading = ref(&panel(s, "SwitchLoading", false));
        m.exitPanel = ref(&panel(s, "ExitPanel", false));
        m.shareConfirmation = ref(&panel(s, "ShareNote", false));
        m.characterSelectionBackOnObj = {ref(&panel(s, "MenuTitle", false))};
        // The back lists refer to panels that already exist rather than to new ones, so hiding or
        // showing through a list acts on the same objects that the tests query.
        m.robotselectionOnBack = {m.CarRobotSelectionObject};
        m.gunselectionBackOn = {m.RobotGunSelection};
        // Tests address the animators by position, 0 for PlayAnimator to 3 for RateAnimator. They
        // start disabled so that the moment each is switched on can be seen.
        for (const char* name : {"PlayAnimator", "ModesAnimator", "MoreAnimator", "RateAnimator"}) {
            auto& a = s.createObject(name).addComponent<Animator>();
            a.setEnabled(false);
            m.animators.emplace_back(&a);
        }

        Object& screenObject = s.createObject("Screen");
        screenObject.addComponent<AudioSource>();
        auto& sc = screenObject.addComponent<manger>();
        sc.images = {"pic0", "pic1", "pic2"};
        // Two of each label and picture, so that the behaviours work on lists with more than one
        // entry.
        for (int i = 0; i < 2; ++i) {
            sc.playerCoinsText.emplace_back(&s.createObject("Coins" + std::to_string(i)).addComponent<Text>());
            sc.name_text.emplace_back(&s.createObject("Name" + std::to_string(i)).addComponent<Text>());
            sc.profile_pic.emplace_back(&s.createObject("Pic" + std::to_string(i)).addComponent<Image>());
        }
        sc.daily_reward_panel = ref(&panel(s, "DailyReward", false));
        sc.using_obj = m.mainMenuNewObject;
        sc.Loading = ref(&panel(s, "ModeLoading", false));
        sc.ModeBar = ref(&panel(s, "ModeBar", true));
        for (int i = 0; i < 6; ++i) {
            Object& mode = s.createObject("Mode" + std::to_string(i));
            // Mode 1 is the one locked button: i != 1 is false for it alone, so it neither takes
            // raycasts nor is interactable, while the other five do both.
            mode.addComponent<Image>().raycastTarget = i != 1;
            mode.addComponent<Button>().interactable = i != 1;
            for (const char* child : {"Title", "Subtitle", "Lock"}) s.createObject(child, &mode);
            sc.modes.emplace_back(&mode);
        }

        // The editor's parts are children of this hidden root, so they appear and disappear with
        // it.
        Object& profileRoot = panel(s, "Profile", false);
        auto& ed = profileRoot.addComponent<create_profile>();
        ed.manager_obj = ref(&screenObject);
        ed.profile_pic = Ref<Image>(&s.createObject("Preview", &profileRoot).addComponent<Image>());
        ed.inputField = Ref<InputField>(&s.createObject("NameInput", &profileRoot).addComponent<InputField>());
        // Picture i shows the sprite pic<i>, the same names in the same order as the screen's
        // images, and its highlight has the same index.
        for (int i = 0; i < 3; ++i) {
            auto& img = s.createObject("Picture" + std::to_string(i), &profileRoot).addComponent<Image>();
            img.sprite = "pic" + std::to_string(i);
            ed.images.emplace_back(&img);
            ed.highlighter_images.emplace_back(&s.createObject("Highlight" + std::to_string(i), &profileRoot));
        }
        sc.profile_panel = ref(&profileRoot);

        // The skin reward sits in the reward panel; the mode reward on the mode button's lock.
        Object& skinButton = s.createObject("SkinReward", sc.daily_reward_panel.get());
        skinButton.addComponent<Image>();
        skinButton.addComponent<Button>();
        // The same behaviour serves both rewards; is_skin and is_mode_unlock tell them apart. This
        // one lies under the closed daily reward panel and is inactive in the hierarchy until that
        // opens.
        auto& skin = skinButton.addComponent<BonusReward>();
        skin.is_skin = true;
        skin.t = Ref<Text>(&skinButton.addComponent<Text>());
        skin.panel_to_open = ref(&panel(s, "SkinPopup", false));
        skin.panel_to_open->addComponent<skin_panel>();
        Object& modeTimer = s.createObject("ModeReward");
        auto& mode = modeTimer.addComponent<BonusReward>();
        mode.is_mode_unlock = true;
        mode.t = Ref<Text>(&modeTimer.addComponent<Text>());
        // Mode 3 starts out interactable here, so any locking seen in a test is the reward's
        // doing.
        mode.mode_btn = sc.modes[3];
        mode.lock_panel_to_off = ref(&panel(s, "ModeLock", true));
        mode.panel_to_open = ref(&panel(s, "ModeClaimPanel", false));

        Object& giftButton = s.createObject("Gift", sc.daily_reward_panel.get());
        giftButton.addComponent<GiveCoins>().manager = ref(&screenObject);
    }

    // Needs a loaded scene holding the behaviour, as the result is dereferenced without a check;
    // the same goes for the accessors that follow.
    MainMenu& menu() { return *scene().findFirst<MainMenu>(); }
    manger& screen() { return *scene().findFirst<manger>(); }
    // Found by name because find() also reaches inactive objects, and the profile panel starts
    // hidden.
    create_profile& editor() { return *find("Profile")->getComponent<create_profile>(); }
    BonusReward& skinReward() { return *find("SkinReward")->getComponent<BonusReward>(); }
    BonusReward& modeReward() { return *find("ModeReward")->getComponent<BonusReward>(); }
    std::string text(const char* name) { return find(name)->getComponent<platform::Text>()->text; }

    // A fixed start makes the timed rewards repeatable. The extra quarter second keeps the clock
    // off a whole second, so rounding in a countdown comes into play.
    Clock::time_point clock = Clock::time_point(std::chrono::seconds(1'800'000'000)) + std::chrono::milliseconds(250);
};

}  // namespace mdtest
