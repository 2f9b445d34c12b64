/*
 * Loads each scene in the global catalog, runs one frame, then walks its object tree and checks
 * that every button binding has a target with the named operation. everyScene feeds the
 * parameterised suite, so a newly catalogued scene gets its own test with no change here. The last
 * test pins names the catalog must hold, since a scene missing from it would go unchecked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/widgets.h"

using namespace platform;

namespace {

std::vector<std::string> everyScene() {
    std::vector<std::string> names;
    for (const auto& entry : SceneCatalog::global().entries()) names.push_back(entry.name);
    return names;
}

// Puts an object before its children, depth first, without asking whether it is active, so buttons
// on hidden panels are checked too.
void collect(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

class SceneButtons : public ::testing::TestWithParam<std::string> {};

}  // namespace

// A button bound to an operation its target lacks only logs when pressed, so
// a misspelt name in any scene would pass unseen. Bindings made as the scene
// starts count too.
TEST_P(SceneButtons, EveryButtonCallsAnOperationItsTargetHas) {
    Log::setEcho(false);
    Engine engine;
    ASSERT_TRUE(engine.loadScene(GetParam()));
    engine.step(1.0 / 60.0);
    Log::setEcho(true);
    std::vector<Object*> all;
    for (const auto& root : engine.activeScene()->roots()) collect(*root, all);
    for (Object* o : all) {
        const auto* button = o->getComponent<Button>();
        if (!button) continue;
        for (const auto& b : button->onClick) {
            SCOPED_TRACE(GetParam() + ": " + o->name() + " -> " + b.op);
            // Fatal, because the next line goes through the target.
            ASSERT_TRUE(b.target.get());
            EXPECT_TRUE(b.target->hasOperation(b.op));
        }
    }
}

// The scene name ends the test's name, so gtest needs it unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Catalog, SceneButtons, ::testing::ValuesIn(everyScene()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SceneCatalogButtons, TheCatalogHoldsTheGameAndItsTestScenes) {
    const std::vector<std::string> names = everyScene();
    for (const char* scene : {"CarRobotSelection", "LevelSelection", "GamePlay", "MatchSandbox", "UiNavSandbox"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), scene), names.end()) << scene;
    }
}
