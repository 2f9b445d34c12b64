#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/devices.h"
#include "platform/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

struct UiWorld {
    SceneCatalog catalog;
    Engine engine{catalog};
    UiSystem ui{engine};
    Object* canvas = nullptr;
    explicit UiWorld(int w = 1920, int h = 1080) {
        catalog.add("Ui", 0, nullptr);
        engine.loadScene("Ui");
        canvas = &scene().createObject("Canvas");
        canvas->addComponent<Canvas>();
        ui.setScreenSize(w, h);
    }
    Scene& scene() { return *engine.activeScene(); }
    // The pivot follows the anchor, so a control anchored to a corner sits inside that corner.
    // Here y is in layout terms and grows upwards, unlike in button() below.
    Object& add(const char* name, float ax, float ay, float x, float y, float w, float h, Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent ? parent : canvas);
        o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
        return o;
    }
    // Takes y downwards from the top edge and adds a 200 by 100 button. The listener keeps the
    // pointer to the counter, so the counter must outlive any click.
    Button& button(const char* name, float x, float y, int* clicks, Object* parent = nullptr) {
        auto& b = add(name, 0, 1, x, -y, 200, 100, parent).addComponent<Button>();
        b.addListener([clicks] { ++*clicks; });
        return b;
    }
    // Falls back to (-1, -1), a point off the screen, when the object has no layout entry.
    glm::vec2 centre(const Object& o) {
        ui.layout(scene());
        const auto* e = ui.find(o);
        return e ? (e->rect.min + e->rect.max) * 0.5f : glm::vec2(-1);
    }
    // Lays out first, then presses and releases at one point, which is what counts as a click.
    void click(glm::vec2 p) {
        ui.layout(scene());
        ui.pointerDown(p);
        ui.pointerUp(p);
    }
};

}  // namespace

TEST(Layout, AnchorsPivotAndSizeDeltaPlaceARectangle) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, max;
    };
    const glm::vec2 parent{1000, 500};
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225}, {550, 275}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1000, 500}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {990, 480}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {790, 390}, {990, 490}},
        {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}, {30, 40}, {40, 50}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5}, {1000, 65}},
    };
    for (const auto& c : cases) {
        UiWorld w;
        auto& r = w.canvas->addComponent<RectLayout>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.sizeDelta;
        // Calls the placement function directly, with no layout pass. In the fourth case the
        // anchor is the parent's corner (1000, 500) and the offset puts the pivot at (990, 490).
        // The pivot is the rectangle's own top right, so taking off 200 by 100 gives (790, 390).
        // With stretched anchors sizeDelta is added to the parent's size: -20 leaves a margin of
        // 10 on either side.
        const auto [min, max] = layoutRect(r, parent);
        EXPECT_EQ(min, c.min) << c.min.x << "," << c.min.y;
        EXPECT_EQ(max, c.max) << c.max.x << "," << c.max.y;
    }
}

TEST(Layout, AReferenceScreenFitsEveryWindowShape) {
    // Controls in the corners and the middle of the 1920×1080 reference stay
    // whole on screen at 16:9, 4:3, 21:9, a portrait phone and a small window.
    const glm::ivec2 windows[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2560, 1080}, {1080, 1920}, {640, 480}};
    for (auto size : windows) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        UiWorld w(size.x, size.y);
        std::vector<Object*> controls;
        for (float ax : {0.0f, 0.5f, 1.0f}) {
            for (float ay : {0.0f, 0.5f, 1.0f}) controls.push_back(&w.add("C", ax, ay, 0, 0, 400, 200));
        }
        w.ui.layout(w.scene());
        // By default the tighter of the two ratios wins. For 1024×768 they are 0.533 and 0.711, so
        // a control 400 wide becomes about 213 pixels and nothing runs off the side.
        const float scale = std::min(size.x / 1920.0f, size.y / 1080.0f);
        for (Object* c : controls) {
            const auto* e = w.ui.find(*c);
            ASSERT_NE(e, nullptr);
            EXPECT_GE(e->rect.min.x, -0.01f);
            EXPECT_GE(e->rect.min.y, -0.01f);
            EXPECT_LE(e->rect.max.x, size.x + 0.01f);
            EXPECT_LE(e->rect.max.y, size.y + 0.01f);
            EXPECT_NEAR(e->rect.size().x, 400 * scale, 0.01f);
        }
    }
    // Matching height instead keeps heights proportional to the window.
    Canvas c;
    // At 1 the height alone sets the scale: 1080 / 1080 is 1, however wide the window. At 0 the
    // width alone does: 960 / 1920 is 0.5.
    c.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(c.scaleFactor(2560, 1080), 1.0f);
    c.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(c.scaleFactor(960, 1080), 0.5f);
}

TEST(Layout, YGrowsUpInLayoutAndDownOnScreen) {
    UiWorld w(1920, 1080);
    Object& top = w.add("Top", 0.5f, 1, 0, -10, 100, 50);
    Object& child = w.add("Child", 0, 0, 0, 0, 20, 10, &top);
    w.ui.layout(w.scene());
    // Half of 1920 less half the width of 100 is 910, and an offset of -10 from the top edge is 10
    // down. Top therefore ends at y 60, and a child 10 high on its bottom edge starts at 50.
    EXPECT_EQ(w.ui.find(top)->rect.min, glm::vec2(910, 10));
    EXPECT_EQ(w.ui.find(child)->rect.min, glm::vec2(910, 50));  // bottom-left of its parent
    // Hiding the parent drops the child from the layout as well, though the child itself is still
    // active.
    top.setActive(false);
    w.ui.layout(w.scene());
    EXPECT_EQ(w.ui.find(top), nullptr);
    EXPECT_EQ(w.ui.find(child), nullptr);
}

// A pulse or a pop-up animates the transform's scale: the rectangle and all
// on it grow about its centre, and presses follow what is drawn.
TEST(Layout, AnObjectsScaleGrowsItAndItsChildrenAboutItsCentre) {
    UiWorld w;
    int clicks = 0;
    Button& b = w.button("Pulse", 400, 300, &clicks);
    Object& icon = w.add("Icon", 1, 1, 0, 0, 50, 50, &b.object());  // the top-right corner
    w.ui.layout(w.scene());
    const ScreenRect at1 = w.ui.find(b.object())->rect, icon1 = w.ui.find(icon)->rect;
    b.object().transform().setLocalScale({1.5f, 1.5f, 1.0f});
    w.ui.layout(w.scene());
    const ScreenRect at15 = w.ui.find(b.object())->rect, icon15 = w.ui.find(icon)->rect;
    EXPECT_EQ((at15.min + at15.max) * 0.5f, (at1.min + at1.max) * 0.5f);
    EXPECT_EQ(at15.size(), at1.size() * 1.5f);
    EXPECT_EQ(icon15.size(), icon1.size() * 1.5f);
    EXPECT_EQ(icon15.max.x, at15.max.x) << "a child keeps its place on the grown parent";
    EXPECT_FLOAT_EQ(w.ui.find(icon)->scale, w.ui.find(b.object())->scale);
    // A point just outside the resting button is on the grown one.
    w.click({at1.max.x + 20.0f, (at1.min.y + at1.max.y) * 0.5f});
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, TheTopmostTargetTakesTheClick) {
    UiWorld w;
    int under = 0, over = 0, other = 0;
    // Along x, Under covers 0 to 200, Over 50 to 250 and Popup 180 to 380, so x 25, 75 and 190 hit
    // one, two and three of them.
    w.button("Under", 0, 0, &under);
    w.button("Over", 50, 0, &over);  // a later sibling draws, and is hit, on top
    Object& high = w.scene().createObject("HighCanvas");
    high.addComponent<Canvas>().sortingOrder = 10;
    // The high canvas comes first in the scene but sorts on top of both.
    w.scene().createObject("Later").addComponent<Canvas>();
    w.button("Popup", 180, 0, &other, &high);

    w.click({25, 50});  // Under alone
    EXPECT_EQ(under, 1);
    w.click({75, 50});  // Under and Over
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    w.click({190, 50});  // all three
    EXPECT_EQ(other, 1);
    EXPECT_EQ(over, 1);

    // Inactive: the click falls through to what lies beneath.
    w.scene().find("Over")->setActive(false);
    w.click({75, 50});
    EXPECT_EQ(under, 2);
    // Locked: it still blocks, and nothing is pressed.
    auto* overButton = w.scene().findPath("Canvas/Over")->getComponent<Button>();
    w.scene().findPath("Canvas/Over")->setActive(true);
    overButton->interactable = false;
    w.click({75, 50});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
    // A release away from the control is no click.
    overButton->interactable = true;
    w.ui.layout(w.scene());
    // The press lands on Over, but the release at (600, 600) is outside it, so its listener must
    // not run.
    w.ui.pointerDown({75, 50});
    w.ui.pointerUp({600, 600});
    EXPECT_EQ(over, 1);
}

TEST(Pointer, ALabelOnAButtonPressesTheButton) {
    UiWorld w;
    int clicks = 0;
    Button& b = w.button("Play", 0, 0, &clicks);
    Object& label = w.scene().createObject("Label", &b.object());
    label.addComponent<Image>();  // an icon that takes raycasts
    // The icon is the topmost target and has no click handling of its own, so the press has to
    // pass up to its parent button.
    w.click(w.centre(b.object()));
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, ClickObjectSaysWhyItCannot) {
    UiWorld w;
    int a = 0, b = 0;
    Button& target = w.button("Target", 0, 0, &a);
    Button& cover = w.button("Cover", 0, 0, &b);
    w.ui.layout(w.scene());
    std::string why;
    EXPECT_FALSE(w.ui.clickObject(target.object(), &why));
    EXPECT_NE(why.find("Cover"), std::string::npos) << why;
    cover.object().setActive(false);
    // The hit test uses the last layout, so the hidden cover would still be in the way without a
    // new one.
    w.ui.layout(w.scene());
    EXPECT_TRUE(w.ui.clickObject(target.object(), &why));
    EXPECT_EQ(a, 1);
    target.interactable = false;
    EXPECT_FALSE(w.ui.clickObject(target.object(), &why));
    EXPECT_EQ(why, "it is not interactable");
    // The button is still locked here, yet the reason given is that it is inactive: that check
    // comes first, and it needs no new layout.
    target.object().setActive(false);
    EXPECT_FALSE(w.ui.clickObject(target.object(), &why));
    EXPECT_EQ(why, "it is inactive");
    EXPECT_EQ(a, 1);
}

// A shown dialog: a card in the middle of the screen with its own button,
// and a button built after it (so drawn over it, were it not a dialog), a
// button beneath it on a lower canvas, and one on a canvas above it.
TEST(Pointer, AShownDialogTakesEveryPressBeneathIt) {
    UiWorld w;
    int ok = 0, after = 0, lower = 0, above = 0, nested = 0;
    Object& dialog = w.add("Message", 0.5f, 0.5f, 0, 0, 600, 400);
    dialog.addComponent<Dialog>();
    dialog.addComponent<Image>();
    Button& okButton = w.button("Ok", 20, 20, &ok, &dialog);  // the card's top-left corner
    Button& later = w.button("Later", 0, 0, &after);                           // the screen's top-left corner
    Button& laterOver = w.add("LaterOver", 0.5f, 0.5f, 0, 0, 100, 50).addComponent<Button>();  // over the card's middle
    laterOver.addListener([&after] { ++after; });
    Object& low = w.scene().createObject("LowCanvas");
    low.addComponent<Canvas>().sortingOrder = -5;
    w.button("Lower", 300, 0, &lower, &low);
    Object& high = w.scene().createObject("HighCanvas");
    high.addComponent<Canvas>().sortingOrder = 10;
    w.button("Above", 0, 200, &above, &high);

    struct Press {
        Object* control;
        bool reaches;
    };
    const auto check = [&](const std::vector<Press>& presses) {
        w.ui.layout(w.scene());
        for (const Press& p : presses) {
            SCOPED_TRACE(p.control->name());
            std::string why;
            EXPECT_EQ(w.ui.clickObject(*p.control, &why), p.reaches) << why;
            if (!p.reaches) {
                ASSERT_NE(w.ui.topDialog(), nullptr);
                EXPECT_NE(why.find(w.ui.topDialog()->name()), std::string::npos) << why;
            }
        }
    };
    // The keys reach the controls of the topmost canvas they can reach at all.
    const auto keysReach = [&] {
        high.setActive(false);
        w.ui.layout(w.scene());
        const auto keys = w.ui.navigableControls();
        high.setActive(true);
        return keys;
    };
    check({{&later.object(), false}, {&laterOver.object(), false}, {w.scene().find("Lower"), false},
           {&okButton.object(), true}, {w.scene().find("Above"), true}});
    EXPECT_EQ(after, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(keysReach(), std::vector<Object*>{&okButton.object()});
    // A bare press outside the card is the dialog's too: nothing beneath hears it.
    w.click({20, 20});
    EXPECT_EQ(after, 0);
    // The dialog is drawn after everything else of its canvas, its button over it.
    const auto* card = w.ui.find(dialog);
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->drawIndex, w.ui.find(laterOver.object())->drawIndex);
    EXPECT_GT(w.ui.find(okButton.object())->drawIndex, card->drawIndex);

    // A dialog opened inside the first one is the one on top.
    Object& inner = w.add("Confirm", 0.5f, 0.5f, 0, 0, 300, 200, &dialog);
    inner.addComponent<Dialog>();
    w.button("Yes", 50, 50, &nested, &inner);
    check({{&okButton.object(), false}, {w.scene().find("Yes"), true}});
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(keysReach(), std::vector<Object*>{w.scene().find("Yes")});

    // Hidden, it takes nothing any more.
    dialog.setActive(false);
    check({{&later.object(), true}, {&laterOver.object(), true}, {w.scene().find("Lower"), true}});
    EXPECT_EQ(after, 2);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(keysReach().size(), 2u) << "the two buttons of the canvas above the low one";
}

TEST(Widgets, SliderDragAndToggleClickRaiseTheirEvents) {
    UiWorld w;
    Object& so = w.add("Slider", 0, 1, 100, -100, 400, 50);  // x 100…500 on screen
    auto& slider = so.addComponent<Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    std::vector<float> seen;
    slider.addListener([&](float v) { seen.push_back(v); });
    w.ui.layout(w.scene());
    w.ui.pointerDown({200, 125});
    w.ui.pointerMove({400, 125});
    w.ui.pointerMove({900, 125});  // past the end: clamped
    w.ui.pointerUp({900, 125});
    // x 200 is a quarter of the way from 100 to 500, and 10 + 0.25 * 10 is 12.5. In the same way
    // 400 gives 17.5, and 900 is held at the maximum. The press itself raises an event; the
    // release adds none.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 17.5f, 20.0f}));
    slider.interactable = false;
    // Unlocked, this click would have set the value to 12.5.
    w.click({200, 125});
    EXPECT_EQ(slider.value, 20.0f);

    auto& toggle = w.add("Toggle", 0, 1, 100, -300, 200, 60).addComponent<Toggle>();
    std::vector<bool> states;
    toggle.addListener([&](bool on) { states.push_back(on); });
    w.click(w.centre(toggle.object()));
    w.click(w.centre(toggle.object()));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST(Widgets, InputFieldTakesPrintableTextUpToItsLimit) {
    UiWorld w;
    auto& field = w.add("Name", 0.5f, 0.5f, 0, 0, 400, 80).addComponent<InputField>();
    // The limit counts bytes, not characters. After "abc", "d" makes 4 and the first é, two bytes
    // in UTF-8, makes 6. The second is dropped whole, since half of it would be invalid text.
    field.characterLimit = 6;
    w.ui.textInput("ignored");  // nothing has focus yet
    EXPECT_EQ(field.text, "");
    w.click(w.centre(field.object()));
    ASSERT_EQ(w.ui.focused(), &field);
    // Newline, tab and the delete code are filtered out, and the text around them is kept.
    w.ui.textInput("ab\n\tc\x7f");
    EXPECT_EQ(field.text, "abc");
    w.ui.textInput("d\xc3\xa9\xc3\xa9");  // "déé": the second é would pass the limit mid-character
    EXPECT_EQ(field.text, "abcd\xc3\xa9");
    // Removes both bytes of the é, taking the text from 6 bytes back to 4.
    w.ui.backspace();
    EXPECT_EQ(field.text, "abcd");
    w.click({5, 5});  // elsewhere: focus leaves
    EXPECT_EQ(w.ui.focused(), nullptr);
    EXPECT_EQ(printableText("x\r\ny\x01z"), "xyz");
}

TEST(TouchControls, JoystickAndButtonsHoldVirtualInputUntilReleased) {
    UiWorld w;
    Object& stick = w.add("Stick", 0, 0, 0, 0, 400, 400);  // screen y 680…1080, centre (200, 880)
    stick.addComponent<VirtualJoystick>().movementRange = 100;
    auto& fire = w.add("Fire", 1, 0, 0, 0, 200, 200).addComponent<VirtualButton>();
    fire.buttonName = "FireMissile";
    w.ui.layout(w.scene());
    w.ui.pointerDown({250, 880}, 1);
    // 50 pixels right of the centre over a range of 100 gives 0.5.
    EXPECT_FLOAT_EQ(w.engine.input().virtualAxis("Horizontal"), 0.5f);
    w.ui.pointerMove({200, 500}, 1);  // far above: the knob stops at the rim
    // The finger is 380 pixels above the centre, but the axis stops at 1. Up on the screen is
    // positive.
    EXPECT_FLOAT_EQ(w.engine.input().virtualAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(w.engine.input().virtualAxis("Horizontal"), 0.0f);
    // The last argument identifies the finger, so the stick and the button are held independently.
    w.ui.pointerDown({1820, 980}, 2);  // a second finger on the fire button
    EXPECT_TRUE(w.engine.input().virtualButton("FireMissile"));
    // The finger is outside the stick's rectangle by now. The release still reaches the stick,
    // because the press tied that finger to it, and the fire button stays down.
    w.ui.pointerUp({200, 500}, 1);
    EXPECT_FLOAT_EQ(w.engine.input().virtualAxis("Vertical"), 0.0f);
    EXPECT_TRUE(w.engine.input().virtualButton("FireMissile"));
    w.ui.pointerUp({1820, 980}, 2);
    EXPECT_FALSE(w.engine.input().virtualButton("FireMissile"));
}

TEST(TouchControls, TrackPadSmoothsFingerMotion) {
    struct Case {
        float previous, target, smoothing, expected;
    };
    // The result is previous * s + target * (1 - s), so 0 follows the finger at once and larger
    // values lag more. The last case shows the cap: 5 is treated as 0.99, which leaves 0.01 of the
    // target, so the value never stops moving altogether.
    for (const Case& c : {Case{0, 1, 0, 1}, Case{0, 1, 0.5f, 0.5f}, Case{0.5f, 1, 0.5f, 0.75f}, Case{1, 0, 0.75f, 0.75f}, Case{0, 1, 5.0f, 0.01f}}) {
        EXPECT_NEAR(smoothTouch(c.previous, c.target, c.smoothing), c.expected, 1e-5f);
    }
    UiWorld w;
    auto& pad = w.add("Pad", 0.5f, 0.5f, 0, 0, 800, 600).addComponent<TouchPad>();
    pad.touchSmoothing = 0.5f;
    pad.sensitivity = 0.01f;
    w.ui.layout(w.scene());
    w.ui.pointerDown({960, 540}, 3);
    w.ui.pointerMove({1060, 540}, 3);  // 100 units right
    w.engine.step(1.0 / 60);
    // 100 units times a sensitivity of 0.01 is a target of 1, and smoothing by half from 0 gives
    // 0.5. The next frame has a target of 0, which halves it again to 0.25.
    EXPECT_NEAR(w.engine.input().virtualAxis("Mouse X"), 0.5f, 1e-4f);
    w.engine.step(1.0 / 60);  // no motion: it glides down
    EXPECT_NEAR(w.engine.input().virtualAxis("Mouse X"), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(w.engine.input().virtualAxis("Mouse Y"), 0.0f);
}

namespace {
// Counts the calls to its GUI hook, so a test can tell a skipped behaviour from one that was
// reached.
class GuiCounter : public Behaviour {
public:
    int calls = 0;

protected:
    void onGui() override { ++calls; }
};
}  // namespace

TEST(GuiPass, ReachesOnlyActiveEnabledBehaviours) {
    UiWorld w;
    auto& on = w.scene().createObject("On").addComponent<GuiCounter>();
    auto& off = w.scene().createObject("Off").addComponent<GuiCounter>();
    auto& hidden = w.scene().createObject("Hidden").addComponent<GuiCounter>();
    // Two separate ways to be left out: here the component itself is disabled, while the next line
    // deactivates the object that holds an enabled one.
    off.setEnabled(false);
    hidden.object().setActive(false);
    // Two passes make the expected count 2, which shows that every pass calls the hook once.
    runGuiPass(w.scene());
    runGuiPass(w.scene());
    EXPECT_EQ(on.calls, 2);
    EXPECT_EQ(off.calls, 0);
    EXPECT_EQ(hidden.calls, 0);
}
