#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Counts the presses of a key a game behaviour sees, as the HUD's shortcuts
// read them, after the UI has had its turn in the frame.
class KeyWatcher : public Behaviour {
public:
    std::string key = "Escape";
    int downs = 0;

protected:
    void onFrame(const Frame&) override {
        if (scene().engine().input().getKeyDown(key)) ++downs;
    }
};

// A reference-sized screen (layout units are pixels), the UI installed as a
// system so its frame hook reads the keys, and a canvas to put controls on.
struct NavWorld {
    SceneCatalog catalog;
    Engine engine{catalog};
    UiSystem ui{engine};
    Object* canvas = nullptr;

    NavWorld() {
        catalog.add("Nav", 0, nullptr);
        engine.loadScene("Nav");
        canvas = &scene().createObject("Canvas");
        canvas->addComponent<Canvas>();
        ui.setScreenSize(1920, 1080);
        engine.addSystem(ui);
    }
    ~NavWorld() { engine.removeSystem(ui); }
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;
    Scene& scene() { return *engine.activeScene(); }

    // Top-left at (x, y) on the screen, w × h pixels.
    Object& at(const std::string& name, float x, float y, float w = 200, float h = 100, Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent ? parent : canvas);
        o.addComponent<RectLayout>().place(0, 1, x, -y, w, h);
        return o;
    }
    Button& button(const std::string& name, float x, float y, Object* parent = nullptr) {
        auto& b = at(name, x, y, 200, 100, parent).addComponent<Button>();
        b.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    Object& layer(const char* name, int order) {
        Object& o = scene().createObject(name);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    }
    void frame() { engine.step(1.0 / 60); }
    // One press of an input name: held over one frame, let go in the next.
    void tap(const std::string& name) {
        engine.input().holdButton(name, 0.025);
        frame();
        frame();
    }
    void key(const char* k) { tap(Input::keyButton(k)); }
    void pad(const char* b) { tap(Input::padButton(0, b)); }
    void keys(std::initializer_list<const char*> ks) {
        for (const char* k : ks) key(k);
    }
    std::string focus() const {
        const Object* o = ui.focusedControl();
        return o ? o->name() : "none";
    }

    std::vector<std::string> clicks;
};

}  // namespace

// A 3×3 grid, B00 top-left … B22 bottom-right, 300 px apart across and 200 down.
TEST(Navigation, ArrowsMoveToTheNearestControlThatWayAndWrapRound) {
    const struct Case {
        const char* from;
        const char* key;
        const char* to;
    } cases[] = {
        {"B11", "RightArrow", "B12"}, {"B11", "LeftArrow", "B10"}, {"B11", "UpArrow", "B01"},
        {"B11", "DownArrow", "B21"},  {"B00", "DownArrow", "B10"}, {"B02", "LeftArrow", "B01"},
        // Past the edge the focus comes round to the far end of the same row or column.
        {"B02", "RightArrow", "B00"}, {"B21", "DownArrow", "B01"}, {"B10", "LeftArrow", "B12"},
        {"B00", "UpArrow", "B20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        NavWorld w;
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                w.button("B" + std::to_string(r) + std::to_string(col), 400.0f + 300.0f * col, 200.0f + 200.0f * r);
            }
        }
        w.ui.layout(w.scene());
        ASSERT_TRUE(w.ui.focusControl(*w.scene().findPath(std::string("Canvas/") + c.from)));
        w.key(c.key);
        EXPECT_EQ(w.focus(), c.to);
    }
}

TEST(Navigation, InLineFirstThenTheConeThenThatSideThenRoundElseStay) {
    NavWorld w;
    w.button("From", 100, 500);
    w.button("InLine", 1300, 500);
    w.button("Near", 600, 300);
    const struct Step {
        const char* key;
        const char* to;
        const char* why;
    } steps[] = {
        {"RightArrow", "InLine", "the row's control beats a nearer one up and across"},
        {"UpArrow", "Near", "nothing above in the column or the cone: the nearest that side"},
        {"LeftArrow", "From", "in the cone, though not in the row"},
        {"DownArrow", "From", "nothing below and nothing to come round to: the focus stays"},
        {"LeftArrow", "InLine", "round the row's end to its far side"},
    };
    w.ui.layout(w.scene());
    ASSERT_TRUE(w.ui.focusControl(*w.scene().findPath("Canvas/From")));
    for (const Step& step : steps) {
        w.key(step.key);
        EXPECT_EQ(w.focus(), step.to) << step.key << ": " << step.why;
    }
}

TEST(Navigation, TabGoesInReadingOrderAndShiftTabBackBothWrapping) {
    NavWorld w;
    // A row whose controls sit a little out of line still reads left to right.
    w.button("Second", 600, 110);
    w.button("First", 100, 100);
    w.button("Third", 1100, 90);
    w.button("Fourth", 100, 400);
    w.button("Fifth", 500, 420);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        w.key("Tab");
        seen.push_back(w.focus());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second", "Third", "Fourth", "Fifth", "First"}));
    seen.clear();
    for (int i = 0; i < 2; ++i) {
        w.engine.input().holdButton(Input::keyButton("LeftShift"), 0.025);
        w.key("Tab");
        seen.push_back(w.focus());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Fifth", "Fourth"}));
    EXPECT_TRUE(w.clicks.empty()) << "moving presses nothing";
}

TEST(Navigation, OnlyShowingInteractableUncoveredControlsOfTheTopCanvasAreReached) {
    NavWorld w;
    w.button("Open", 100, 100);
    w.button("Locked", 400, 100).interactable = false;
    w.button("Hidden", 700, 100).object().setActive(false);
    w.button("Disabled", 1000, 100).setEnabled(false);
    w.button("OffScreen", 2100, 100);
    w.button("Covered", 100, 500);
    auto& cover = w.at("Cover", 50, 450, 400, 200).addComponent<Image>();
    cover.raycastTarget = true;
    w.at("Stick", 1300, 100).addComponent<VirtualJoystick>();
    w.at("Field", 400, 700).addComponent<InputField>();
    w.at("Toggle", 700, 700).addComponent<Toggle>();
    w.ui.layout(w.scene());
    std::vector<std::string> names;
    for (Object* o : w.ui.navigableControls()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "Field", "Toggle"}));
    // Nor can a script put the focus where the keys cannot go.
    for (const char* name : {"Locked", "Hidden", "Covered", "OffScreen", "Stick"}) {
        EXPECT_FALSE(w.ui.focusControl(*w.scene().findPath(std::string("Canvas/") + name))) << name;
    }
    EXPECT_EQ(w.focus(), "none");

    // A canvas drawn over this one with controls of its own takes the keys.
    Object& top = w.layer("Dialogs", 10);
    w.button("Ok", 800, 500, &top);
    w.button("Cancel", 1100, 500, &top);
    w.ui.layout(w.scene());
    names.clear();
    for (Object* o : w.ui.navigableControls()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ok", "Cancel"}));
    // A canvas that leaves the keys to the game is passed by.
    top.getComponent<Canvas>()->keyNavigation = false;
    w.ui.layout(w.scene());
    ASSERT_FALSE(w.ui.navigableControls().empty());
    EXPECT_EQ(w.ui.navigableControls().front()->name(), "Open");
}

TEST(Navigation, AFocusThatHidesLocksOrGoesUnderANewPanelMovesToTheNearest) {
    NavWorld w;
    Button& a = w.button("A", 100, 100);
    w.button("Near", 400, 100);
    w.button("Far", 1400, 100);
    w.key("Tab");
    ASSERT_EQ(w.focus(), "A");
    a.interactable = false;
    w.frame();
    EXPECT_EQ(w.focus(), "Near");
    w.scene().findPath("Canvas/Near")->setActive(false);
    w.frame();
    EXPECT_EQ(w.focus(), "Far");
    // A panel opening on a canvas above takes the focus to its own control.
    Object& top = w.layer("Dialogs", 10);
    Object& panel = w.scene().createObject("Panel", &top);
    w.button("Close", 900, 700, &panel);
    w.frame();
    EXPECT_EQ(w.focus(), "Close");
    // With every control gone the focus waits, and the next panel has it at once.
    panel.setActive(false);
    w.scene().findPath("Canvas/Far")->setActive(false);
    w.frame();
    EXPECT_EQ(w.focus(), "none");
    panel.setActive(true);
    w.frame();
    EXPECT_EQ(w.focus(), "Close");
}

TEST(Navigation, ClosingAPanelGivesTheFocusBackToTheControlThatOpenedIt) {
    NavWorld w;
    w.button("Play", 100, 100);
    Button& options = w.button("Options", 100, 800);
    Object& top = w.layer("Dialogs", 10);
    Object& panel = w.scene().createObject("Panel", &top);
    w.button("Near", 100, 650, &panel);
    Button& close = w.button("Close", 1500, 100, &panel);
    close.addListener([&] { panel.setActive(false); });
    panel.setActive(false);
    options.addListener([&] { panel.setActive(true); });
    w.keys({"Tab", "Tab"});
    ASSERT_EQ(w.focus(), "Options");
    w.key("Return");
    EXPECT_EQ(w.focus(), "Near") << "the panel's control nearest the one that opened it";
    w.keys({"RightArrow", "Return"});
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_EQ(w.focus(), "Options") << "not Play, nearer the Close button";
    // Gone while the panel was up: the nearest takes over instead.
    w.key("Return");
    options.object().setActive(false);
    w.keys({"RightArrow", "Return"});
    EXPECT_EQ(w.focus(), "Play");
}

TEST(Navigation, SubmitPressesTheFocusedControlOnceAndUsesTheKeyUp) {
    const char* submits[] = {"Return", "KeypadEnter", "Space"};
    for (const char* k : submits) {
        SCOPED_TRACE(k);
        NavWorld w;
        w.button("Play", 100, 100);
        auto& watcher = w.scene().createObject("Game").addComponent<KeyWatcher>();
        watcher.key = k;
        // No focus yet: the key is the game's.
        w.key(k);
        EXPECT_TRUE(w.clicks.empty());
        EXPECT_EQ(watcher.downs, 1);
        w.key("DownArrow");
        ASSERT_EQ(w.focus(), "Play");
        EXPECT_TRUE(w.clicks.empty()) << "the key that brings the focus in presses nothing";
        // Held for a second: one click, and the game never sees the press.
        w.engine.input().holdButton(Input::keyButton(k), 1.0);
        for (int i = 0; i < 70; ++i) w.frame();
        EXPECT_EQ(w.clicks, (std::vector<std::string>{"Play"}));
        EXPECT_EQ(watcher.downs, 1);
    }
    // The pad's A and Start press as well.
    for (const char* b : {"A", "Start"}) {
        SCOPED_TRACE(b);
        NavWorld w;
        w.button("Play", 100, 100);
        w.pad("DPadDown");
        w.pad(b);
        EXPECT_EQ(w.clicks, (std::vector<std::string>{"Play"}));
    }
}

TEST(Navigation, TogglesFlipAndSlidersStepOnTheKeys) {
    NavWorld w;
    auto& toggle = w.at("Music", 100, 100, 300, 60).addComponent<Toggle>();
    auto& slider = w.at("Volume", 100, 300, 400, 50).addComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 20;
    slider.value = 19;
    w.button("Below", 100, 500);
    w.keys({"Tab", "Space"});
    EXPECT_TRUE(toggle.isOn);
    w.key("DownArrow");
    ASSERT_EQ(w.focus(), "Volume");
    // Left and right change the value a tenth of the range at a time, within it.
    w.key("RightArrow");
    EXPECT_FLOAT_EQ(slider.value, 20);
    w.keys({"LeftArrow", "LeftArrow"});
    EXPECT_FLOAT_EQ(slider.value, 16);
    EXPECT_EQ(w.focus(), "Volume");
    // Up and down leave it.
    w.key("DownArrow");
    EXPECT_EQ(w.focus(), "Below");
    w.keys({"UpArrow", "UpArrow"});
    EXPECT_EQ(w.focus(), "Music");
    EXPECT_FLOAT_EQ(slider.value, 16);
}

TEST(Navigation, ADropdownOpensOnEnterTheArrowsChooseAndEnterConfirms) {
    NavWorld w;
    auto& d = w.at("Quality", 100, 100, 300, 50).addComponent<Dropdown>();
    d.options = {"Low", "Medium", "High"};
    w.button("Below", 100, 500);
    std::vector<int> heard;
    d.addListener([&](int v) { heard.push_back(v); });
    w.keys({"Tab", "Return"});
    ASSERT_EQ(w.ui.openDropdown(), &d);
    EXPECT_EQ(w.ui.highlightedOption(), 0);
    // The arrows stay in the list, held at its ends.
    w.keys({"DownArrow", "DownArrow", "DownArrow"});
    EXPECT_EQ(w.ui.highlightedOption(), 2);
    w.key("UpArrow");
    EXPECT_EQ(w.ui.highlightedOption(), 1);
    EXPECT_EQ(w.focus(), "Quality");
    w.key("Return");
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    EXPECT_EQ(d.value, 1);
    // Escape closes the list and keeps the choice.
    w.keys({"Return", "DownArrow", "Escape"});
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    // A list a pointer opened takes the keys too, starting from its choice.
    std::string why;
    ASSERT_TRUE(w.ui.click(d.object(), why)) << why;
    ASSERT_EQ(w.ui.openDropdown(), &d);
    w.keys({"DownArrow", "Space"});
    EXPECT_EQ(d.value, 2);
}

TEST(Navigation, EnterStartsAndEndsTheEditOfAnInputField) {
    NavWorld w;
    auto& field = w.at("Pilot", 100, 100, 400, 70).addComponent<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit.add([&](const std::string& t) { ended.push_back(t); });
    w.keys({"Tab", "Return"});
    ASSERT_EQ(w.ui.focused(), &field);
    w.ui.textInput("Ada");
    // Space and the arrows are typing, not navigation, while the edit runs.
    w.keys({"Space", "DownArrow", "Tab"});
    EXPECT_EQ(w.ui.focused(), nullptr) << "Tab ends the edit";
    w.keys({"Return"});
    ASSERT_EQ(w.ui.focused(), &field);
    w.key("Escape");
    EXPECT_EQ(w.ui.focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ada", "Ada"}));
    // An edit the window ended on Return is not opened again by the same press.
    w.key("Return");
    ASSERT_EQ(w.ui.focused(), &field);
    w.ui.blur();
    w.key("Return");
    EXPECT_EQ(w.ui.focused(), nullptr);
    EXPECT_EQ(w.focus(), "Pilot");
}

TEST(Navigation, EscapePressesTheBackControlOfTheNewestPanelOnTheTopCanvas) {
    NavWorld w;
    Button& quit = w.button("Quit", 100, 900);
    quit.object().addComponent<BackControl>();
    auto& watcher = w.scene().createObject("Game").addComponent<KeyWatcher>();
    // The menu's own back control, with nothing over it.
    w.key("Escape");
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Quit"}));
    EXPECT_EQ(watcher.downs, 0) << "the press is used up";
    EXPECT_EQ(w.focus(), "none") << "back brings no focus ring";
    w.clicks.clear();

    // Two panels on a canvas above, each with a back button; the one shown last wins.
    Object& top = w.layer("Dialogs", 10);
    Object& settings = w.scene().createObject("Settings", &top);
    w.button("SettingsBack", 100, 100, &settings).object().addComponent<BackControl>();
    Object& confirm = w.scene().createObject("Confirm", &top);
    w.button("ConfirmBack", 900, 100, &confirm).object().addComponent<BackControl>();
    settings.setActive(false);
    confirm.setActive(false);
    confirm.setActive(true);
    settings.setActive(true);
    w.key("Escape");
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"SettingsBack"}));
    settings.setActive(false);
    w.key("Escape");
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"SettingsBack", "ConfirmBack"}));
    w.clicks.clear();
    // A locked back control is no way back, and one under the top canvas is out of reach.
    w.scene().findPath("Dialogs/Confirm/ConfirmBack")->getComponent<Button>()->interactable = false;
    w.button("Stay", 900, 400, &confirm);
    w.key("Escape");
    w.pad("B");
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_EQ(watcher.downs, 1) << "an Escape the UI did not use is the game's";
    // A HUD that leaves the keys to the game has no say over Escape, and hides nothing beneath.
    top.getComponent<Canvas>()->keyNavigation = false;
    w.scene().findPath("Dialogs/Confirm/ConfirmBack")->getComponent<Button>()->interactable = true;
    w.key("Escape");
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Quit"}));
    w.clicks.clear();
    top.getComponent<Canvas>()->keyNavigation = true;
    // With no back control at all Escape is left to the game too.
    confirm.setActive(false);
    quit.object().getComponent<BackControl>()->setEnabled(false);
    w.key("Escape");
    w.pad("B");
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_EQ(watcher.downs, 2);
}

TEST(Navigation, APointerPlayerNeverSeesAFocus) {
    NavWorld w;
    Button& play = w.button("Play", 100, 100);
    w.button("Shop", 400, 100);
    // Clicks and a held mouse leave nothing focused, and Space then presses nothing.
    std::string why;
    ASSERT_TRUE(w.ui.click(play.object(), why)) << why;
    w.ui.pointerDown({150, 150});
    w.ui.pointerUp({150, 150});
    w.frame();
    EXPECT_EQ(w.focus(), "none");
    w.key("Space");
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"Play", "Play"}));
    // A key brings the focus in; the mouse takes it away again.
    w.key("RightArrow");
    EXPECT_EQ(w.focus(), "Play");
    w.ui.pointerDown({1500, 900});
    w.ui.pointerUp({1500, 900});
    w.frame();
    EXPECT_EQ(w.focus(), "none");
    w.key("Return");
    EXPECT_EQ(w.clicks.size(), 2u);
}

TEST(Navigation, TheStickAndCrossOfPadZeroMoveAndAHeldDirectionRepeats) {
    NavWorld w;
    for (int i = 0; i < 6; ++i) w.button("Row" + std::to_string(i), 100, 50.0f + 160.0f * i);
    Input& in = w.engine.input();
    w.pad("DPadDown");
    EXPECT_EQ(w.focus(), "Row0");
    w.pad("DPadDown");
    EXPECT_EQ(w.focus(), "Row1");
    // A stick pushed down moves once at once, then again after the repeat delay, and steadily on.
    in.holdAxis(Input::padAxis(0, "LeftY"), -0.9f, 0.3);
    for (int i = 0; i < 6; ++i) w.frame();
    EXPECT_EQ(w.focus(), "Row2");
    for (int i = 0; i < 30; ++i) w.frame();
    EXPECT_EQ(w.focus(), "Row2") << "let go before the delay: one step";
    in.holdAxis(Input::padAxis(0, "LeftY"), -0.9f, 0.75);
    for (int i = 0; i < 50; ++i) w.frame();
    // At once, at 0.4 s, 0.52 s and 0.64 s.
    EXPECT_EQ(w.focus(), "Row0") << "four steps from Row2, round the end";
    // A stick barely off centre moves nothing.
    in.holdAxis(Input::padAxis(0, "LeftY"), 0.3f, 0.2);
    for (int i = 0; i < 20; ++i) w.frame();
    EXPECT_EQ(w.focus(), "Row0");
}
