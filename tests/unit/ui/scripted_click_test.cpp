/*
 * Runs one-line and two-line scenario scripts against a small UI and checks whether a scripted
 * click reaches its button. While the UI system is installed in the engine, a click acts as a
 * pointer at the button's centre, so a cover, an off-screen position or an inactive parent makes
 * the script fail with a reason. With the system removed, the same command presses the button
 * directly. A probe behaviour adds up what the buttons send it, and its total shows which press
 * got through.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scenario/runner.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Target of the button bindings. The buttons add different powers of ten, so the total identifies
// the button: 10 can only be one press of Covered.
class UiClickProbe : public Behaviour {
public:
    int count = 0;
    Ref<Object> panel;
    void Add(int n) { count += n; }
    void Open() { panel->setActive(true); }
};

}  // namespace

// Buttons bind to these operations by name, so the strings here must match those passed to bind()
// in the fixture.
MECHDRIVE_CLASS(UiClickProbe) { cls.op("Add", &UiClickProbe::Add).op("Open", &UiClickProbe::Open); }

namespace {

// A reference-sized screen with the UI installed, so `click` in a script
// takes the pointer path: a plain button, one under a raycast image, one
// under a later button, one off the screen, and a button that opens a panel
// holding one more.
struct ClickWorld {
    SceneCatalog catalog;
    Engine engine{catalog};
    UiSystem ui{engine};
    UiClickProbe* probe = nullptr;

    ClickWorld() {
        // Silences the log echo, since several cases fail on purpose. The setting is global, so
        // the destructor turns it back on.
        Log::setEcho(false);
        catalog.add("Clicks", 0, nullptr);
        engine.loadScene("Clicks");
        Scene& s = *engine.activeScene();
        probe = &s.createObject("Manager").addComponent<UiClickProbe>();
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Puts a 200 by 100 control 20 below the top edge of its parent, x units from the left.
        // Two controls given the same x under one parent overlap exactly, and the later one is on
        // top.
        auto at = [&](const char* name, float x, Object* parent = nullptr) -> Object& {
            Object& o = s.createObject(name, parent ? parent : &canvas);
            o.addComponent<RectLayout>().place(0, 1, x, -20, 200, 100);
            return o;
        };
        at("Visible", 0).addComponent<Button>().bind(*probe, "Add", Value(1));
        at("Covered", 300).addComponent<Button>().bind(*probe, "Add", Value(10));
        at("Sheet", 300).addComponent<Image>();  // drawn later, on top
        at("Under", 600).addComponent<Button>().bind(*probe, "Add", Value(100));
        // Has no binding, so a click that landed here by mistake would leave the count at 0.
        at("Over", 600).addComponent<Button>();
        // Covers x -5000 to -4800, so its centre is left of the screen.
        at("Away", -5000).addComponent<Button>().bind(*probe, "Add", Value(1000));
        at("Opener", 900).addComponent<Button>().bind(*probe, "Open");
        Object& panel = at("Panel", 1200);
        panel.setActive(false);
        probe->panel = Ref<Object>(&panel);
        Object& inner = s.createObject("Inner", &panel);  // fills the panel
        inner.addComponent<Button>().bind(*probe, "Add", Value(10000));
        ui.setScreenSize(1920, 1080);
        engine.addSystem(ui);
        engine.step(ScenarioRunner::kFrameSeconds);
    }
    ~ClickWorld() {
        // The UI member is destroyed before the engine, so it is taken out of the engine first to
        // leave no pointer to a dead system.
        engine.removeSystem(ui);
        Log::setEcho(true);
    }

    // Sets ok to false if the script fails to load or a step fails, and returns the report either
    // way. The name given to the script is the prefix of its error messages.
    std::string play(const std::string& script, bool& ok) {
        std::ostringstream out;
        ScenarioRunner runner(engine, out);
        ok = runner.loadText(script, "click.scenario") && runner.run();
        return out.str();
    }
};

TEST(ScriptedClick, GoesWhereAPointerWouldAndSaysWhatGotInTheWay) {
    struct Case {
        const char* script;
        bool ok;
        int count;
        const char* output;
    };
    const Case cases[] = {
        {"click Canvas/Visible", true, 1, "0 passed, 0 failed"},
        {"click Canvas/Covered", false, 0,
         "click.scenario:1: expected button \"Canvas/Covered\" to take a pointer at its centre got \"Sheet\" covers it"},
        {"click Canvas/Under", false, 0, "got \"Over\" covers it"},
        {"click Canvas/Away", false, 0, "got it is off the screen"},
        {"click Canvas/Panel/Inner", false, 0, "to be active got it is inactive"},
        // The panel opens between frames; the click still finds its button.
        {"click Canvas/Opener\nclick Canvas/Panel/Inner", true, 10000, "0 passed, 0 failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new world per case starts the count at 0, so the totals don't carry over.
        ClickWorld w;
        ASSERT_EQ(w.engine.pointerRouter(), &w.ui);
        bool ok = false;
        const std::string out = w.play(c.script, ok);
        EXPECT_EQ(ok, c.ok) << out;
        // A refused click must also leave the count untouched; reporting the failure is not
        // enough.
        EXPECT_EQ(w.probe->count, c.count);
        EXPECT_NE(out.find(c.output), std::string::npos) << out;
    }
}

TEST(ScriptedClick, WithoutTheUiAClickPressesTheButtonDirectly) {
    ClickWorld w;
    // Removing the system clears the engine's pointer router at once, which is what switches
    // clicks to the direct path.
    w.engine.removeSystem(w.ui);
    EXPECT_EQ(w.engine.pointerRouter(), nullptr);
    bool ok = false;
    w.play("click Canvas/Covered", ok);
    EXPECT_TRUE(ok);
    // Sheet still lies over the button, but nothing looks for covers on this path, so the 10
    // arrives.
    EXPECT_EQ(w.probe->count, 10);
    // Putting the system back restores the pointer path: the same script now fails and the count
    // stays at 10. It also leaves the system installed for the destructor to remove.
    w.engine.addSystem(w.ui);
    EXPECT_EQ(w.engine.pointerRouter(), &w.ui);
    w.play("click Canvas/Covered", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(w.probe->count, 10);
}

}  // namespace
