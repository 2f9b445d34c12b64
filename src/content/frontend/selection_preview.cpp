/*
 * Sets up a scene in which a central menu leads to three selection panels and each panel leads
 * back. The scene builder makes the canvas, the menu card and the panels, then hands the menu and
 * panels to the SelectionPreview on the canvas. From then on buttons drive it by registered name:
 * an Open button calls ShowPanel with its index, a back button calls ShowMenu.
 */
#include "content/frontend/selection_preview.h"

#include "content/ui_kit.h"
#include "content/frontend/selection_panels.h"
#include "content/stage.h"
#include "frontend/car_selection.h"
#include "platform/render/models.h"
#include "platform/ui/ui.h"
#include "progress/player_prefs_manager.h"

using namespace platform;
namespace ui = content::ui;

void SelectionPreview::ShowMenu() {
    for (const auto& p : panels) {
        if (Object* o = p.get()) o->setActive(false);
    }
    if (Object* m = menu.get()) m->setActive(true);
}

void SelectionPreview::ShowPanel(int index) {
    // An index outside the list leaves the screen as it is, since the check comes before the menu
    // is hidden.
    if (index < 0 || static_cast<size_t>(index) >= panels.size()) return;
    if (Object* m = menu.get()) m->setActive(false);
    for (size_t i = 0; i < panels.size(); ++i) {
        if (Object* o = panels[i].get()) o->setActive(static_cast<int>(i) == index);
    }
}

MECHDRIVE_CLASS(SelectionPreview) {
    // The buttons below name these operations as strings, so a rename here has to be made there
    // too.
    cls.field("menu", &SelectionPreview::menu)
        .field("panels", &SelectionPreview::panels)
        .op("ShowMenu", &SelectionPreview::ShowMenu)
        .op("ShowPanel", &SelectionPreview::ShowPanel);
}

namespace {

void buildSelectionPreview(Scene& scene) {
    content::Stage stage;
    stage.cameraPosition = {0.0f, 2.2f, -7.0f};
    stage.cameraTarget = {0.0f, 1.2f, 0.0f};
    content::buildStage(scene, stage);
    // Something to look at behind the menu: a robot on the floor.
    Object& floor = scene.createObject("Floor");
    floor.transform().setLocalScale({30.0f, 0.1f, 30.0f});
    content::addMesh(floor, PrimitiveShape::Box, {0.18f, 0.2f, 0.26f, 1.0f});
    Object& robot = spawnModel(scene, Model::Robot, {0.78f, 0.16f, 0.16f, 1.0f});
    // Stands right of centre, because the menu card covers the middle of the canvas.
    robot.transform().setLocalPosition({3.2f, 0.05f, 1.0f});
    robot.transform().setLocalEulerAngles({0.0f, 200.0f, 0.0f});
    // What the front end grants on its first start: robot 0 and both first guns.
    PlayerPrefsManager::SetRobotStatus(0, true);
    PlayerPrefsManager::SetRobotGunStatus(0, true);
    PlayerPrefsManager::SetCarGunStatus(0, true);

    Object& canvasObject = scene.createObject("SelectionCanvas");
    canvasObject.addComponent<Canvas>();
    auto& preview = canvasObject.addComponent<SelectionPreview>();
    Object& menu = scene.createObject("PreviewMenu", &canvasObject);
    menu.addComponent<RectLayout>().stretch();
    Object& card = ui::card(scene, menu, "Card", 0.5f, 0.5f, 0.0f, 0.0f, 760.0f, 620.0f, ui::kCard, ui::kRim);
    ui::label(scene, card, "Title", "SELECTION", 72, 0.5f, 1.0f, 0.0f, -30.0f, 700.0f, 110.0f, ui::kOrange);
    const char* captions[] = {"ROBOTS", "ROBOT GUNS", "CAR GUNS"};
    for (int i = 0; i < 3; ++i) {
        // The index sent to ShowPanel is the position in `panels`, so the captions must keep the
        // order of `all` below. For i = 1, "ROBOT GUNS" sits at -170 - 135 = -305 and opens
        // panels[1], the robot gun panel.
        ui::button(scene, card, std::string("Open") + std::to_string(i), captions[i], 0.5f, 1.0f, 0.0f,
                   -170.0f - 135.0f * static_cast<float>(i), 520.0f, 110.0f, i == 0 ? ui::kOrange : ui::kTeal, &preview,
                   "ShowPanel", Value(i))
            .object();
    }
    const content::frontend::SelectionPanels panels = content::frontend::buildSelectionPanels(scene, canvasObject);
    preview.menu = Ref<Object>(&menu);
    Object* all[] = {panels.robotSelection, panels.robotGunSelection, panels.carGunSelection};
    const char* backs[] = {"RobotSelectionBack", "RobotGunSelectionBack", "CarGunSelectionBack"};
    for (int i = 0; i < 3; ++i) {
        // Pushed in the order of the captions; `backs` follows the same order, as each name is
        // looked up under its own panel.
        preview.panels.emplace_back(all[i]);
        if (Object* back = all[i]->findChild(backs[i])) back->getComponent<Button>()->bind(preview, "ShowMenu");
    }
    // The robot panel also needs its neighbours: itself, the menu standing in for the main menu,
    // and the robot gun panel.
    if (auto* robots = panels.robotSelection->getComponent<CarSelection>()) {
        robots->CarRobotSelectionObject = Ref<Object>(panels.robotSelection);
        robots->mainMenuNewObject = Ref<Object>(&menu);
        robots->GunSelection = Ref<Object>(panels.robotGunSelection);
    }
}

}  // namespace

MECHDRIVE_SCENE("SelectionPreview", 108) { buildSelectionPreview(scene); }
