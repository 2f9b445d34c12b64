/*
 * Loads the CarRobotSelection scene into a fresh engine for each test and checks how it is wired
 * and laid out, without pressing a button. The first test walks the object tree for button
 * bindings, the second looks at the references and list sizes held by the menu and the mode
 * screen, and the third lays out both panels and compares rectangles. Rectangles come from the
 * last layout call, so a panel has to be switched on and laid out before its controls are looked
 * up.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "frontend/main_menu.h"
#include "frontend/manger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// The comparisons are strict, so rectangles that merely touch do not overlap: with a.max.x and
// b.min.x both 100, 100 < 100 is false.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Appends the object itself before its children, depth first. There is no test of the active flag
// here, so hidden panels are walked like shown ones.
void collect(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

// The pointers are borrowed from the scene and hold only as long as its objects do.
std::vector<Object*> everything(Scene& scene) {
    std::vector<Object*> all;
    for (const auto& root : scene.roots()) collect(*root, all);
    return all;
}

// The log echo is off while a test runs and comes back on in the destructor. The load is checked
// with EXPECT because a constructor cannot use ASSERT, which returns; scene() dereferences the
// active scene and so relies on that load having worked.
class FrontEndScene : public ::testing::Test {
protected:
    FrontEndScene() {
        Log::setEcho(false);
        EXPECT_TRUE(engine.loadScene("CarRobotSelection"));
    }
    ~FrontEndScene() override { Log::setEcho(true); }
    Scene& scene() { return *engine.activeScene(); }
    Engine engine;
};

// A button bound to an operation its target does not have only logs when
// pressed, so a misspelt name in the scene would pass unseen.
TEST_F(FrontEndScene, EveryButtonCallsAnOperationItsTargetHas) {
    int bindings = 0;
    for (Object* o : everything(scene())) {
        const auto* button = o->getComponent<Button>();
        if (!button) continue;
        for (const auto& b : button->onClick) {
            SCOPED_TRACE(o->name() + " -> " + b.op);
            // Fatal, since the next line dereferences the target.
            ASSERT_TRUE(b.target.get());
            EXPECT_TRUE(b.target->hasOperation(b.op));
            ++bindings;
        }
    }
    // Keeps the test from passing on nothing: if the walk found no buttons, the checks in the loop
    // would never run.
    EXPECT_GT(bindings, 40);
}

TEST_F(FrontEndScene, TheMenuAndTheModeScreenHaveEveryPanelTheySwitch) {
    const MainMenu* menu = scene().findFirst<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // Walks pointers to the references, so a failure concerns the menu's own fields and no copies
    // are made.
    for (const Ref<Object>* panel : {&menu->CarRobotSelectionObject, &menu->mainMenuNewObject, &menu->RobotGunSelection,
                                     &menu->GunSelection, &menu->mode_selection, &menu->using_obj, &menu->loading,
                                     &menu->exitPanel, &menu->shareConfirmation}) {
        EXPECT_TRUE(panel->get());
    }
    EXPECT_EQ(menu->mode_selection->name(), "mode_selection");
    ASSERT_EQ(menu->animators.size(), 4u);
    for (const auto& a : menu->animators) {
        // Both the animator and its controller must be there before the layer lookup below. An
        // index of 0 or more then means that the first layer has a Pulse state.
        ASSERT_TRUE(a.get() && a->controller());
        EXPECT_GE(a->controller()->layers.at(0).stateIndex("Pulse"), 0);
        EXPECT_FALSE(a->enabled());  // the menu's delayed calls switch them on
    }
    ASSERT_EQ(menu->mainMenuAudioClips.size(), 2u);

    const manger* screen = scene().findFirst<manger>();
    ASSERT_NE(screen, nullptr);
    // A wrong count here lets the test carry on, hence the separate fatal size check before
    // modes[1] is indexed.
    EXPECT_EQ(screen->modes.size(), 6u);
    // The second mode button's third child is its lock.
    ASSERT_GT(screen->modes.size(), 1u);
    ASSERT_NE(screen->modes[1]->child(2), nullptr);
    EXPECT_EQ(screen->modes[1]->child(2)->name(), "Lock");
    EXPECT_EQ(screen->playerCoinsText.size(), 2u);
    EXPECT_EQ(screen->name_text.size(), 2u);
    EXPECT_EQ(screen->profile_pic.size(), 2u);
    EXPECT_FALSE(screen->images.empty());
    for (const Ref<Object>* o : {&screen->daily_reward_panel, &screen->profile_panel, &screen->Loading, &screen->ModeBar})
        EXPECT_TRUE(o->get());
}

// The main panel and the mode screen at a desktop's and a phone's size: on
// the screen, clear of each other and of the advert strip along the bottom.
TEST_F(FrontEndScene, MenusFitTheScreenAndKeepClearOfTheBanner) {
    // The controls are paths below the panel. All the controls of one entry are compared with one
    // another, so a container such as MenuCard must not be listed beside its own buttons.
    struct Screen {
        std::string panel;
        std::vector<std::string> controls;
    };
    const Screen screens[] = {
        {"Canvas/MainMenuPanel",
         {"MenuCard/PlayButton", "MenuCard/ModesButton", "MenuCard/OpenWorldButton", "MenuCard/DerbyButton",
          "MenuCard/RobotsButton", "MenuCard/RobotGunsButton", "MenuCard/CarGunsButton", "BottomBar/RewardsButton",
          "BottomBar/MoreGamesButton", "BottomBar/RateButton", "BottomBar/ShareButton", "BottomBar/ExitButton",
          "ProfileButton", "CoinChip", "Title"}},
        {"Canvas/mode_selection",
         {"ModeBar/CareerMode", "ModeBar/MultiplayerMode", "ModeBar/TitanMode", "ModeBar/PointMode", "ModeBar/ZombieMode",
          "ModeBar/OpenWorldMode", "EnvBar/SkyDAY", "EnvBar/SkySUNSET", "EnvBar/SkyNIGHT", "ModeBack",
          "ModeProfileButton", "ModeCoinChip", "Title"}},
    };
    // The menu puts the banner up as it starts.
    engine.step(1.0 / 60.0);
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080)}) {
        UiSystem ui(engine);
        ui.setScreenSize(size.x, size.y);
        // A first layout gives the banner its rectangle; the lookup below depends on it.
        ui.layout(scene());
        Object* banner = scene().findPath("AdService/Banner");
        ASSERT_TRUE(banner && banner->activeInHierarchy());
        // Y grows downwards, so the smallest y of the banner is its upper edge and the lowest line
        // a control may reach.
        const float bannerTop = ui.find(*banner)->rect.min.y;
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.panel + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            // Both panels go off before one comes on, so the panel of the previous round cannot
            // stay active beside this one.
            for (const char* p : {"Canvas/MainMenuPanel", "Canvas/mode_selection"}) scene().findPath(p)->setActive(false);
            Object* panel = scene().findPath(s.panel);
            ASSERT_NE(panel, nullptr);
            panel->setActive(true);
            // Laid out again because the active panel has changed since the banner was measured.
            ui.layout(scene());
            std::vector<ScreenRect> rects;
            for (const std::string& path : s.controls) {
                Object* o = panel->findChild(path);
                ASSERT_NE(o, nullptr) << path;
                const auto* e = ui.find(*o);
                ASSERT_NE(e, nullptr) << path;
                const ScreenRect r = e->rect;
                EXPECT_GE(r.min.x, 0.0f) << path;
                EXPECT_GE(r.min.y, 0.0f) << path;
                EXPECT_LE(r.max.x, static_cast<float>(size.x)) << path;
                EXPECT_LE(r.max.y, bannerTop) << path;
                // Compares with the controls already measured, so each pair is met once and none
                // meets itself: the 15 controls of the main panel make 105 pairs. A missing
                // control ends the test above, which keeps the indexes of rects and s.controls in
                // step.
                for (size_t i = 0; i < rects.size(); ++i) EXPECT_FALSE(overlap(r, rects[i])) << path << " over " << s.controls[i];
                rects.push_back(r);
            }
        }
    }
}

}  // namespace
