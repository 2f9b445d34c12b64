/*
 * Loads the selection scenes from the built-in scene list into new engines and checks them from
 * outside. The first test is geometric: a table names a scene, a root and parts below it, the test
 * switches those objects on, lays the scene out at three screen sizes and compares rectangles. The
 * other two tests need no layout and read the fields of the selection behaviours, first for the
 * preview scene's panels and then for the level buttons of four stored modes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/car_gun_selection_manager.h"
#include "frontend/car_selection.h"
#include "frontend/level_selection.h"
#include "frontend/robot_gun_selection.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Strict comparisons, so two rectangles that merely share an edge do not overlap. With a spanning
// x 0 to 100 and b spanning 100 to 200, b.min.x < a.max.x is 100 < 100, which is false.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// One round of the overlap check: the parts listed together are compared pairwise. A root may have
// several rows, as where one row holds StatsCard as a whole among its neighbours and the next row
// holds the pieces inside that card.
struct Layout {
    std::string scene;
    std::string root;
    std::vector<std::string> parts;  // paths under the root, each shown for the check
};

// Every control of each selection screen shown at once, the buy and select
// buttons apart (they take turns in one place).
const Layout kScreens[] = {
    {"SelectionPreview", "SelectionCanvas/RobotSelection",
     {"RobotSelectionBack", "Title", "Coins", "StatsCard", "PreviousRobot", "NextRobot", "BuyButton",
      "RobotSelectionCarGuns"}},
    {"SelectionPreview", "SelectionCanvas/RobotSelection",
     {"StatsCard/Name", "StatsCard/StatPower", "StatsCard/StatWeight", "StatsCard/StatGrip", "StatsCard/StatShiftTime",
      "StatsCard/WatchVideo"}},
    {"SelectionPreview", "SelectionCanvas/RobotGunSelection",
     {"RobotGunSelectionBack", "Title", "Coins", "StatsCard", "QuickStart", "PreviousGun", "NextGun", "SelectButton"}},
    {"SelectionPreview", "SelectionCanvas/RobotGunSelection",
     {"StatsCard/Name", "StatsCard/StatDamage", "StatsCard/StatRange", "StatsCard/StatRecoil",
      "StatsCard/VideoUnlock/VideoCount", "StatsCard/VideoUnlock/WatchVideo1"}},
    {"SelectionPreview", "SelectionCanvas/CarGunSelection",
     {"Content/CarGunSelectionBack", "Content/Title", "Content/Coins", "Content/StatsCard", "Content/PreviousCarGun",
      "Content/NextCarGun", "Content/BuyButton"}},
    {"LevelSelection", "LevelCanvas",
     {"LevelSelectionBack", "Title", "Hint", "Coins", "PreviousPage", "NextPage", "PageNumber", "Page0/Level1",
      "Page0/Level4", "Page0/Level5", "Page0/Level8"}},
};

}  // namespace

// Each screen size is paired with each row and gets its own engine, so objects switched on for one
// row cannot disturb the next.
TEST(SelectionLayout, NoTwoControlsOverlapAndAllAreOnScreen) {
    Log::setEcho(false);
    // 1280x720 and 1920x1080 have the same 16:9 shape at different scales, while 2340x1080 is
    // wider, about 2.17 to 1, and shows whether anchored controls still keep apart and inside when
    // the shape changes.
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080), glm::ivec2(1920, 1080)}) {
        for (const Layout& layout : kScreens) {
            SCOPED_TRACE(layout.root + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            Engine engine;
            UiSystem ui(engine);
            ui.setScreenSize(screen.x, screen.y);
            ASSERT_TRUE(engine.loadScene(layout.scene));
            Scene& scene = *engine.activeScene();
            Object* root = scene.findPath(layout.root);
            ASSERT_NE(root, nullptr);
            // The selection panels come hidden, and an object shows only if its ancestors are
            // active too, so the walk goes from the root up to the top of the tree.
            for (Object* o = root; o; o = o->parent()) o->setActive(true);
            std::vector<Object*> parts;
            for (const std::string& path : layout.parts) {
                Object* o = root->findChild(path);
                ASSERT_NE(o, nullptr) << path;
                // Switches on the part and what lies between it and the root, which is already on.
                // For StatsCard/VideoUnlock/VideoCount that is VideoCount, VideoUnlock and
                // StatsCard. This has to happen before the layout below.
                for (Object* up = o; up && up != root; up = up->parent()) up->setActive(true);
                parts.push_back(o);
            }
            ui.layout(scene);
            std::vector<ScreenRect> rects;
            for (size_t i = 0; i < parts.size(); ++i) {
                const UiSystem::Element* e = ui.find(*parts[i]);
                // Stopping here on a missing element keeps rects in step with parts, so that index
                // i means the same control in both lists and in layout.parts.
                ASSERT_NE(e, nullptr) << layout.parts[i];
                const ScreenRect& r = e->rect;
                // The bounds are inclusive: a control may touch the screen's edge, so a max.x of
                // exactly 1280 passes on a 1280 wide screen.
                EXPECT_TRUE(r.min.x >= 0.0f && r.min.y >= 0.0f && r.max.x <= screen.x && r.max.y <= screen.y)
                    << layout.parts[i] << " leaves the screen";
                rects.push_back(r);
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                // Starting at i + 1 compares each pair once and no control with itself; eight
                // parts make 28 pairs.
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    // A control nested in another normally lies on top of it, so such a pair is no
                    // clash.
                    if (parts[j]->isChildOf(*parts[i]) || parts[i]->isChildOf(*parts[j])) continue;
                    EXPECT_FALSE(overlap(rects[i], rects[j])) << layout.parts[i] << " overlaps " << layout.parts[j];
                }
            }
        }
    }
    Log::setEcho(true);
}

// What the front-end scene relies on: three hidden panels, each behaviour
// given everything it shows, and one model per robot, gun and body.
TEST(SelectionPanels, EveryPanelComesHiddenWithItsPiecesInPlace) {
    Log::setEcho(false);
    Engine engine;
    ASSERT_TRUE(engine.loadScene("SelectionPreview"));
    Scene& scene = *engine.activeScene();
    for (const char* path : {"SelectionCanvas/RobotSelection", "SelectionCanvas/RobotGunSelection",
                             "SelectionCanvas/CarGunSelection", "RobotStage", "RobotGunStage", "CarGunStage"}) {
        Object* o = scene.findPath(path);
        ASSERT_NE(o, nullptr) << path;
        // activeSelf looks at the object's own flag, so a panel that is merely hidden by its
        // parent does not pass.
        EXPECT_FALSE(o->activeSelf()) << path;
    }
    // The loop above has asserted that the three canvas paths exist, so here and below the result
    // of findPath is used directly.
    const auto* robots = scene.findPath("SelectionCanvas/RobotSelection")->getComponent<CarSelection>();
    ASSERT_NE(robots, nullptr);
    EXPECT_EQ(robots->Cars.size(), static_cast<size_t>(CarSelection::kPaintedRobots));
    // One price per robot: the two lists have to grow together.
    EXPECT_EQ(robots->coinPrices.size(), robots->Cars.size());
    EXPECT_EQ(robots->statsFIllerImages.size(), 4u);
    EXPECT_EQ(robots->power.size(), 3u);
    // A braced list has a single element type, so these six references share one; the remaining
    // references are tested on their own below.
    for (const auto& r : {robots->nextButton, robots->previousButton, robots->buyButton, robots->selectButton,
                          robots->NotEnoughCoins, robots->LoadingDailog}) {
        EXPECT_TRUE(r);
    }
    EXPECT_TRUE(robots->LoadingFiller && robots->buyButtonText && robots->playerCoinsText);

    const auto* guns = scene.findPath("SelectionCanvas/RobotGunSelection")->getComponent<RobotGunSelection>();
    ASSERT_NE(guns, nullptr);
    EXPECT_EQ(guns->Weapons.size(), static_cast<size_t>(RobotGunSelection::kGuns));
    // The reward buttons and the damage figures must match Weapons in length, one entry for each
    // gun.
    EXPECT_EQ(guns->rewardedButtons.size(), guns->Weapons.size());
    EXPECT_EQ(guns->damage.size(), guns->Weapons.size());
    EXPECT_EQ(guns->statsFIllerImages.size(), 3u);
    EXPECT_TRUE(guns->videoAdButton && guns->videoAdText && guns->LoadingFiller);

    const auto* carGuns = scene.findPath("SelectionCanvas/CarGunSelection")->getComponent<CarGunSelectionManager>();
    ASSERT_NE(carGuns, nullptr);
    // Fatal on a wrong size, since the loop below would pass without checking anything if the list
    // were empty.
    ASSERT_EQ(carGuns->weaponParent.size(), 2u);
    EXPECT_EQ(carGuns->carsWithWeapons.size(), 2u);
    for (const auto& parent : carGuns->weaponParent) {
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->childCount(), static_cast<size_t>(CarGunSelectionManager::kGuns));
    }
    EXPECT_EQ(carGuns->rewardedButtons.size(), static_cast<size_t>(CarGunSelectionManager::kGuns));
    Log::setEcho(true);
}

// The level selection has a button for every level of the mode, eight to a page.
TEST(LevelSelectionScene, OneButtonPerLevelOfTheStoredMode) {
    Log::setEcho(false);
    // Each pair is a stored mode and the number of buttons expected for it.
    const std::pair<int, size_t> modes[] = {{0, 40}, {2, 8}, {3, 24}, {1, 4}};
    for (const auto& [mode, buttons] : modes) {
        SCOPED_TRACE(mode);
        Engine engine;
        // The mode has to be stored before the scene loads, because the button list is read
        // straight after loading, with no frame run in between.
        Prefs::setInt("mode_is", mode);
        ASSERT_TRUE(engine.loadScene("LevelSelection"));
        const auto* sel = engine.activeScene()->findPath("LevelSelection")->getComponent<LevelSelection>();
        ASSERT_NE(sel, nullptr);
        EXPECT_EQ(sel->LevelButtons.size(), buttons);
        // Rounds up to whole pages of eight: 40 buttons give 47 / 8 = 5, 24 give 31 / 8 = 3 and 8
        // give 15 / 8 = 1. Mode 1 is left out of the page count.
        if (mode != 1) { EXPECT_EQ(sel->halfs.size(), (buttons + 7) / 8); }
        for (const auto& b : sel->LevelButtons) {
            ASSERT_TRUE(b);
            ASSERT_GE(b->childCount(), 2u);
            EXPECT_NE(b->child(0)->getComponent<Text>(), nullptr);
        }
    }
    Log::setEcho(true);
}
