// The UiNavSandbox test scene: a menu of every kind of control in a grid, a
// settings panel over it with a confirmation over that, each with its way
// back, so scenario files can play a screen by the keys and the pad alone.
#include <glm/vec4.hpp>
#include <string>

#include "content/stage.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;

// What the keys did: the latest button pressed and how many presses there were.
class UiNavProbe final : public Behaviour {
public:
    std::string lastPressed;
    int presses = 0;
    // Both panel refs stay empty until buildDialogs fills them, so the open and close methods test
    // them before use.
    Ref<Object> settings;
    Ref<Object> confirm;

    // The other four methods record through this one, so presses rises by one per call whichever
    // method a button is bound to. The name is taken by value so that it can be moved into the
    // field.
    void Pressed(std::string name) {
        lastPressed = std::move(name);
        ++presses;
    }
    void OpenSettings() {
        // The press is recorded before the panel is looked up, so the count still moves when the
        // ref is empty.
        Pressed("Settings");
        if (settings) settings->setActive(true);
    }
    void CloseSettings() {
        // The recorded name differs from the button object's name, "Back", so a reader of
        // lastPressed can tell which panel was closed.
        Pressed("SettingsBack");
        if (settings) settings->setActive(false);
    }
    void OpenConfirm() {
        Pressed("Apply");
        if (confirm) confirm->setActive(true);
    }
    void CloseConfirm() {
        Pressed("ConfirmNo");
        if (confirm) confirm->setActive(false);
    }
};

// The op strings are the names that bind is given below, such as "Pressed" and "OpenSettings".
// Renaming one means changing both places.
MECHDRIVE_CLASS(UiNavProbe) {
    cls.field("lastPressed", &UiNavProbe::lastPressed)
        .field("presses", &UiNavProbe::presses)
        .field("settings", &UiNavProbe::settings)
        .field("confirm", &UiNavProbe::confirm)
        .op("Pressed", &UiNavProbe::Pressed)
        .op("OpenSettings", &UiNavProbe::OpenSettings)
        .op("CloseSettings", &UiNavProbe::CloseSettings)
        .op("OpenConfirm", &UiNavProbe::OpenConfirm)
        .op("CloseConfirm", &UiNavProbe::CloseConfirm);
}

namespace {

constexpr glm::vec4 kGround{0.42f, 0.5f, 0.46f, 1.0f};
constexpr glm::vec4 kButton{0.22f, 0.45f, 0.78f, 1.0f};
constexpr glm::vec4 kBack{0.75f, 0.35f, 0.3f, 1.0f};
constexpr glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.92f};
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.5f};
constexpr glm::vec4 kCaptionInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr int kTextSize = 36;
// The menu's grid: three columns, three rows, centred.
constexpr float kColumn = 440.0f;
// With the cell sizes below, a pitch of 440 by 180 leaves gaps of 60 between columns and 70
// between full-height rows.
constexpr float kRow = 180.0f;
constexpr float kCellW = 380.0f;
constexpr float kCellH = 110.0f;

// Offsets count from the middle cell, with y growing upwards: column 0, row 0 lands at (-440,
// 180), column 1, row 1 at (0, 0), and column 2, row 2 at (440, -180).
Object& cell(Scene& scene, const char* name, Object& parent, int column, int row, float h = kCellH) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().place(0.5f, 0.5f, kColumn * static_cast<float>(column - 1), kRow * static_cast<float>(1 - row), kCellW, h);
    // A centred pivot keeps a control shorter than kCellH on its row's line: the 60-high toggle
    // reaches 30 above and 30 below it.
    o.getComponent<RectLayout>()->setPivot(0.5f, 0.5f);
    return o;
}

// Returns the Button rather than its object, so a caller can bind it or switch it off in the same
// statement.
Button& button(Scene& scene, const char* name, Object& parent, int column, int row, const char* caption, glm::vec4 colour = kButton) {
    Object& o = cell(scene, name, parent, column, row);
    o.addComponent<Image>().color = colour;
    auto& b = o.addComponent<Button>();
    content::addLabel(scene.createObject("Label", &o), caption, kTextSize);
    return b;
}

// A full-screen dimmer that blocks the pointer, with a box in the middle.
Object& panel(Scene& scene, const char* name, Object& canvas, float w, float h) {
    // The dimmer is the root and is what gets returned. Buttons parented to it become siblings of
    // Box, created after it, and one setActive on the dimmer shows or hides the whole dialog.
    Object& dim = scene.createObject(name, &canvas);
    dim.addComponent<RectLayout>().stretch();
    dim.addComponent<Image>().color = kDim;
    Object& box = scene.createObject("Box", &dim);
    box.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, 0.0f, w, h);
    box.getComponent<RectLayout>()->setPivot(0.5f, 0.5f);
    box.addComponent<Image>().color = kPanel;
    return dim;
}

void buildMenu(Scene& scene, UiNavProbe& probe) {
    Object& canvas = scene.createObject("Menu");
    canvas.addComponent<Canvas>();
    Object& title = scene.createObject("Title", &canvas);
    title.addComponent<RectLayout>().place(0.5f, 1.0f, 0.0f, -40.0f, 1200.0f, 80.0f);
    content::addLabel(title, "Keys and pad: arrows, Tab, Enter, Escape", kTextSize);

    const char* row0[] = {"Play", "Garage", "Shop"};
    // One string serves as object name, caption and bound argument, so pressing "Garage" leaves
    // exactly "Garage" in lastPressed.
    for (int c = 0; c < 3; ++c) button(scene, row0[c], canvas, c, 0, row0[c]).bind(probe, "Pressed", Value(std::string(row0[c])));

    auto& music = cell(scene, "Music", canvas, 0, 1, 60.0f).addComponent<Toggle>();
    content::addToggleLabel(music, "Music", kTextSize);
    auto& volume = cell(scene, "Volume", canvas, 1, 1, 50.0f).addComponent<Slider>();
    volume.value = 0.5f;
    Object& quality = cell(scene, "Quality", canvas, 2, 1, 70.0f);
    quality.addComponent<Image>().color = glm::vec4(0.97f, 0.97f, 0.97f, 1.0f);
    auto& dropdown = quality.addComponent<Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    Object& caption = scene.createObject("Caption", &quality);
    auto& captionText = content::addLabel(caption, "", kTextSize, Text::Alignment::MiddleLeft);
    // Dark ink, because the caption lies on the near-white image set above.
    captionText.color = kCaptionInk;
    auto& inset = caption.addComponent<RectLayout>();
    inset.stretch();
    inset.setSize(-80.0f, 0.0f);
    inset.setPosition(-20.0f, 0.0f);
    dropdown.captionText = Ref<Text>(&captionText);
    // Comes after the options and the caption target are set, since it has to write the current
    // option into that text. The caption was created empty.
    dropdown.refreshShownValue();

    cell(scene, "PilotName", canvas, 0, 2, 80.0f).addComponent<InputField>().characterLimit = 16;
    // Nothing is bound here, so this button can't change the probe's record.
    button(scene, "Locked", canvas, 1, 2, "Locked").interactable = false;
    // The object is called "SettingsButton" because the panel it opens already has the name
    // "Settings".
    button(scene, "SettingsButton", canvas, 2, 2, "Settings").bind(probe, "OpenSettings");
}

void buildDialogs(Scene& scene, UiNavProbe& probe) {
    Object& canvas = scene.createObject("Dialogs");
    // The raised sorting order puts both dialogs over the Menu canvas.
    canvas.addComponent<Canvas>().sortingOrder = 10;

    Object& settings = panel(scene, "Settings", canvas, 1000.0f, 600.0f);
    Button& apply = button(scene, "Apply", settings, 0, 0, "Apply");
    // Replaces the grid position that button() gave, while the 380 by 110 size stays. At x -220
    // and 220 the two buttons span -410 to -30 and 30 to 410, inside the 1000-wide box.
    apply.object().getComponent<RectLayout>()->setPosition(-220.0f, 80.0f);
    apply.bind(probe, "OpenConfirm");
    Button& back = button(scene, "Back", settings, 0, 0, "Back", kBack);
    back.object().getComponent<RectLayout>()->setPosition(220.0f, 80.0f);
    back.bind(probe, "CloseSettings");
    // BackControl goes on the same object as the Button bound to CloseSettings, so this button is
    // the panel's way back. The Confirm panel does the same with "No".
    back.object().addComponent<BackControl>();
    // The panel is built in full and then hidden; from here on the probe's ref is what turns it
    // on.
    settings.setActive(false);
    probe.settings = Ref<Object>(&settings);

    Object& confirm = panel(scene, "Confirm", canvas, 800.0f, 300.0f);
    Button& yes = button(scene, "Yes", confirm, 0, 0, "Yes");
    yes.object().getComponent<RectLayout>()->setPosition(-200.0f, -40.0f);
    // "Yes" only records its press. Closing the panel belongs to "No", through CloseConfirm.
    yes.bind(probe, "Pressed", Value(std::string("ConfirmYes")));
    Button& no = button(scene, "No", confirm, 0, 0, "No", kBack);
    no.object().getComponent<RectLayout>()->setPosition(200.0f, -40.0f);
    no.bind(probe, "CloseConfirm");
    no.object().addComponent<BackControl>();
    confirm.setActive(false);
    probe.confirm = Ref<Object>(&confirm);
}

}  // namespace

MECHDRIVE_SCENE("UiNavSandbox", 109) {
    content::buildStage(scene, {.cameraPosition = {0.0f, 4.0f, -8.0f}, .cameraTarget = {0.0f, 0.5f, 0.0f}});
    Object& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({2.0f, 1.0f, 2.0f});
    content::addMesh(ground, PrimitiveShape::Plane, kGround);
    Object& box = scene.createObject("Crate");
    box.transform().setPosition({3.0f, 0.5f, -4.5f});
    content::addMesh(box, PrimitiveShape::Box, kButton);

    // The probe has to exist first: both builders bind buttons to it, and buildDialogs stores the
    // panel refs in it.
    auto& probe = scene.createObject("Probe").addComponent<UiNavProbe>();
    buildMenu(scene, probe);
    buildDialogs(scene, probe);
}
