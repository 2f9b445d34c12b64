/*
 * Builds widgets with the content::ui functions on an otherwise empty scene and inspects what they
 * return: components, child names, active flags and, where size matters, rectangles after a
 * layout. The UiKit fixture supplies the engine, the scene and a canvas to parent the widgets to.
 * The palette test needs none of these and runs without the fixture.
 */
#include <gtest/gtest.h>

#include "content/ui_kit.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace platform;
namespace ui = content::ui;

namespace {

class UiKit : public ::testing::Test {
protected:
    // Runs after the members below are initialised, so canvas already refers to an object of the
    // loaded scene.
    UiKit() { canvas.addComponent<Canvas>(); }
    // Lays the whole scene out anew on each call, so the result reflects the widgets created up to
    // that moment. If the object has no laid-out element, the test is marked as failed and an
    // empty rectangle comes back instead of a null dereference.
    ScreenRect rectOf(Object& o) {
        UiSystem system(engine);
        system.setScreenSize(1920, 1080);
        system.layout(scene);
        const auto* e = system.find(o);
        EXPECT_NE(e, nullptr) << o.name();
        return e ? e->rect : ScreenRect{};
    }
    // Registers and loads a scene in the fixture's own catalog rather than the global one, so the
    // tests do not depend on the game's scenes.
    Scene& open() {
        catalog.add("Kit", 0, nullptr);
        engine.loadScene("Kit");
        return *engine.activeScene();
    }
    // The order of these four members matters, as C++ initialises them in the order they are
    // declared: the engine takes the catalog, open() uses both, and the canvas is created in the
    // scene that open() returns.
    SceneCatalog catalog;
    Engine engine{catalog};
    Scene& scene = open();
    Object& canvas = scene.createObject("Canvas");
};

}  // namespace

TEST(UiKitInk, ReadsOnEveryFaceOfThePalette) {
    const struct Case {
        glm::vec4 face;
        glm::vec4 ink;
    } cases[] = {
        {ui::kOrange, ui::kInk},  {ui::kTeal, ui::kInk},    {ui::kYellow, ui::kInk}, {ui::kGreen, ui::kInk},
        {ui::kSlate, ui::kPaper}, {ui::kSteel, ui::kPaper}, {ui::kCard, ui::kPaper}, {ui::kRed, ui::kInk},
    };
    for (const Case& c : cases) {
        // Names the failing row by its red, green and blue values.
        SCOPED_TRACE(testing::Message() << c.face.r << "," << c.face.g << "," << c.face.b);
        EXPECT_EQ(ui::inkOn(c.face), c.ink);
    }
}

TEST_F(UiKit, AButtonCallsItsOperationAndCarriesItsCaption) {
    Object& target = scene.createObject("Target");
    // Any component can serve as the target here. The button is never pressed, so the operation
    // name is just stored and compared.
    auto& probe = target.addComponent<Image>();
    // The arguments after the face colour are left at their defaults, which gives a button without
    // a click operation.
    Button& plain = ui::button(scene, canvas, "Plain", "GO", 0.5f, 0.5f, 0.0f, 0.0f, 300.0f, 100.0f, ui::kOrange);
    EXPECT_TRUE(plain.onClick.empty());
    EXPECT_EQ(ui::captionOf(plain).text, "GO");
    EXPECT_EQ(ui::captionOf(plain).color, ui::kInk);
    // Passes the caption's size, colour and outline explicitly. A green face gets kInk from inkOn,
    // so finding kPaper below shows that the given colour wins.
    Button& bound = ui::button(scene, canvas, "Bound", "SET", 0.5f, 0.5f, 0.0f, -200.0f, 300.0f, 100.0f, ui::kGreen,
                               &probe, "Pressed", {}, 36, ui::kPaper, ui::kOutline);
    ASSERT_EQ(bound.onClick.size(), 1u);
    EXPECT_EQ(bound.onClick[0].op, "Pressed");
    EXPECT_EQ(bound.onClick[0].target.get(), &probe);
    const Text& caption = ui::captionOf(bound);
    EXPECT_EQ(caption.color, ui::kPaper);
    EXPECT_EQ(caption.outline, ui::kOutline);
    EXPECT_EQ(caption.fontSize, 36);
    const ScreenRect r = rectOf(bound.object());
    EXPECT_FLOAT_EQ(r.max.x - r.min.x, 300.0f);
    EXPECT_FLOAT_EQ(r.max.y - r.min.y, 100.0f);
}

// A rimmed card shows its edge round a face that takes the presses; a plain
// card is one image.
TEST_F(UiKit, ACardWithAnEdgeHasItsFaceInsideTheRim) {
    Object& plain = ui::card(scene, canvas, "Plain", 0.5f, 0.5f, 0.0f, 0.0f, 400.0f, 200.0f);
    EXPECT_EQ(plain.childCount(), 0u);
    EXPECT_EQ(plain.getComponent<Image>()->color, ui::kCard);
    Object& rimmed = ui::card(scene, canvas, "Rimmed", 0.5f, 0.5f, 0.0f, 300.0f, 400.0f, 200.0f, ui::kCard, ui::kRim);
    ASSERT_EQ(rimmed.childCount(), 1u);
    Object& face = *rimmed.child(0);
    EXPECT_EQ(face.name(), "Face");
    // The outer image must give up its raycast target and the face must have one, so presses land
    // on the face.
    EXPECT_FALSE(rimmed.getComponent<Image>()->raycastTarget);
    EXPECT_TRUE(face.getComponent<Image>()->raycastTarget);
    // Both rectangles are taken from the same scene; the inset is then measured at one edge on
    // each axis.
    const ScreenRect outer = rectOf(rimmed), inner = rectOf(face);
    EXPECT_FLOAT_EQ(inner.min.x - outer.min.x, ui::kRimWidth);
    EXPECT_FLOAT_EQ(outer.max.y - inner.max.y, ui::kRimWidth);
}

// Dialogs, loading cards, notices and pages start hidden; dialogs and loading
// cards take every press beneath them.
TEST_F(UiKit, PanelsStartHiddenAndDialogsTakeThePresses) {
    // dialog() returns the inner card, to which content is added. The object that is shown and
    // hidden is the card's parent, so the test steps up to it.
    Object& dialogCard = ui::dialog(scene, canvas, "Ask", "SURE?", 900.0f, 400.0f);
    ASSERT_NE(dialogCard.parent(), nullptr);
    Object& dialogRoot = *dialogCard.parent();
    EXPECT_EQ(dialogCard.findChild("Title")->getComponent<Text>()->text, "SURE?");
    // The last argument decides whether the card has a progress bar. Without one, bar is null and
    // callers have to check it before use.
    const ui::LoadingCard withBar = ui::loadingCard(scene, canvas, "Wait", "LOADING", "", true);
    const ui::LoadingCard withHint = ui::loadingCard(scene, canvas, "Hold", "LOADING", "Nearly there", false);
    ASSERT_NE(withBar.bar, nullptr);
    EXPECT_EQ(withBar.bar->object().name(), "LoadingFiller");
    EXPECT_FLOAT_EQ(withBar.bar->fillAmount, 0.0f);
    EXPECT_EQ(withHint.bar, nullptr);
    EXPECT_EQ(withHint.root->findChild("Hint")->getComponent<Text>()->text, "Nearly there");
    Object& note =
        ui::notice(scene, canvas, "Note", "Saved", 40, 0.5f, 0.0f, 0.0f, 100.0f, 600.0f, 90.0f, ui::kInk, ui::kTeal);
    EXPECT_EQ(note.findChild("Line")->getComponent<Text>()->text, "Saved");
    Object& page = ui::panel(scene, canvas, "Page");
    // A page has no image of its own, unlike a card.
    EXPECT_EQ(page.getComponent<Image>(), nullptr);
    for (Object* o : {&dialogRoot, withBar.root, withHint.root, &note, &page}) {
        SCOPED_TRACE(o->name());
        EXPECT_FALSE(o->activeSelf());
    }
    for (Object* o : {&dialogRoot, withBar.root, withHint.root})
        EXPECT_NE(o->getComponent<Dialog>(), nullptr) << o->name();
    // The Dialog component marks the panels that block what lies beneath; a notice must not have
    // it.
    EXPECT_EQ(note.getComponent<Dialog>(), nullptr);
}

TEST_F(UiKit, AShadeTintsWithoutTakingPressesOnlyWhenAskedTo) {
    // With the defaults a shade catches presses; the explicit false below turns that off while the
    // tint stays.
    EXPECT_TRUE(ui::shade(scene, canvas, "Catch").getComponent<Image>()->raycastTarget);
    EXPECT_FALSE(ui::shade(scene, canvas, "Tint", ui::kShade, false).getComponent<Image>()->raycastTarget);
}

TEST_F(UiKit, SetActiveShowsAndHidesAndLeavesAGoneObjectAlone) {
    Object& o = scene.createObject("Panel");
    setActive(Ref<Object>(&o), false);
    EXPECT_FALSE(o.activeSelf());
    setActive(Ref<Object>(&o), true);
    EXPECT_TRUE(o.activeSelf());
    setActive(Ref<Object>(), true);  // an optional reference left empty
    Ref<Object> gone(&scene.createObject("Gone"));
    scene.destroy(*gone);
    // The reference is expected to read as empty once a frame has run after destroy(). The last
    // call then passes simply by returning without touching the destroyed object.
    engine.step(1.0 / 60.0);
    ASSERT_FALSE(gone);
    setActive(gone, true);
}
