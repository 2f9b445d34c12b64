// The Sandbox and SandboxB test scenes: a manager with the probe, a canvas of
// buttons and a message line, three markers and the looks around them.
#include <glm/vec4.hpp>
#include <string>

#include "content/sandbox/sandbox_probe.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;
namespace ui = content::ui;

namespace {

constexpr glm::vec4 kGroundColour{0.45f, 0.55f, 0.42f, 1.0f};
constexpr glm::vec4 kCapsuleColour{0.6f, 0.4f, 0.85f, 1.0f};
constexpr glm::vec4 kPanelColour{0.08f, 0.1f, 0.16f, 0.85f};
constexpr glm::vec4 kAddColour{0.25f, 0.7f, 0.4f, 1.0f};
constexpr glm::vec4 kToggleColour{0.22f, 0.45f, 0.85f, 1.0f};
constexpr glm::vec4 kLockedColour{0.8f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 kCellColour{0.2f, 0.22f, 0.28f, 1.0f};
constexpr glm::vec4 kFireColour{0.85f, 0.25f, 0.2f, 0.9f};
constexpr glm::vec4 kCaptionInkColour{0.1f, 0.1f, 0.12f, 1.0f};
constexpr int kTitleSize = 48;
constexpr int kMessageSize = 40;
constexpr int kCaptionSize = 40;
constexpr int kControlTextSize = 32;
constexpr int kPaintCells = 4;
constexpr float kCellSide = 100.0f;
constexpr float kCellGap = 12.0f;

// The markers become a box, a sphere and a cylinder, raised to sit on the ground.
struct MarkerLook {
    PrimitiveShape shape;
    float lift;
    glm::vec4 colour;
};
// Index i here dresses probe.markers[i], so the order of the rows decides which marker gets which
// shape. The cylinder needs twice the lift of the other two because its centre is 1.0 above its
// base, not 0.5.
constexpr MarkerLook kMarkerLooks[] = {
    {PrimitiveShape::Box, 0.5f, {0.85f, 0.3f, 0.25f, 1.0f}},
    {PrimitiveShape::Sphere, 0.5f, {0.25f, 0.6f, 0.9f, 1.0f}},
    {PrimitiveShape::Cylinder, 1.0f, {0.95f, 0.8f, 0.25f, 1.0f}},
};

void place(Object& o, float anchorX, float anchorY, float x, float y, float w, float h) {
    o.addComponent<RectLayout>().place(anchorX, anchorY, x, y, w, h);
}

// Runs after buildSandbox has filled probe.markers, whose entries are dereferenced unchecked and
// must refer to live objects. It is not repeatable: a second call would lift the markers again and
// add another mesh to each.
void dressSandbox(Scene& scene, SandboxProbe& probe) {
    content::buildStage(scene, {.cameraPosition = {2.0f, 4.5f, -9.0f}, .cameraTarget = {2.0f, 0.5f, 1.0f}});
    Object& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({3.0f, 1.0f, 3.0f});
    content::addMesh(ground, PrimitiveShape::Plane, kGroundColour).material.mainTexture = "Grid";
    // Stops at the shorter of the two lists, so a fourth marker would get neither lift nor mesh.
    for (size_t i = 0; i < probe.markers.size() && i < std::size(kMarkerLooks); ++i) {
        Object* m = probe.markers[i].get();
        const MarkerLook& look = kMarkerLooks[i];
        // The lift is added to the current position, so the spacing set in buildSandbox survives:
        // marker 2 goes from (4, 0, 0) to (4, 1, 0).
        m->transform().setPosition(m->transform().position() + glm::vec3(0.0f, look.lift, 0.0f));
        content::addMesh(*m, look.shape, look.colour);
    }
    Object& capsule = scene.createObject("Capsule");
    capsule.transform().setPosition({6.0f, 1.0f, 0.0f});
    content::addMesh(capsule, PrimitiveShape::Capsule, kCapsuleColour);
}

// Gives looks and layout to objects that buildSandbox has already created, parented and bound. The
// message must carry its Text by then, because the result of getComponent is used without a check.
void dressSandboxUi(Object& canvas, Object& message, Object& panel, Object& add, Object& toggle, Object& locked) {
    canvas.addComponent<Canvas>();
    ui::label(canvas.scene(), canvas, "Title", "Mechdrive sandbox", kTitleSize, 0.0f, 1.0f, 40.0f, -30.0f, 700.0f,
              70.0f, glm::vec4(1.0f), Text::Alignment::UpperLeft);
    place(message, 0.5f, 1.0f, 0.0f, -130.0f, 1400.0f, 80.0f);
    message.getComponent<Text>()->fontSize = kMessageSize;
    place(panel, 0.5f, 0.5f, 0.0f, 0.0f, 640.0f, 360.0f);
    panel.addComponent<Image>().color = kPanelColour;
    place(add, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f, 110.0f);
    add.addComponent<Image>().color = kAddColour;
    // Offsets run rightwards and upwards from the anchor, so the same margin is (40, 40) at the
    // lower left here and (-40, 40) at the lower right for the locked button.
    place(toggle, 0.0f, 0.0f, 40.0f, 40.0f, 360.0f, 110.0f);
    toggle.addComponent<Image>().color = kToggleColour;
    place(locked, 1.0f, 0.0f, -40.0f, 40.0f, 360.0f, 110.0f);
    locked.addComponent<Image>().color = kLockedColour;
    struct Caption {
        Object* button;
        const char* text;
    };
    for (const Caption& c : {Caption{&add, "Add click"}, Caption{&toggle, "Panel"}, Caption{&locked, "Locked"}}) {
        Object& l = canvas.scene().createObject("Label", c.button);
        content::addLabel(l, c.text, kCaptionSize);
    }
}

// A column of the other controls a pointer presses, on the right, and a row
// of paint cells with the on-screen fire button at the bottom, so scenario
// files can exercise every gesture on one screen.
void buildControls(Scene& scene, Object& canvas, SandboxProbe& probe) {
    // The four controls of the column share x -40 and step down by 90: 300, 210, 120, 30.
    auto& toggle =
        ui::toggle(scene, canvas, "SoundToggle", "Sound", kControlTextSize, 1.0f, 0.5f, -40.0f, 300.0f, 400.0f, 60.0f);
    auto& slider = ui::slider(scene, canvas, "Volume", 1.0f, 0.5f, -40.0f, 210.0f, 400.0f, 50.0f, 0.0f, 1.0f, 0.0f);

    Object& quality = ui::box(scene, canvas, "Quality", 1.0f, 0.5f, -40.0f, 120.0f, 400.0f, 60.0f);
    auto& dropdown = quality.addComponent<Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    Object& caption = scene.createObject("Caption", &quality);
    auto& captionText = content::addLabel(caption, "", kControlTextSize);
    captionText.alignment = Text::Alignment::MiddleLeft;
    captionText.color = kCaptionInkColour;
    // Clear of the box's rounded edge on the left and its arrow on the right.
    auto& inset = caption.addComponent<RectLayout>();
    inset.stretch();
    // Measured against the stretched parent, this is 80 narrower and moved 20 left: of the 400
    // wide box the text gets 320, with 20 free on the left and 60 on the right.
    inset.setSize(-80.0f, 0.0f);
    inset.setPosition(-20.0f, 0.0f);
    dropdown.captionText = Ref<Text>(&captionText);
    // Comes after the options and the caption link: the caption is created empty and nothing else
    // here gives it text.
    dropdown.setValue(0);

    Object& pilot = ui::box(scene, canvas, "PilotName", 1.0f, 0.5f, -40.0f, 30.0f, 400.0f, 70.0f);
    pilot.addComponent<InputField>().characterLimit = 16;
    probe.watch(toggle, slider, dropdown, *pilot.getComponent<InputField>());

    // 4 * 100 + 3 * 12 = 436, so the row spans -218 to 218 about the anchor. The first centre lies
    // at -218 + 50 = -168 and the others follow every 112, at -56, 56 and 168.
    const float rowWidth = kPaintCells * kCellSide + (kPaintCells - 1) * kCellGap;
    for (int i = 0; i < kPaintCells; ++i) {
        Object& cell = ui::box(scene, canvas, "Cell" + std::to_string(i), 0.5f, 0.0f,
                               -rowWidth / 2 + kCellSide / 2 + i * (kCellSide + kCellGap), 40.0f + kCellSide / 2,
                               kCellSide, kCellSide);
        // The position above is worked out for the cell's centre, which needs the pivot in the
        // middle.
        cell.getComponent<RectLayout>()->setPivot(0.5f, 0.5f);
        cell.addComponent<Image>().color = kCellColour;
        cell.addComponent<SandboxPaintCell>().probe = Ref<SandboxProbe>(&probe);
    }
    // The centre is at 218 + 110 = 328; less half the width, 70, the left edge is at 258, which is
    // 40 clear of the last cell.
    Object& fire =
        ui::box(scene, canvas, "FireButton", 0.5f, 0.0f, rowWidth / 2 + 110.0f, 40.0f + kCellSide / 2, 140.0f, 140.0f);
    fire.getComponent<RectLayout>()->setPivot(0.5f, 0.5f);
    auto& fireImage = fire.addComponent<Image>();
    fireImage.sprite = "Circle";
    fireImage.color = kFireColour;
    fire.addComponent<VirtualButton>().buttonName = "Fire2";
    content::addLabel(scene.createObject("Label", &fire), "Fire", kCaptionSize);
}

// Wiring comes first and dressing last: the probe's references, the button bindings and the
// markers must exist before the dress functions use them. The Canvas component itself is added in
// dressSandboxUi, after its children have been created.
void buildSandbox(Scene& scene) {
    Object& manager = scene.createObject("Manager");
    auto& probe = manager.addComponent<SandboxProbe>();

    Object& canvas = scene.createObject("Canvas");
    Object& labelObject = scene.createObject("Message", &canvas);
    probe.label = Ref<Text>(&labelObject.addComponent<Text>());

    Object& panel = scene.createObject("Panel", &canvas);
    panel.setActive(false);
    probe.panel = Ref<Object>(&panel);
    Object& add = scene.createObject("AddButton", &panel);
    add.addComponent<Button>().bind(probe, "AddClicks", Value(1));

    Object& toggle = scene.createObject("ToggleButton", &canvas);
    toggle.addComponent<Button>().bind(probe, "TogglePanel");

    Object& locked = scene.createObject("LockedButton", &canvas);
    auto& lockedButton = locked.addComponent<Button>();
    lockedButton.interactable = false;
    // The argument is 100 where the add button passes 1, so a press that got through despite
    // interactable being false could be told from an ordinary one.
    lockedButton.bind(probe, "AddClicks", Value(100));

    // The order of emplace_back is the index by which dressSandbox picks the looks; the markers
    // land at x 0, 2 and 4.
    for (int i = 0; i < 3; ++i) {
        Object& marker = scene.createObject("Marker" + std::to_string(i));
        marker.setTag("Marker");
        marker.transform().setPosition({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
        probe.markers.emplace_back(&marker);
    }
    dressSandbox(scene, probe);
    dressSandboxUi(canvas, labelObject, panel, add, toggle, locked);
    buildControls(scene, canvas, probe);
}

}  // namespace

MECHDRIVE_SCENE("Sandbox", 100) { buildSandbox(scene); }
MECHDRIVE_SCENE("SandboxB", 101) { buildSandbox(scene); }
