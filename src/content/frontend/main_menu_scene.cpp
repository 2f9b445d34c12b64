// "MainMenu": the way back from the robot selection. A short card while the
// front end loads again in the background, its progress on a bar.
#include "content/frontend/menu_widgets.h"
#include "content/stage.h"
#include "frontend/loading.h"

using namespace platform;
using namespace content::frontend;

namespace {

// Fills the card's bar while the front end loads, then lets the engine switch.
class MenuReturn final : public Behaviour {
public:
    Ref<Image> LoadingFiller;
    bool callOnce = true;

protected:
    void onStart() override {
        m_load = frontend::startProgressLoading(scene(), "CarRobotSelection");
        if (!m_load) Log::warning("MainMenu: the front end is not in this build; staying here");
    }
    void onFrame(const Frame&) override { frontend::stepProgressLoading(m_load, LoadingFiller.get(), callOnce); }

private:
    std::shared_ptr<AsyncLoad> m_load;
};

}  // namespace

MECHDRIVE_CLASS(MenuReturn) { cls.field("LoadingFiller", &MenuReturn::LoadingFiller).field("callOnce", &MenuReturn::callOnce); }

MECHDRIVE_SCENE("MainMenu", 5) {
    content::Stage stage;
    stage.sky = "Sunset";
    content::buildStage(scene, stage);
    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& back = shade(scene, canvas, "Backdrop", {0.02f, 0.03f, 0.06f, 0.9f});
    label(scene, back, "Title", "BACK TO THE GARAGE", 80, 0.5f, 0.5f, 0.0f, 80.0f, 1600.0f, kOrange);
    Object& bar = placed(scene, back, "LoadingFiller", 0.5f, 0.5f, 0.0f, -40.0f, 900.0f, 40.0f);
    auto& fill = bar.addComponent<Image>();
    fill.color = kTeal;
    fill.background = kSlate;
    fill.fillAmount = 0.0f;
    Object& lead = scene.createObject("SceneLeader");
    lead.addComponent<MenuReturn>().LoadingFiller = Ref<Image>(&fill);
}
