// The UiNavSandbox test scene: a menu of every kind of control in a grid, a
// settings panel over it with a confirmation over that, each with its way
// back, so scenario files can play a screen by the keys and the pad alone.
#include <glm/vec4.hpp>
#include <string>

#include "content/stage.h"
#include "content/ui_kit.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;
namespace ui = content::ui;

// What the keys did: the latest button pressed and how many presses there were.
class UiNavProbe final : public Behaviour {
public:
    std::string lastPressed;
    int presses = 0;
    // Both references are filled by buildDialogs, after the menu's buttons have been bound to this
    // probe, so the handlers test them before use.
    Ref<Object> settings;
    Ref<Object> confirm;

    // The other handlers call this first, so a press is recorded and counted even when the panel
    // reference is empty.
    void Pressed(std::string name) {
        lastPressed = std::move(name);
        ++presses;
    }
    void OpenSettings() {
        Pressed("Settings");
        if (settings) settings->setActive(true);
    }
    void CloseSettings() {
        // The recorded name differs from the object's name "Back", so a scenario can tell which
        // dialog was left.
        Pressed("SettingsBack");
        if (settings) settings->setActive(false);
    }
    void OpenConfirm() {
        Pressed("Apply");
        // The settings panel stays active below, so closing the confirmation brings the player
        // back to it.
        if (confirm) confirm->setActive(true);
    }
    void CloseConfirm() {
        Pressed("ConfirmNo");
        if (confirm) confirm->setActive(false);
    }
};

// The bind calls below name these operations as strings, so renaming one here means changing it
// there too.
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
// Cells of 380 × 110 at steps of 440 × 180 leave gaps of 60 across and 70 down.
constexpr float kRow = 180.0f;
constexpr float kCellW = 380.0f;
constexpr float kCellH = 110.0f;

// The centre of a cell of the menu's grid, from the canvas's centre.
float columnX(int column) { return kColumn * static_cast<float>(column - 1); }
// Y grows upwards, so row 0 is the top one: rows 0, 1 and 2 lie at 180, 0 and -180, and the
// columns at -440, 0 and 440.
float rowY(int row) { return kRow * static_cast<float>(1 - row); }

Button& button(Scene& scene, Object& parent, const char* name, const char* caption, float x, float y,
               const glm::vec4& colour = kButton) {
    // No target is passed, so the button comes back unbound and each caller binds it or leaves it.
    // The ink is set because kButton's channels add up to 1.45, for which the kit would choose
    // dark text.
    return ui::button(scene, parent, name, caption, 0.5f, 0.5f, x, y, kCellW, kCellH, colour, nullptr, {}, {},
                      kTextSize, ui::kPaper);
}

// A full-screen dimmer that blocks the pointer, with a box in the middle.
Object& panel(Scene& scene, const char* name, Object& canvas, float w, float h) {
    // The dimmer is returned, not the box, so a dialog's buttons become its children and follow
    // the box. Their positions count from the middle of the screen, which is also the middle of
    // the box.
    Object& dim = ui::shade(scene, canvas, name, kDim);
    ui::card(scene, dim, "Box", 0.5f, 0.5f, 0.0f, 0.0f, w, h, kPanel);
    return dim;
}

void buildMenu(Scene& scene, UiNavProbe& probe) {
    Object& canvas = ui::canvas(scene, "Menu");
    ui::label(scene, canvas, "Title", "Keys and pad: arrows, Tab, Enter, Escape", kTextSize, 0.5f, 1.0f, 0.0f, -40.0f,
              1200.0f, 80.0f);

    // Each string serves as object name, caption and argument of Pressed, so pressing "Garage"
    // leaves lastPressed at "Garage".
    const char* row0[] = {"Play", "Garage", "Shop"};
    for (int c = 0; c < 3; ++c)
        button(scene, canvas, row0[c], row0[c], columnX(c), rowY(0))
            .bind(probe, "Pressed", Value(std::string(row0[c])));

    // The toggle, slider, dropdown and input field are not bound to the probe, so using them
    // leaves its press count alone.
    ui::toggle(scene, canvas, "Music", "Music", kTextSize, 0.5f, 0.5f, columnX(0), rowY(1), kCellW, 60.0f);
    ui::slider(scene, canvas, "Volume", 0.5f, 0.5f, columnX(1), rowY(1), kCellW, 50.0f, 0.0f, 1.0f, 0.5f);
    Object& quality = ui::box(scene, canvas, "Quality", 0.5f, 0.5f, columnX(2), rowY(1), kCellW, 70.0f);
    quality.addComponent<Image>().color = glm::vec4(0.97f, 0.97f, 0.97f, 1.0f);
    auto& dropdown = quality.addComponent<Dropdown>();
    dropdown.options = {"Low", "Medium", "High"};
    Object& caption = scene.createObject("Caption", &quality);
    // The caption starts empty; refreshShownValue fills it from the options.
    auto& captionText = content::addLabel(caption, "", kTextSize, Text::Alignment::MiddleLeft);
    captionText.color = kCaptionInk;
    auto& inset = caption.addComponent<RectLayout>();
    inset.stretch();
    // Trims 80 from the stretched width, 380 to 300, and the shift of -20 then splits the margins
    // into 20 on the left and 60 on the right.
    inset.setSize(-80.0f, 0.0f);
    inset.setPosition(-20.0f, 0.0f);
    dropdown.captionText = Ref<Text>(&captionText);
    // Has to follow both the options and captionText, as it writes the current option into that
    // text.
    dropdown.refreshShownValue();

    ui::box(scene, canvas, "PilotName", 0.5f, 0.5f, columnX(0), rowY(2), kCellW, 80.0f)
        .addComponent<InputField>()
        .characterLimit = 16;
    // A disabled button in the middle of the bottom row, so that key navigation meets a control it
    // cannot press.
    button(scene, canvas, "Locked", "Locked", columnX(1), rowY(2)).interactable = false;
    button(scene, canvas, "SettingsButton", "Settings", columnX(2), rowY(2)).bind(probe, "OpenSettings");
}

void buildDialogs(Scene& scene, UiNavProbe& probe) {
    // Sorting order 10 puts the dialogs above the menu, whose canvas keeps the default 0.
    Object& canvas = ui::canvas(scene, "Dialogs", 10);

    Object& settings = panel(scene, "Settings", canvas, 1000.0f, 600.0f);
    button(scene, settings, "Apply", "Apply", -220.0f, 80.0f).bind(probe, "OpenConfirm");
    Button& back = button(scene, settings, "Back", "Back", 220.0f, 80.0f, kBack);
    back.bind(probe, "CloseSettings");
    // Marks this button as the panel's way back; the closing itself is done by the CloseSettings
    // binding above.
    back.object().addComponent<BackControl>();
    settings.setActive(false);
    // Until this is set OpenSettings only records the press.
    probe.settings = Ref<Object>(&settings);

    // Built after the settings panel on the same canvas, so it comes later among the children and
    // lies over it.
    Object& confirm = panel(scene, "Confirm", canvas, 800.0f, 300.0f);
    // Yes is only recorded, as "ConfirmYes", and leaves the dialog open; No is the button that
    // closes it.
    button(scene, confirm, "Yes", "Yes", -200.0f, -40.0f).bind(probe, "Pressed", Value(std::string("ConfirmYes")));
    Button& no = button(scene, confirm, "No", "No", 200.0f, -40.0f, kBack);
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

    // The probe must exist before the menu and the dialogs, because their buttons are bound to it
    // as they are built.
    auto& probe = scene.createObject("Probe").addComponent<UiNavProbe>();
    buildMenu(scene, probe);
    buildDialogs(scene, probe);
}
