#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "level/generate.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "progress/scene_flags.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A scene holding a sky and the root spawner, with a root template of each
// kind and three skies to pick from.
class GenerateTest : public mdtest::EngineTest {
protected:
    Generate& start(int mode, int map, const std::string& sceneName = "GamePlay") {
        Prefs::deleteAll();
        Prefs::setInt("mode_is", mode);
        Prefs::setInt("map_is", map);
        Log::clearRecent();
        // One builder per scene name; it reads the fixture's lists as it builds.
        if (m_names.insert(sceneName).second) {
            addScene(sceneName, [this](Scene& s) {
                s.createObject("Sky").addComponent<Sky>();
                auto& g = s.createObject("Generate").addComponent<Generate>();
                g.gener = &career;
                g.multiplayer_template = &multiplayer;
                g.points_mode = &points;
                g.skyboxes = skies;
            });
        }
        EXPECT_TRUE(engine.loadScene(sceneName));
        frames(1);
        return *scene().findFirst<Generate>(true);
    }
    std::string sky() { return scene().findFirst<Sky>(true)->material; }
    int logged(const std::string& part) {
        int n = 0;
        for (const auto& line : Log::recent()) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    const Template career{"CareerRoot", nullptr};
    const Template multiplayer{"MultiplayerRoot", nullptr};
    const Template points{"PointRoot", nullptr};
    std::vector<std::string> skies{"Dawn", "", "Night"};

private:
    std::set<std::string> m_names;
};

TEST_F(GenerateTest, EachModePlacesItsOwnRoot) {
    struct Case {
        int mode;
        const char* sceneName;
        const char* root;  // empty: none
    };
    const std::vector<Case> cases = {
        {0, "GamePlay", "CareerRoot"}, {0, "Elsewhere", ""}, {1, "GamePlay", "MultiplayerRoot"},
        {2, "GamePlay", ""},           {3, "GamePlay", "PointRoot"}, {7, "GamePlay", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " in " + c.sceneName);
        Generate& g = start(c.mode, 0, c.sceneName);
        EXPECT_EQ(g.mode_is, c.mode);
        const std::string placed = g.spawnedRoot ? g.spawnedRoot->name() : "";
        EXPECT_EQ(placed, c.root);
        EXPECT_EQ(Generate::instance.get() == &g, c.mode == 0);
        EXPECT_FALSE(Generate::active);
    }
}

// "map_is" picks the sky; an index outside the list or an empty entry keeps
// the scene's own sky, and says so once.
TEST_F(GenerateTest, TheStoredEnvironmentPicksTheSkyWithinTheList) {
    struct Case {
        int map;
        const char* sky;
        int lines;
    };
    const std::vector<Case> cases = {{0, "Dawn", 0}, {2, "Night", 0}, {1, "Day", 1}, {3, "Day", 1}, {-1, "Day", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        start(0, c.map);
        EXPECT_EQ(sky(), c.sky);
        EXPECT_EQ(logged("keeping the default sky"), c.lines);
    }
    skies.clear();
    start(0, 2);
    EXPECT_EQ(sky(), "Day");
    EXPECT_EQ(logged("keeping the default sky"), 0);
}

// The run reads the level selection's flag and marks it true, in every mode.
TEST_F(GenerateTest, TheLevelSelectionsFlagIsReadAndThenMarkedTrue) {
    using progress::SceneFlags;
    struct Case {
        bool left;  // what the level selection left in the flag
        int mode;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{false, 1}, Case{true, 3}}) {
        SCOPED_TRACE(std::string(c.left ? "opened before" : "first opening") + ", mode " + std::to_string(c.mode));
        SceneFlags::cutSceneState = c.left;
        Generate& g = start(c.mode, 0);
        EXPECT_EQ(g.levelSelectionSeen, c.left);
        EXPECT_TRUE(SceneFlags::cutSceneState);
    }
    // A second run in a row finds the mark the first one left.
    SceneFlags::cutSceneState = false;
    start(0, 0);
    EXPECT_TRUE(start(0, 0).levelSelectionSeen);
}

}  // namespace
