// "Splash", the first scene: the game's title card over a dark sky while
// the front end waits behind it.
#include "content/ui_kit.h"
#include "content/stage.h"
#include "frontend/start_next_scene.h"

using namespace platform;
namespace ui = content::ui;

namespace {
// Game seconds the title shows before the front end.
constexpr float kTitleSeconds = 2.5f;
}  // namespace

MECHDRIVE_SCENE("Splash", 0) {
    content::Stage stage;
    stage.sky = "Night";
    stage.cameraPosition = {0.0f, 2.0f, -8.0f};
    content::buildStage(scene, stage);
    Object& lead = scene.createObject("SceneLeader");
    auto& next = lead.addComponent<StartNextScene>();
    next.mPlaySceneInSeconds = kTitleSeconds;
    next.mNextScene = 1;

    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& back = ui::shade(scene, canvas, "Backdrop", {0.02f, 0.03f, 0.06f, 0.85f});
    Text& title =
        ui::label(scene, back, "Title", "MECHDRIVE", 160, 0.5f, 0.5f, 0.0f, 60.0f, 1600.0f, 240.0f, ui::kOrange);
    title.outline = {0.0f, 0.0f, 0.0f, 0.8f};
    ui::label(scene, back, "Tagline", "ROBOTS THAT DRIVE. CARS THAT FIGHT.", 44, 0.5f, 0.5f, 0.0f, -60.0f, 1600.0f,
              66.0f, ui::kTeal);
    ui::label(scene, back, "Hint", "Loading the garage", 36, 0.5f, 0.0f, 0.0f, 70.0f, 1000.0f, 54.0f, ui::kMuted);
}
