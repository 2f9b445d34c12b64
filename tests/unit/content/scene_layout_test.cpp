#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/stage.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// The scenes a player or a tester looks at: build index 100 and up, and the
// showcase.
std::vector<SceneCatalog::Entry> testScenes() {
    std::vector<SceneCatalog::Entry> out;
    for (const auto& entry : SceneCatalog::global().entries()) {
        if (entry.buildIndex >= 100 || entry.name == "Showcase") out.push_back(entry);
    }
    return out;
}

struct ToggleRow {
    std::string name;
    ScreenRect box, label;
    std::string text;
};

// Every toggle of a scene with the rectangle of its labelled child, laid out
// on the reference screen.
std::vector<ToggleRow> toggleRows(const std::string& scene) {
    Engine engine;
    UiSystem ui(engine);
    ui.setScreenSize(1920, 1080);
    EXPECT_TRUE(engine.loadScene(scene));
    ui.layout(*engine.activeScene());
    std::vector<ToggleRow> rows;
    for (const auto& e : ui.elements()) {
        Object* o = e.object.get();
        if (!o || !o->getComponent<Toggle>()) continue;
        for (size_t i = 0; i < o->childCount(); ++i) {
            Object* child = o->child(i);
            const Text* text = child->getComponent<Text>();
            const auto* label = ui.find(*child);
            if (text && label) rows.push_back({o->name(), e.rect, label->rect, text->text});
        }
    }
    return rows;
}

}  // namespace

TEST(ToggleLabels, StartAGapAfterTheBoxAndCentreOnIt) {
    int toggles = 0;
    for (const auto& scene : testScenes()) {
        for (const ToggleRow& row : toggleRows(scene.name)) {
            SCOPED_TRACE(scene.name + "/" + row.name);
            ++toggles;
            const float side = row.box.size().y;
            EXPECT_NEAR(row.label.min.x, row.box.min.x + side * (1.0f + content::kToggleLabelGap), 0.5f);
            EXPECT_NEAR(row.label.max.x, row.box.max.x, 0.5f);
            EXPECT_NEAR(row.label.min.y, row.box.min.y, 0.5f);
            EXPECT_NEAR(row.label.max.y, row.box.max.y, 0.5f);
            // Spaces would push a label off the box by the font's width, not the box's.
            ASSERT_FALSE(row.text.empty());
            EXPECT_NE(row.text.front(), ' ');
        }
    }
    EXPECT_GE(toggles, 2);
}

TEST(ToggleLabels, TheShowcaseSettingsLineUpBoxForBoxAndLabelForLabel) {
    const std::vector<ToggleRow> rows = toggleRows("Showcase");
    ASSERT_GE(rows.size(), 2u);
    for (const ToggleRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(row.box.min.x, rows.front().box.min.x);
        EXPECT_FLOAT_EQ(row.label.min.x, rows.front().label.min.x);
        EXPECT_FLOAT_EQ(row.box.size().y, rows.front().box.size().y);
    }
    // Stacked, not overlapping.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].box.min.y, rows[i - 1].box.max.y);
}

// The architecture document's table of test scenes holds each one with its
// build index, so a scene added or moved without the docs fails here.
TEST(ArchitectureDocs, NameEveryTestSceneWithItsBuildIndex) {
    std::ifstream in(MECHDRIVE_DOCS_DIR "/architecture.md");
    ASSERT_TRUE(in) << "cannot read architecture.md";
    std::stringstream doc;
    doc << in.rdbuf();
    const std::vector<SceneCatalog::Entry> scenes = testScenes();
    ASSERT_GE(scenes.size(), 5u);
    for (const auto& scene : scenes) {
        const std::string row = "| `" + scene.name + "` | " + std::to_string(scene.buildIndex) + " |";
        EXPECT_NE(doc.str().find(row), std::string::npos) << "no row " << row;
    }
}
