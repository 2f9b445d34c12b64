// "MainMenu": the way back from the robot selection. A short card while the
// front end loads again in the background, its progress on a bar.
#include <algorithm>
#include <memory>

#include "content/ui_kit.h"
#include "content/stage.h"
#include "frontend/loading.h"

using namespace platform;
namespace ui = content::ui;

namespace {

// Holds the card a moment so it reads, then loads the front end in the
// background; the bar's first half is the hold, its second the load.
class MenuReturn final : public Behaviour {
public:
    Ref<Image> LoadingFiller;
    bool callOnce = true;
    float holdSeconds = 1.0f;  // real time

protected:
    void onStart() override { startSequence(run()); }
    void onFrame(const Frame& frame) override {
        m_held += frame.realDt;
        Image* bar = LoadingFiller.get();
        if (!m_load) {
            if (bar) bar->fillAmount = 0.5f * std::min(m_held / std::max(holdSeconds, 1e-3f), 1.0f);
            return;
        }
        if (!callOnce) return;
        const float progress = std::clamp(m_load->progress(), 0.0f, 1.0f);
        if (bar) bar->fillAmount = 0.5f + 0.5f * progress;
        if (progress >= 0.9f) callOnce = false;
    }

private:
    Sequence run() {
        co_await waitReal(holdSeconds);
        m_load = frontend::startProgressLoading(scene(), "CarRobotSelection");
    }
    std::shared_ptr<AsyncLoad> m_load;
    float m_held = 0.0f;
};

}  // namespace

MECHDRIVE_CLASS(MenuReturn) {
    cls.field("LoadingFiller", &MenuReturn::LoadingFiller)
        .field("callOnce", &MenuReturn::callOnce)
        .field("holdSeconds", &MenuReturn::holdSeconds);
}

MECHDRIVE_SCENE("MainMenu", 5) {
    content::Stage stage;
    stage.sky = "Sunset";
    content::buildStage(scene, stage);
    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // The card is the whole scene: shown from the start.
    const ui::LoadingCard card = ui::loadingCard(scene, canvas, "Backdrop", "BACK TO THE GARAGE", "", true);
    card.root->setActive(true);
    Object& lead = scene.createObject("SceneLeader");
    lead.addComponent<MenuReturn>().LoadingFiller = Ref<Image>(card.bar);
}
