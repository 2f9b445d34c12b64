/*
 * Tests how a minimap turns world positions into places on a round map. One test calls the
 * projection directly with a table of headings and points. The others build a small scene, run
 * frames so that the minimap refreshes its marker lists, and then read those lists, in which one
 * index stands for the same marker throughout. Where an icon lands on the screen is read from a UI
 * system that the fixture adds to the engine.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kits/minimap/minimap.h"
#include "platform/platform.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

using kits::Minimap;
using kits::MinimapMarker;
using namespace platform;

namespace {

TEST(MinimapProjection, PlacesPointsAroundTheHeadingAndDropsThoseOutOfRange) {
    struct Case {
        const char* what;
        glm::vec3 centre;
        float yaw;
        glm::vec3 world;
        std::optional<glm::vec2> expected;  // radar 100, map radius 50
    };
    // The scale is 50 / 100, so 40 m ahead lands 20 units up the map. With the centre at z = 10 a
    // point at z = 60 is 50 m off and lands at 25. A point at exactly 100 m is kept, on the rim.
    // The diagonal one is about 106 m away and is dropped, although neither coordinate exceeds 100
    // by itself.
    const std::vector<Case> cases = {
        {"ahead, facing +Z", {0, 0, 0}, 0.0f, {0, 0, 40}, glm::vec2(0, 20)},
        {"right, facing +Z", {0, 0, 0}, 0.0f, {40, 0, 0}, glm::vec2(20, 0)},
        {"ahead, facing +X", {0, 0, 0}, 90.0f, {40, 0, 0}, glm::vec2(0, 20)},
        {"+Z is left when facing +X", {0, 0, 0}, 90.0f, {0, 0, 40}, glm::vec2(-20, 0)},
        {"behind, facing -Z", {0, 0, 0}, 180.0f, {0, 0, 40}, glm::vec2(0, -20)},
        {"relative to the centre", {10, 0, 10}, 0.0f, {10, 0, 60}, glm::vec2(0, 25)},
        {"height does not count", {0, 0, 0}, 0.0f, {0, 500, 100}, glm::vec2(0, 50)},
        {"just beyond the radar", {0, 0, 0}, 0.0f, {0, 0, 100.5f}, std::nullopt},
        {"diagonally beyond it", {0, 0, 0}, 0.0f, {75, 0, 75}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Minimap::project(c.centre, c.yaw, c.world, 100.0f, 50.0f);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (!got) continue;
        EXPECT_NEAR(got->x, c.expected->x, 1e-3f) << c.what;
        EXPECT_NEAR(got->y, c.expected->y, 1e-3f) << c.what;
    }
}

// A 200 × 200 map at the centre of a 1920 × 1080 canvas, tracking a player,
// with three markers: near ahead, near right, far away.
class MinimapTest : public mdtest::EngineTest {
protected:
    MinimapTest() {
        load([this](Scene& s) {
            player = &s.createObject("Player");
            Object& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            Object& map = s.createObject("Map", &canvas);
            map.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, 0.0f, 200.0f, 200.0f);
            minimap = &map.addComponent<Minimap>();
            minimap->setTarget(player->transform());
            minimap->setMaxRadarDistance(50.0f);
            ahead = &marker(s, "Ahead", {0, 0, 25}, {1, 0, 0, 1});
            right = &marker(s, "Right", {50, 0, 0}, {0, 1, 0, 1});
            far = &marker(s, "Far", {0, 0, 80}, {0, 0, 1, 1});
        });
        ui.setScreenSize(1920, 1080);
        engine.addSystem(ui);
    }
    // The engine belongs to the base class and outlives `ui`, so the system has to leave it before
    // the member is destroyed.
    ~MinimapTest() override { engine.removeSystem(ui); }

    static Object& marker(Scene& s, const char* name, glm::vec3 at, glm::vec4 colour) {
        Object& o = s.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<MinimapMarker>().color = colour;
        return o;
    }
    // Where the icon of marker `i` is drawn, in pixels from the top-left.
    glm::vec2 iconCentre(size_t i) {
        // Lays the scene out again on demand, so the result matches the latest frame. An icon that
        // is missing or has no element gives (-1, -1), which no icon on this centred map can have.
        ui.layout(scene());
        Object* icon = minimap->object().findChild("Icon" + std::to_string(i));
        const UiSystem::Element* e = icon ? ui.find(*icon) : nullptr;
        if (!e) return glm::vec2(-1.0f);
        return (e->rect.min + e->rect.max) * 0.5f;
    }

    UiSystem ui{engine};
    Object* player = nullptr;
    Minimap* minimap = nullptr;
    Object* ahead = nullptr;
    Object* right = nullptr;
    Object* far = nullptr;
};

TEST_F(MinimapTest, MarkersWithinTheRadarAreDrawnWhereTheyLieAndTheRestHidden) {
    frames(1);
    ASSERT_EQ(minimap->markerObjects.size(), 3u);
    // "Far" stands 80 m away, beyond the 50 m radar. It keeps its entry in the lists and is marked
    // as not shown.
    EXPECT_EQ(minimap->markerShown, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(minimap->shownCount, 2);
    // The map's radius (100 units) is the radar's 50 m: 2 units a metre.
    EXPECT_EQ(minimap->markerPositions[0], glm::vec2(0, 50));
    // 50 m to the right is exactly the radar's range: 50 x 2 = 100 units, on the rim and still
    // shown.
    EXPECT_EQ(minimap->markerPositions[1], glm::vec2(100, 0));
    // On the screen, y grows downwards from the centre (960, 540).
    EXPECT_EQ(iconCentre(0), glm::vec2(960, 490));
    EXPECT_EQ(iconCentre(1), glm::vec2(1060, 540));
    EXPECT_EQ(iconCentre(2), glm::vec2(-1.0f)) << "not laid out while hidden";
    Object* icon0 = minimap->object().findChild("Icon0");
    EXPECT_EQ(icon0->getComponent<Image>()->color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(icon0->getComponent<Image>()->raycastTarget) << "icons never take a press";
}

TEST_F(MinimapTest, TheMapTurnsAndMovesWithTheTrackedObject) {
    player->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X: "Right" is now ahead
    frames(1);
    EXPECT_NEAR(minimap->markerPositions[1].x, 0.0f, 1e-3f);
    EXPECT_NEAR(minimap->markerPositions[1].y, 100.0f, 1e-3f);
    // "Ahead" lies 25 m along +Z, which is to the left when facing +X, so it lands at -50.
    EXPECT_NEAR(minimap->markerPositions[0].x, -50.0f, 1e-3f);

    // The player still faces +X, but the map no longer turns with it, so +Z points up again. From
    // z = 40, "Far" is 40 m ahead (80 units), "Ahead" is 15 m behind (-30 units), and "Right" is
    // about 64 m away, out of range.
    minimap->rotateWithTarget = false;
    player->transform().setPosition({0, 0, 40});  // "Far" comes within range, "Right" goes out of it
    frames(1);
    EXPECT_EQ(minimap->markerShown, (std::vector<int>{1, 0, 1}));
    EXPECT_NEAR(minimap->markerPositions[2].y, 80.0f, 1e-3f);
    EXPECT_NEAR(minimap->markerPositions[0].y, -30.0f, 1e-3f);
}

TEST_F(MinimapTest, MarkersThatGoAwayLeaveTheMap) {
    frames(1);
    // Covers both ways for a marker to go: one is switched off and the other destroyed. Either way
    // its entry leaves the list instead of staying there as hidden.
    right->setActive(false);
    scene().destroy(*ahead);
    frames(2);
    ASSERT_EQ(minimap->markerObjects.size(), 1u);
    EXPECT_EQ(minimap->markerObjects[0].get(), far);
    int activeIcons = 0;
    for (size_t i = 0; i < minimap->object().childCount(); ++i) activeIcons += minimap->object().child(i)->activeSelf();
    EXPECT_EQ(activeIcons, 0) << "the far marker is hidden and the gone ones have no icon";

    // At 100 m the far marker would be in range, so the zero below comes from the missing target
    // and not from the distance.
    minimap->setMaxRadarDistance(100.0f);
    minimap->setTarget(static_cast<Object*>(nullptr));
    frames(1);
    EXPECT_EQ(minimap->shownCount, 0) << "nothing to centre on, nothing shown";
}

}  // namespace
