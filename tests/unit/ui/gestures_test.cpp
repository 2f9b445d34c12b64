/*
 * Drives UI controls headless and checks what they do and what they report. Some tests use the
 * router's whole gestures, which return success or failure and put the reason for a refusal in a
 * string; others send raw pointer and text calls to the UI system. Both reach the same UiSystem,
 * which holds the open dropdown and the focused field between calls. Raw presses need rectangles
 * that are already laid out, so a test calls layout first or follows a router gesture. Table tests
 * build a fresh world for each row, so no focus, open list or value carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// A cell of a pixel grid: paints on a press and on a pressed pointer
// entering it, and keeps what it heard.
class PaintCell : public Component, public PointerHandler {
public:
    bool painted = false;
    // One entry for each enter, in order, so the length tells how often the pointer came in and
    // the value whether it was held down.
    std::vector<bool> entersPressed;
    int exits = 0;
    // The press position comes first and the drag positions follow, so the whole path can be
    // measured from where it began.
    std::vector<glm::vec2> drags;
    void onPointerDown(const PointerEvent& e) override {
        painted = true;
        drags.push_back(e.position);
    }
    void onDrag(const PointerEvent& e) override { drags.push_back(e.position); }
    void onPointerEnter(const PointerEvent& e) override {
        entersPressed.push_back(e.pressed);
        // A hover leaves painted alone, which is how a free mouse is told from a stroke.
        if (e.pressed) painted = true;
    }
    void onPointerExit(const PointerEvent&) override { ++exits; }
};

// A 1920×1080 screen at the reference size, so layout units are pixels; the
// UI is installed, so the engine's router is the UI system.
struct GestureWorld {
    SceneCatalog catalog;
    Engine engine{catalog};
    UiSystem ui{engine};
    Object* canvas = nullptr;

    GestureWorld() {
        catalog.add("Gestures", 0, nullptr);
        engine.loadScene("Gestures");
        canvas = &scene().createObject("Canvas");
        canvas->addComponent<Canvas>();
        ui.setScreenSize(1920, 1080);
        engine.addSystem(ui);
    }
    // Members are destroyed in reverse order, ui before engine, so the system is taken off the
    // engine while both still exist.
    ~GestureWorld() { engine.removeSystem(ui); }
    Scene& scene() { return *engine.activeScene(); }
    PointerRouter& router() { return *engine.pointerRouter(); }
    void frame() { engine.step(1.0 / 60); }

    // Top-left at (x, y) on the screen, w × h pixels.
    Object& at(const char* name, float x, float y, float w = 200, float h = 100, Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent ? parent : canvas);
        // The anchor (0, 1) is the canvas's top-left corner and layout y runs upwards, so a screen
        // y of 100 is placed at -100.
        o.addComponent<RectLayout>().place(0, 1, x, -y, w, h);
        return o;
    }
    template <class T>
    T& widget(const char* name, float x, float y, float w = 200, float h = 100) {
        return at(name, x, y, w, h).addComponent<T>();
    }
    Dropdown& quality(float y = 100) {
        auto& d = widget<Dropdown>("Quality", 100, y, 300, 50);
        d.options = {"Low", "Medium", "High"};
        Object& label = scene().createObject("Label", &d.object());
        // Options and caption are set as plain fields, so the refresh has to follow both; it
        // writes the chosen option's name, "Low" for the initial value 0, into the label.
        d.captionText = Ref<Text>(&label.addComponent<Text>());
        d.refreshShownValue();
        return d;
    }
};

}  // namespace

TEST(Gestures, ClickReachesEveryControlAPointerCanPress) {
    struct Case {
        const char* name;
        std::function<Object&(GestureWorld&)> build;
        bool ok;
        const char* why;
        std::function<bool(GestureWorld&, Object&)> effect;
    };
    // Returns the same control by reference, so a row can lock it and go on to object() in one
    // expression. The rows capture this lambda by reference, so it must be declared before the
    // table and outlive it.
    auto locked = [](auto& c) -> auto& {
        c.interactable = false;
        return c;
    };
    const Case cases[] = {
        {"button", [](GestureWorld& w) -> Object& {
             auto& b = w.widget<Button>("B", 0, 0);
             // The effect check receives just the world and the object, so the listener leaves its
             // mark on the object itself by renaming it.
             b.addListener([&b] { b.object().setName("Clicked"); });
             return b.object();
         }, true, "", [](GestureWorld&, Object& o) { return o.name() == "Clicked"; }},
        {"toggle", [](GestureWorld& w) -> Object& { return w.widget<Toggle>("T", 0, 0).object(); }, true, "",
         [](GestureWorld&, Object& o) { return o.getComponent<Toggle>()->isOn; }},
        {"dropdown opens", [](GestureWorld& w) -> Object& { return w.quality().object(); }, true, "",
         [](GestureWorld& w, Object& o) { return w.ui.openDropdown() == o.getComponent<Dropdown>(); }},
        {"input field focuses", [](GestureWorld& w) -> Object& { return w.widget<InputField>("F", 0, 0).object(); }, true, "",
         [](GestureWorld& w, Object& o) { return w.ui.focused() == o.getComponent<InputField>(); }},
        {"on-screen button taps", [](GestureWorld& w) -> Object& {
             w.widget<VirtualButton>("V", 0, 0).buttonName = "FireMissile";
             return *w.scene().findPath("Canvas/V");
         }, true, "", [](GestureWorld& w, Object&) {
             // Pressed and let go between frames, headless: the next frame still sees the tap.
             w.frame();
             // Held and down are both read after the first step and up after the second, so a tap
             // shorter than a frame still spreads over two frames.
             const bool tapped = w.engine.input().getButton("FireMissile") && w.engine.input().getButtonDown("FireMissile");
             w.frame();
             return tapped && w.engine.input().getButtonUp("FireMissile");
         }},
        {"joystick", [](GestureWorld& w) -> Object& { return w.widget<VirtualJoystick>("J", 0, 0).object(); }, true, "",
         [](GestureWorld& w, Object&) { return w.engine.input().getAxis("Horizontal") == 0.0f; }},
        {"track pad", [](GestureWorld& w) -> Object& { return w.widget<TouchPad>("P", 0, 0).object(); }, true, "", nullptr},
        {"locked button", [&](GestureWorld& w) -> Object& { return locked(w.widget<Button>("B", 0, 0)).object(); }, false,
         "it is not interactable", nullptr},
        {"locked toggle", [&](GestureWorld& w) -> Object& { return locked(w.widget<Toggle>("T", 0, 0)).object(); }, false,
         "it is not interactable", [](GestureWorld&, Object& o) { return !o.getComponent<Toggle>()->isOn; }},
        {"locked dropdown", [&](GestureWorld& w) -> Object& { return locked(w.quality()).object(); }, false,
         "it is not interactable", [](GestureWorld& w, Object&) { return w.ui.openDropdown() == nullptr; }},
        {"locked input field", [&](GestureWorld& w) -> Object& { return locked(w.widget<InputField>("F", 0, 0)).object(); },
         false, "it is not interactable", [](GestureWorld& w, Object&) { return w.ui.focused() == nullptr; }},
        {"covered toggle", [](GestureWorld& w) -> Object& {
             Object& t = w.widget<Toggle>("T", 0, 0).object();
             // Sheet spans x 50…250 over the toggle's 0…200. The toggle's centre, x 100, is
             // covered although its left 50 pixels stay bare, and that is enough for a refusal.
             w.widget<Image>("Sheet", 50, 0);
             return t;
         }, false, "\"Sheet\" covers it", [](GestureWorld&, Object& o) { return !o.getComponent<Toggle>()->isOn; }},
        {"inactive slider", [](GestureWorld& w) -> Object& {
             Object& s = w.widget<Slider>("S", 0, 0).object();
             s.setActive(false);
             return s;
         }, false, "it is inactive", nullptr},
        {"off the screen", [](GestureWorld& w) -> Object& { return w.widget<Button>("B", 3000, 0).object(); }, false,
         "it is off the screen", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GestureWorld w;
        Object& o = c.build(w);
        std::string why;
        // No frame or layout call comes between building and clicking, so this also checks that
        // the router places new objects before it looks for what is under the pointer.
        EXPECT_EQ(w.router().click(o, why), c.ok) << why;
        if (!c.ok) {
            EXPECT_EQ(why, c.why);
        }
        // A nullptr in the table makes an empty std::function, and calling one throws, hence the
        // test. Refused rows run their check too, to show that the control was left as it was.
        if (c.effect) {
            EXPECT_TRUE(c.effect(w, o));
        }
    }
}

TEST(Gestures, ClickAtPressesAFractionOfTheRectangle) {
    struct Case {
        glm::vec2 fraction;
        bool ok;
        float value;  // the slider's value afterwards
        const char* why;
    };
    const Case cases[] = {
        {{0.0f, 0.5f}, true, 10.0f, ""},
        {{0.25f, 0.0f}, true, 12.5f, ""},
        {{1.0f, 1.0f}, true, 20.0f, ""},
        {{0.5f, 0.5f}, true, 15.0f, ""},
        {{0.9f, 0.5f}, false, 16.0f, "\"Thumb\" covers it"},  // the right end lies under an image
        {{1.5f, 0.5f}, false, 16.0f, "the point is outside the object (fractions run from 0 to 1)"},
        {{0.5f, -0.1f}, false, 16.0f, "the point is outside the object (fractions run from 0 to 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fraction.x) + "," + std::to_string(c.fraction.y));
        GestureWorld w;
        // The slider covers x 100…500, so fraction 0.25 presses x 200 and gives 10 + 0.25 × 10 =
        // 12.5. The y fraction has no part in the value, as the rows at 0 and 1 show.
        auto& slider = w.widget<Slider>("Volume", 100, 100, 400, 50);
        slider.minValue = 10;
        slider.maxValue = 20;
        // None of the accepted fractions leads to 16, so finding it afterwards means the press
        // never reached the slider.
        slider.value = 16;
        // Fraction 0.9 falls on x 100 + 0.9 × 400 = 460, under the image, while fraction 1 at x
        // 500 lies past its right edge and still lands.
        w.widget<Image>("Thumb", 440, 100, 40, 50);  // x 440…480
        std::string why;
        EXPECT_EQ(w.router().clickAt(slider.object(), c.fraction, why), c.ok) << why;
        EXPECT_FLOAT_EQ(slider.value, c.value);
        if (!c.ok) {
            EXPECT_EQ(why, c.why);
        }
    }
    // The corners of a button belong to it, y counting from the bottom.
    GestureWorld w;
    int clicks = 0;
    auto& b = w.widget<Button>("Corner", 0, 0);
    b.addListener([&] { ++clicks; });
    // The button's bottom-left corner is screen (0, 100), since screen y runs down. The image
    // takes x 0…10 and y 90…100, so fraction {0, 0} is covered and {0, 1} is not.
    w.widget<Image>("Bottom", 0, 90, 10, 10);  // over the bottom-left corner only
    std::string why;
    EXPECT_TRUE(w.router().clickAt(b.object(), {1, 1}, why)) << why;
    EXPECT_FALSE(w.router().clickAt(b.object(), {0, 0}, why));
    EXPECT_EQ(why, "\"Bottom\" covers it");
    EXPECT_TRUE(w.router().clickAt(b.object(), {0, 1}, why)) << why;
    // Two of the three presses got through; the refused one must not count.
    EXPECT_EQ(clicks, 2);
}

TEST(Gestures, ChoosePicksARowAndTheCaptionFollows) {
    struct Case {
        int option;
        bool ok;
        int value;
        std::vector<int> heard;
        const char* why;
    };
    const Case cases[] = {
        {2, true, 2, {2}, ""},
        {1, true, 1, {1}, ""},
        {0, true, 0, {}, ""},  // already chosen: no change, no notice
        {3, false, 0, {}, "it has 3 option(s), no 3"},
        {-1, false, 0, {}, "it has 3 option(s), no -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        GestureWorld w;
        Dropdown& d = w.quality();
        std::vector<int> heard;
        d.addListener([&](int v) { heard.push_back(v); });
        std::string why;
        EXPECT_EQ(w.router().choose(d.object(), c.option, why), c.ok) << why;
        EXPECT_EQ(d.value, c.value);
        // Indexed by the expected value and not by the option asked for, which is 3 or -1 in the
        // refused rows and would run outside the three options.
        EXPECT_EQ(d.captionText->text, d.options[static_cast<size_t>(c.value)]);
        EXPECT_EQ(heard, c.heard);
        // Holds for refused choices as well: asking for a row that does not exist must not leave
        // the list hanging open.
        EXPECT_EQ(w.ui.openDropdown(), nullptr);
        if (!c.ok) {
            EXPECT_EQ(why, c.why);
        }
    }
    GestureWorld w;
    Object& plain = w.widget<Button>("Plain", 0, 0).object();
    std::string why;
    EXPECT_FALSE(w.router().choose(plain, 0, why));
    EXPECT_EQ(why, "it is not a dropdown");
    // A list already open is used as it is, not closed by a second press.
    Dropdown& d = w.quality(400);
    ASSERT_TRUE(w.router().click(d.object(), why));
    ASSERT_EQ(w.ui.openDropdown(), &d);
    EXPECT_TRUE(w.router().choose(d.object(), 1, why)) << why;
    EXPECT_EQ(d.value, 1);
}

TEST(Dropdown, TheListHangsBelowOrAboveWhenThereIsNoRoom) {
    struct Case {
        float y;          // the dropdown's top; it is 50 high with three options
        float firstRow;   // the first row's top
    };
    // Three rows need 150 pixels. From 100 they run 150…300; from 880 they run 930…1080 and just
    // fit the 1080 screen; from 1000 they would end at 1200, so they go above, starting at 1000 -
    // 150 = 850.
    for (const Case& c : {Case{100, 150}, Case{880, 930}, Case{1000, 850}}) {
        SCOPED_TRACE(c.y);
        GestureWorld w;
        Dropdown& d = w.quality(c.y);
        // No frame has run yet, so the rectangles are worked out by hand before the raw press.
        w.ui.layout(w.scene());
        w.ui.pointerDown({250, c.y + 25});
        ASSERT_EQ(w.ui.openDropdown(), &d);
        for (int i = 0; i < 3; ++i) {
            const ScreenRect r = w.ui.optionRect(i);
            // Rows are as high as the dropdown and touch each other: with the first at 150, row 1
            // runs 200…250. They also keep its width, x 100…400.
            EXPECT_EQ(r.min, glm::vec2(100, c.firstRow + 50.0f * static_cast<float>(i)));
            EXPECT_EQ(r.max, glm::vec2(400, c.firstRow + 50.0f * static_cast<float>(i + 1)));
            // The middle of a row's rectangle must map back to the same index, so optionRect and
            // optionAt have to agree wherever the list hangs.
            EXPECT_EQ(w.ui.optionAt((r.min + r.max) * 0.5f), i);
        }
    }
}

TEST(Dropdown, TheOpenListCoversWhatLiesBeneathAndAnyOtherPressClosesIt) {
    GestureWorld w;
    Dropdown& d = w.quality(100);  // rows 150…300 when open
    int beneath = 0, aside = 0;
    // Takes y 200…250, exactly the height of row 1, so a press at its centre (200, 225) is also a
    // press on "Medium".
    auto& under = w.widget<Button>("Under", 150, 200, 100, 50);
    under.addListener([&] { ++beneath; });
    w.widget<Button>("Aside", 800, 100).addListener([&] { ++aside; });
    std::string why;
    ASSERT_TRUE(w.router().click(d.object(), why)) << why;
    // The covering object is named as the dropdown, not as a row. The refusal leaves the list
    // open, and the row press that follows depends on that.
    EXPECT_FALSE(w.router().click(under.object(), why));
    EXPECT_EQ(why, "\"Quality\" covers it");

    // A press on a row over the button picks the row and never clicks the button.
    w.ui.pointerDown({200, 225});
    w.ui.pointerUp({200, 225});
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(d.captionText->text, "Medium");
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    EXPECT_EQ(beneath, 0);

    // A press elsewhere closes the list and still lands where it was made.
    w.ui.pointerDown({250, 125});
    w.ui.pointerUp({250, 125});
    ASSERT_EQ(w.ui.openDropdown(), &d);
    w.ui.pointerDown({900, 150});
    w.ui.pointerUp({900, 150});
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    EXPECT_EQ(aside, 1);
    // Closing the list over empty space is still a press the UI took.
    w.ui.pointerDown({250, 125});
    ASSERT_EQ(w.ui.openDropdown(), &d);
    EXPECT_TRUE(w.ui.pointerDown({1500, 900}));
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    EXPECT_FALSE(w.ui.pointerDown({1500, 900}));  // with nothing open, empty space is the game's
    // A second press on the dropdown itself closes its list.
    w.ui.pointerDown({250, 125});
    w.ui.pointerDown({250, 125});
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    // A list whose dropdown goes away closes with it.
    w.ui.pointerDown({250, 125});
    ASSERT_EQ(w.ui.openDropdown(), &d);
    d.object().setActive(false);
    // The list is checked after a step, which gives the UI a frame to notice that its dropdown is
    // gone.
    w.frame();
    EXPECT_EQ(w.ui.openDropdown(), nullptr);
    EXPECT_TRUE(w.router().click(under.object(), why)) << why;
    EXPECT_EQ(beneath, 1);
}

TEST(Gestures, DragPaintsEveryCellItCrossesInSmallSteps) {
    GestureWorld w;
    std::vector<PaintCell*> cells;
    // The cells touch: cell i covers x 100 + 40i to 140 + 40i, so cell 1 has its centre at x 160
    // and cell 4 at x 280, both at y 120.
    for (int i = 0; i < 6; ++i) cells.push_back(&w.at("Cell", 100.0f + 40.0f * static_cast<float>(i), 100, 40, 40).addComponent<PaintCell>());
    std::string why;
    ASSERT_TRUE(w.router().drag(cells[1]->object(), cells[4]->object(), why)) << why;
    const std::vector<bool> painted{false, true, true, true, true, false};
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->painted, painted[i]) << i;
    for (int i : {2, 3, 4}) EXPECT_EQ(cells[i]->entersPressed, std::vector<bool>{true}) << i;
    // The pointer entered the first cell before it pressed, and left every cell it crossed.
    EXPECT_EQ(cells[1]->entersPressed, std::vector<bool>{false});
    // Cell 4 is left too, although the drag ends on it, so the finished gesture does not leave the
    // pointer hovering there.
    for (int i : {1, 2, 3, 4}) EXPECT_EQ(cells[i]->exits, 1) << i;
    // Drags go to the cell the press began on, never more than 8 pixels apart, ending at the target's centre.
    const auto& path = cells[1]->drags;
    // Stops the test here if the path is too short, since front() and back() on an empty vector
    // are undefined.
    ASSERT_GE(path.size(), 2u);
    // The 120 pixels between the centres take at least 15 steps at this spacing; a step wider than
    // a 40 pixel cell could jump one without entering it. The small extra allows for float
    // rounding.
    for (size_t i = 1; i < path.size(); ++i) EXPECT_LE(glm::length(path[i] - path[i - 1]), 8.0f + 1e-3f) << i;
    EXPECT_EQ(path.front(), glm::vec2(160, 120));
    EXPECT_EQ(path.back(), glm::vec2(280, 120));

    // A free mouse passing over enters and leaves without painting.
    GestureWorld free;
    auto& a = free.at("A", 100, 100, 40, 40).addComponent<PaintCell>();
    auto& b = free.at("B", 140, 100, 40, 40).addComponent<PaintCell>();
    free.ui.layout(free.scene());
    // The stops are in A, still in A, in B and over nothing. The second must not count as another
    // enter, and the last is what makes B hear its exit.
    for (float x : {120.0f, 130.0f, 160.0f, 400.0f}) free.ui.pointerMove({x, 120});
    EXPECT_EQ(a.entersPressed, std::vector<bool>{false});
    EXPECT_EQ(b.entersPressed, std::vector<bool>{false});
    EXPECT_EQ(a.exits + b.exits, 2);
    EXPECT_FALSE(a.painted || b.painted);
}

TEST(Gestures, DragMovesASliderAndSaysWhatStopsIt) {
    GestureWorld w;
    auto& slider = w.widget<Slider>("Volume", 100, 100, 400, 50);  // x 100…500
    slider.minValue = 10;
    slider.maxValue = 20;
    Object& mark = w.at("Mark", 375, 300, 50, 50);  // centre x 400
    std::string why;
    ASSERT_TRUE(w.router().drag(slider.object(), mark, why)) << why;
    // The pointer ends at x 400, so the value is 10 + (400 - 100) / 400 × 10 = 17.5. Mark lies at
    // y 300…350, below the slider, so the drag keeps working after the pointer leaves the slider's
    // rectangle.
    EXPECT_FLOAT_EQ(slider.value, 17.5f);

    struct Case {
        const char* name;
        std::function<void(GestureWorld&, Object& from, Object& to)> spoil;
        // A reason about the start of the drag speaks of "it"; one about the target gives the
        // target's name, so the two ends can be told apart.
        const char* why;
    };
    const Case cases[] = {
        {"from inactive", [](GestureWorld&, Object& f, Object&) { f.setActive(false); }, "it is inactive"},
        {"from locked", [](GestureWorld&, Object& f, Object&) { f.getComponent<Slider>()->interactable = false; }, "it is not interactable"},
        {"from covered", [](GestureWorld& g, Object&, Object&) { g.widget<Image>("Lid", 100, 100, 400, 50); }, "\"Lid\" covers it"},
        {"to inactive", [](GestureWorld&, Object&, Object& t) { t.setActive(false); }, "\"Mark\" is inactive"},
        {"to off the screen", [](GestureWorld&, Object&, Object& t) { t.getComponent<RectLayout>()->setPosition(5000, -300); },
         "\"Mark\" is off the screen"},
        {"to off the canvas", [](GestureWorld&, Object&, Object& t) { t.setParent(nullptr); }, "\"Mark\" is not on a canvas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GestureWorld g;
        auto& s = g.widget<Slider>("Volume", 100, 100, 400, 50);
        s.value = 0.25f;
        Object& to = g.at("Mark", 375, 300, 50, 50);
        c.spoil(g, s.object(), to);
        // The same string serves all the rows, so a refusal has to replace the old reason, not add
        // to it. The value check below shows that a bad target is found before the slider is
        // pressed.
        EXPECT_FALSE(g.router().drag(s.object(), to, why));
        EXPECT_EQ(why, c.why);
        EXPECT_FLOAT_EQ(s.value, 0.25f);
    }
}

TEST(Gestures, TypeGoesThroughTheKeyboardPathAndEndsTheEdit) {
    struct Case {
        const char* name;
        const char* start;
        const char* typed;
        bool locked, covered;
        bool ok;
        const char* text;
        const char* why;
    };
    // With the limit of 8 set below, the ten characters of "Robo Pilot" stop at "Robo Pil". Tab,
    // newline and \x01 are dropped, and the newline does not end the edit early, since the c after
    // it still arrives.
    const Case cases[] = {
        {"up to the limit", "", "Robo Pilot", false, false, true, "Robo Pil", ""},
        {"printable only", "", "a\tb\nc\x01", false, false, true, "abc", ""},
        {"after what is there", "Ab", "cd", false, false, true, "Abcd", ""},
        {"nothing typed", "Ab", "", false, false, true, "Ab", ""},
        {"locked", "Ab", "cd", true, false, false, "Ab", "it is not interactable"},
        {"covered", "Ab", "cd", false, true, false, "Ab", "\"Lid\" covers it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GestureWorld w;
        auto& field = w.widget<InputField>("Name", 100, 100, 400, 60);
        field.characterLimit = 8;
        field.text = c.start;
        field.interactable = !c.locked;
        // Has the field's rectangle and is created after it, so it lies on top and leaves no part
        // of the field to press.
        if (c.covered) w.widget<Image>("Lid", 100, 100, 400, 60);
        std::vector<std::string> ended;
        field.onEndEdit.add([&](const std::string& t) { ended.push_back(t); });
        std::string why;
        EXPECT_EQ(w.router().type(field.object(), c.typed, why), c.ok) << why;
        EXPECT_EQ(field.text, c.text);
        // A successful call gives exactly one notice with the final text, even when nothing was
        // typed; a refused one gives none, because no edit ever began.
        EXPECT_EQ(ended, c.ok ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        EXPECT_EQ(w.ui.focused(), nullptr);
        if (!c.ok) {
            EXPECT_EQ(why, c.why);
        }
    }
    GestureWorld w;
    Object& plain = w.widget<Button>("Plain", 0, 0).object();
    std::string why;
    EXPECT_FALSE(w.router().type(plain, "x", why));
    EXPECT_EQ(why, "it is not an input field");
}

TEST(InputFieldEdit, EndsWhenTheFocusMovesAway) {
    GestureWorld w;
    auto& a = w.widget<InputField>("A", 100, 100, 400, 60);
    auto& b = w.widget<InputField>("B", 100, 300, 400, 60);
    std::vector<std::string> ends;
    a.onEndEdit.add([&](const std::string& t) { ends.push_back("A:" + t); });
    b.onEndEdit.add([&](const std::string& t) { ends.push_back("B:" + t); });
    // A full press and release on freshly laid-out rectangles. A takes y 100…160 and B y 300…360,
    // so the points used below fall inside one field or outside both.
    auto press = [&](glm::vec2 p) {
        w.ui.layout(w.scene());
        w.ui.pointerDown(p);
        w.ui.pointerUp(p);
    };
    press({300, 130});
    w.ui.textInput("x");
    press({300, 130});  // pressing the focused field again keeps the edit going
    EXPECT_TRUE(ends.empty());
    press({300, 330});  // the focus moves to B
    w.ui.textInput("y");
    press({1500, 900});  // the mouse pressing nothing drops the focus
    w.ui.blur();         // nothing has the focus: nothing to end
    // Each field reports once, with its own text, when it loses the focus; the extra blur adds
    // nothing.
    EXPECT_EQ(ends, (std::vector<std::string>{"A:x", "B:y"}));
    // Ending by hand, as the registered operation does, needs no focus.
    a.endEdit();
    EXPECT_EQ(ends.back(), "A:x");
    // A still holds "x" from the first edit, so the same text is reported again; the count shows
    // that endEdit gave a single notice.
    EXPECT_EQ(ends.size(), 3u);
}
