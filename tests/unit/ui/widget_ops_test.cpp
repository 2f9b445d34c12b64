/*
 * Checks that UI widgets can be driven by operation name, by field name and by direct calls, and
 * that their listeners hear what they should. A small fixture supplies an engine with one empty
 * scene loaded; tests create objects in it, attach widgets, act on them and read back fields,
 * object names or counters. The table-driven tests build a new fixture per row, so no state passes
 * from one row to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Member order matters: the engine is constructed from the catalog, so the catalog must be
// declared first, and it is then also destroyed last.
struct WidgetWorld {
    SceneCatalog catalog;
    Engine engine{catalog};
    WidgetWorld() {
        // The scene has to be in the catalog before it can be loaded by name, and scene()
        // dereferences the active scene, so both steps belong in the constructor.
        catalog.add("Widgets", 0, nullptr);
        engine.loadScene("Widgets");
    }
    Scene& scene() { return *engine.activeScene(); }
};

}  // namespace

// Each row's make attaches a component, callWith runs the operation by its string name, and done
// looks for the effect. The same name can serve different widgets: SetValue takes 0.25f on a
// slider and 2 on a dropdown.
TEST(WidgetOps, ScriptsReachWidgetsByPascalCaseNames) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        std::function<Component&(Object&)> make;
        // Receives the component that make returned, so the static_cast in a row must name the
        // type which that row's make added.
        std::function<bool(Component&)> done;
    };
    const Case cases[] = {
        {"Press", {}, [](Object& o) -> Component& {
             auto& b = o.addComponent<Button>();
             // A press leaves no widget field to compare, so the listener renames the object and
             // done reads the name. The captured reference stays valid because the world outlives
             // the call.
             b.addListener([&o] { o.setName("Pressed"); });
             return b;
         }, [](Component& c) { return c.object().name() == "Pressed"; }},
        {"SetValue", {0.25f}, [](Object& o) -> Component& { return o.addComponent<Slider>(); },
         [](Component& c) { return static_cast<Slider&>(c).value == 0.25f; }},
        {"SetText", {std::string("Pilot")}, [](Object& o) -> Component& { return o.addComponent<InputField>(); },
         [](Component& c) { return static_cast<InputField&>(c).text == "Pilot"; }},
        {"EndEdit", {}, [](Object& o) -> Component& {
             auto& f = o.addComponent<InputField>();
             f.onEndEdit.add([&o](const std::string&) { o.setName("Ended"); });
             return f;
         }, [](Component& c) { return c.object().name() == "Ended"; }},
        {"SetIsOn", {true}, [](Object& o) -> Component& { return o.addComponent<Toggle>(); },
         [](Component& c) { return static_cast<Toggle&>(c).isOn; }},
        {"Toggle", {}, [](Object& o) -> Component& { return o.addComponent<Toggle>(); },
         [](Component& c) { return static_cast<Toggle&>(c).isOn; }},
        {"SetValue", {2}, [](Object& o) -> Component& {
             auto& d = o.addComponent<Dropdown>();
             // The options must exist before the call, since the value is clamped to them: with an
             // empty list, 2 would end up as 0.
             d.options = {"a", "b", "c"};
             return d;
         }, [](Component& c) { return static_cast<Dropdown&>(c).value == 2; }},
        {"SetAnchors", {0.1f, 0.2f, 0.3f, 0.4f}, [](Object& o) -> Component& { return o.addComponent<RectLayout>(); },
         [](Component& c) { auto& r = static_cast<RectLayout&>(c); return r.anchorMin == glm::vec2(0.1f, 0.2f) && r.anchorMax == glm::vec2(0.3f, 0.4f); }},
        {"SetPivot", {0.0f, 1.0f}, [](Object& o) -> Component& { return o.addComponent<RectLayout>(); },
         [](Component& c) { return static_cast<RectLayout&>(c).pivot == glm::vec2(0, 1); }},
        {"SetPosition", {5.0f, -6.0f}, [](Object& o) -> Component& { return o.addComponent<RectLayout>(); },
         [](Component& c) { return static_cast<RectLayout&>(c).anchoredPosition == glm::vec2(5, -6); }},
        {"SetSize", {30.0f, 40.0f}, [](Object& o) -> Component& { return o.addComponent<RectLayout>(); },
         [](Component& c) { return static_cast<RectLayout&>(c).sizeDelta == glm::vec2(30, 40); }},
        {"Place", {1.0f, 0.0f, -10.0f, 10.0f, 50.0f, 60.0f}, [](Object& o) -> Component& { return o.addComponent<RectLayout>(); },
         [](Component& c) { auto& r = static_cast<RectLayout&>(c); return r.anchorMin == glm::vec2(1, 0) && r.pivot == glm::vec2(1, 0) && r.sizeDelta == glm::vec2(50, 60); }},
        {"Stretch", {}, [](Object& o) -> Component& { return o.addComponent<RectLayout>(); },
         [](Component& c) { auto& r = static_cast<RectLayout&>(c); return r.anchorMax == glm::vec2(1, 1) && r.sizeDelta == glm::vec2(0, 0); }},
    };
    // Echo is switched off for the whole loop and back on after it. The checks inside are EXPECTs,
    // which don't return on failure, so the restoring line is still reached.
    Log::setEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        WidgetWorld w;
        Component& comp = c.make(w.scene().createObject("W"));
        EXPECT_TRUE(comp.callWith(c.op, c.args));
        EXPECT_TRUE(c.done(comp));
    }
    Log::setEcho(true);
}

TEST(WidgetOps, ButtonTintsAreFieldsAndFollowTheButtonsState) {
    WidgetWorld w;
    auto& b = w.scene().createObject("B").addComponent<Button>();
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 0.5f};
    for (auto [name, colour] : {std::pair{"normalColor", red}, std::pair{"pressedColor", green}, std::pair{"disabledColor", grey}}) {
        const FieldInfo* f = b.classInfo()->field(name);
        // ASSERT rather than EXPECT, because the pointer is dereferenced on the next line.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->set(&b, 0, Value(colour))) << name;
    }
    struct Case {
        bool interactable, held;
        glm::vec4 tint;
    };
    // Being disabled outranks being held: {false, true} expects grey, not green. Held only matters
    // while the button is interactable.
    for (const Case& c : {Case{true, false, red}, Case{true, true, green}, Case{false, false, grey}, Case{false, true, grey}}) {
        b.interactable = c.interactable;
        EXPECT_EQ(b.tint(c.held), c.tint) << c.interactable << c.held;
    }
}

TEST(Dropdown, SetValueClampsIntoTheOptionsAndNotifiesOnChange) {
    struct Case {
        int set;
        int value;
        std::vector<int> heard;
    };
    // With three options the valid range is 0 to 2. Setting 7 clamps to 2 and notifies once with
    // 2, the clamped value; -3 clamps to 0, which is already the value, so nothing is heard.
    const Case cases[] = {{1, 1, {1}}, {2, 2, {2}}, {7, 2, {2}}, {-3, 0, {}}, {0, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        WidgetWorld w;
        Object& o = w.scene().createObject("Quality");
        auto& d = o.addComponent<Dropdown>();
        d.options = {"Low", "Medium", "High"};
        auto& caption = w.scene().createObject("Caption", &o).addComponent<Text>();
        d.captionText = Ref<Text>(&caption);
        std::vector<int> heard;
        d.onValueChanged.add([&](int v) { heard.push_back(v); });
        d.setValue(c.set);
        EXPECT_EQ(d.value, c.value);
        EXPECT_EQ(heard, c.heard);
        // The caption is written only on a change, so a silent row leaves it empty instead of
        // showing "Low".
        EXPECT_EQ(caption.text, c.heard.empty() ? "" : d.options[static_cast<size_t>(c.value)]);
    }
    // Without options there is only nothing to choose.
    WidgetWorld w;
    auto& empty = w.scene().createObject("Empty").addComponent<Dropdown>();
    empty.setValue(3);
    EXPECT_EQ(empty.value, 0);
    EXPECT_EQ(empty.selectedText(), "");
}

TEST(WidgetListeners, ATiedListenerGoesQuietWithItsOwnerAndOthersCanBeRemoved) {
    WidgetWorld w;
    auto& button = w.scene().createObject("B").addComponent<Button>();
    auto& slider = w.scene().createObject("S").addComponent<Slider>();
    auto& toggle = w.scene().createObject("T").addComponent<Toggle>();
    Object& owner = w.scene().createObject("Owner");
    auto& ownerPart = owner.addComponent<Text>();
    int tied = 0, loose = 0;
    // Passing a component first ties the listener to it; the three tied listeners share one
    // counter, so one event from each widget makes 3.
    button.onClicked.add(ownerPart, [&] { ++tied; });
    slider.onValueChanged.add(ownerPart, [&](float) { ++tied; });
    toggle.onValueChanged.add(ownerPart, [&](bool) { ++tied; });
    const uint64_t id = button.addListener([&] { ++loose; });
    button.press();
    slider.setValue(0.5f);
    toggle.toggle();
    EXPECT_EQ(tied, 3);
    w.scene().destroy(owner);
    // A frame is run after the destroy so that the owner's removal has taken effect before the
    // widgets fire again.
    w.engine.step(1.0 / 60);
    button.removeListener(id);
    button.press();
    // A value other than the earlier 0.5 gives the slider a real change, so its silence can't be
    // put down to an unchanged value.
    slider.setValue(0.7f);
    toggle.toggle();
    EXPECT_EQ(tied, 3);
    // The one count comes from the first press; the listener was removed by its id before the
    // second.
    EXPECT_EQ(loose, 1);
}
