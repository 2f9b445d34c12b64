#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to 10
// beside x from 10 to 20 fails 10 < 10 and gives false.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct Layout {
    std::string canvas;
    std::vector<std::string> parts;  // paths under the canvas, each shown for the check
};

// Every part of each HUD shown at once, even those the level shows only at
// times (the stick hint, the siren, the points), so no pair can collide later.
// A level counts objectives or points, never both: the two share a place,
// so each HUD is checked once with either.
const Layout kHuds[] = {
    {"RobotCanvas",
     {"HealthIcon", "HealthBar", "HealthPercent", "PercentSign", "ClockIcon", "Clock", "ClockText", "Minimap",
      "ObjectivePanel", "LevelPanel", "CoinPanel", "PauseButton", "SettingsPanel", "TouchPad",
      "TransformButton", "LeaveMeAlone", "JoystickRegion", "JoystickRegion/Hint", "KillNotice",
      "DontHarmCivilians", "WarningBuzzer"}},
    {"RobotCanvas", {"PointsPanel", "LevelPanel", "Minimap", "CoinPanel", "PauseButton", "SettingsPanel", "HealthPercent"}},
    {"CarCanvas",
     {"HealthIcon", "HealthBar", "HealthPercent", "PercentSign", "ClockIcon", "Clock", "ClockText", "Minimap",
      "ObjectivePanel", "RobotButton", "FlyButton", "SirenButton", "PauseButton"}},
    {"CarCanvas", {"PointsPanel", "Minimap", "PauseButton", "HealthPercent"}},
    {"FlyingCarCanvas",
     {"HealthIcon", "HealthBar", "HealthPercent", "PercentSign", "ClockIcon", "Clock", "ClockText", "Minimap",
      "ObjectivePanel", "PauseButton", "ThrottleCaption", "Throttle", "CarButton", "RobotButton", "MissileButton"}},
    {"FlyingCarCanvas", {"PointsPanel", "Minimap", "PauseButton", "HealthPercent"}},
    {"HeliCanvas",
     {"HealthIcon", "HealthBar", "HealthPercent", "PercentSign", "ClockIcon", "Clock", "ClockText", "Minimap",
      "ObjectivePanel", "PauseButton", "RobotButton"}},
    {"HeliCanvas", {"PointsPanel", "Minimap", "PauseButton", "HealthPercent"}},
    {"DragonCanvas",
     {"HealthIcon", "HealthBar", "HealthPercent", "PercentSign", "ClockIcon", "Clock", "ClockText", "Minimap",
      "ObjectivePanel", "PauseButton", "RobotButton"}},
    {"DragonCanvas", {"PointsPanel", "Minimap", "PauseButton", "HealthPercent"}},
    {"RaceCanvas", {"Figures/Position", "Figures/Lap", "Figures/RaceClock", "Figures/Minimap", "Figures/PauseButton"}},
    // The win panel: the reward, its coin burst and the labelled balance, clear of the title and the buttons.
    {"MatchCanvas",
     {"WinPanel", "WinPanel/Card/Title", "WinPanel/Card/RewardCaption", "WinPanel/Card/WinCoins", "WinPanel/Card/Gem0",
      "WinPanel/Card/Gem1", "WinPanel/Card/Gem2", "WinPanel/Card/BalanceCaption", "WinPanel/Card/BalanceCoin",
      "WinPanel/Card/CoinBalance", "WinPanel/Card/NextButton", "WinPanel/Card/DoubleButton",
      "WinPanel/Card/ReplayButton", "WinPanel/Card/MenuButton"}},
};

}  // namespace

TEST(HudLayout, NoTwoPartsOverlapAndAllAreOnScreen) {
    Log::setEcho(false);
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080), glm::ivec2(1920, 1080)}) {
        Engine engine;
        UiSystem ui(engine);
        ui.setScreenSize(screen.x, screen.y);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        Scene& scene = *engine.activeScene();
        for (const Layout& hud : kHuds) {
            SCOPED_TRACE(hud.canvas + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            Object* canvas = scene.findPath(hud.canvas);
            ASSERT_NE(canvas, nullptr);
            canvas->setActive(true);
            std::vector<Object*> parts;
            // Canvas and parts are all switched on before the layout runs, so the rectangles come
            // from a single pass with everything showing.
            for (const std::string& path : hud.parts) {
                Object* o = canvas->findChild(path);
                ASSERT_NE(o, nullptr) << path;
                o->setActive(true);
                parts.push_back(o);
            }
            ui.layout(scene);
            std::vector<ScreenRect> rects;
            // A missing element ends the test, so rects[i] belongs to parts[i] whenever the pair
            // check below is reached.
            for (size_t i = 0; i < parts.size(); ++i) {
                const UiSystem::Element* e = ui.find(*parts[i]);
                ASSERT_NE(e, nullptr) << hud.parts[i];
                const ScreenRect& r = e->rect;
                EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= screen.x && r.max.y <= screen.y)
                    << hud.parts[i] << " leaves the screen";
                rects.push_back(r);
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                // Starting at i + 1 takes each pair once and never compares a part with itself;
                // the 11 parts of CarCanvas make 55 pairs.
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    // A child lies inside its parent by design.
                    if (parts[j]->isChildOf(*parts[i]) || parts[i]->isChildOf(*parts[j])) continue;
                    EXPECT_FALSE(overlap(rects[i], rects[j])) << hud.parts[i] << " overlaps " << hud.parts[j];
                }
            }
            // Hides this canvas again so that it is not showing while the next one is laid out.
            canvas->setActive(false);
        }
    }
    Log::setEcho(true);
}

// The mission dialog is the one thing to read while it is up: whatever of a
// HUD lies under it is drawn before the shade that covers the whole screen,
// so no button shows through the card or half across its edge, and no press
// reaches one.
TEST(HudLayout, TheMissionDialogCoversTheHud) {
    Log::setEcho(false);
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        Engine engine;
        UiSystem ui(engine);
        ui.setScreenSize(screen.x, screen.y);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        Scene& scene = *engine.activeScene();
        for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
        Object* dialog = scene.findPath("MissionCanvas/MissionDialog");
        Object* shade = scene.findPath("MissionCanvas/MissionBackdrop");
        ASSERT_TRUE(dialog && dialog->activeInHierarchy());
        ASSERT_TRUE(shade && shade->activeInHierarchy());
        EXPECT_GE(dialog->getComponent<Image>()->color.a, 0.95f);
        ui.layout(scene);
        const UiSystem::Element* shadeAt = ui.find(*shade);
        ASSERT_NE(shadeAt, nullptr);
        EXPECT_EQ(shadeAt->rect.min, glm::vec2(0.0f));
        EXPECT_EQ(shadeAt->rect.max, glm::vec2(screen));
        int buttons = 0;
        for (const UiSystem::Element& e : ui.elements()) {
            Object* o = e.object.get();
            if (!o || o == shade || o == dialog || o->isChildOf(*dialog)) continue;
            if (!o->getComponent<Image>() && !o->getComponent<Text>()) continue;  // draws nothing
            EXPECT_LT(e.drawIndex, shadeAt->drawIndex) << o->name() << " is drawn over the dialog's shade";
            if (!o->getComponent<Button>()) continue;
            ++buttons;
            EXPECT_FALSE(overlap(e.rect, ui.find(*dialog)->rect)) << o->name() << " lies across the dialog's card";
            const glm::vec2 centre = 0.5f * (e.rect.min + e.rect.max);
            Object* hit = ui.pick(centre);
            EXPECT_TRUE(hit == shade || hit == dialog || (hit && hit->isChildOf(*dialog)))
                << "a press on " << o->name() << " reaches " << (hit ? hit->name() : std::string("nothing"));
        }
        EXPECT_GE(buttons, 5) << "the HUD's buttons are up under the dialog";
    }
    Log::setEcho(true);
}

// The flying car is drawn in the middle of the screen, low, under the
// crosshair: its buttons keep to the columns at the side, clear of it.
TEST(HudLayout, TheFlyingCarsButtonsLeaveTheCarInView) {
    Log::setEcho(false);
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080)}) {
        Engine engine;
        UiSystem ui(engine);
        ui.setScreenSize(screen.x, screen.y);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        Scene& scene = *engine.activeScene();
        Object* hud = scene.findPath("FlyingCarCanvas");
        ASSERT_NE(hud, nullptr);
        hud->setActive(true);
        ui.layout(scene);
        const ScreenRect middle{{screen.x * 0.4f, screen.y * 0.3f}, {screen.x * 0.6f, screen.y * 0.9f}};
        for (const char* name : {"MissileButton", "CarButton", "RobotButton", "Throttle"}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            const UiSystem::Element* e = ui.find(*hud->findChild(name));
            ASSERT_NE(e, nullptr);
            EXPECT_FALSE(overlap(e->rect, middle)) << "over the car";
        }
        // The missile button sits in the column of the other buttons.
        const ScreenRect missile = ui.find(*hud->findChild("MissileButton"))->rect;
        const ScreenRect land = ui.find(*hud->findChild("CarButton"))->rect;
        EXPECT_NEAR(missile.min.x, land.min.x, 1.0f);
        EXPECT_NEAR(missile.max.x, land.max.x, 1.0f);
    }
    Log::setEcho(true);
}
