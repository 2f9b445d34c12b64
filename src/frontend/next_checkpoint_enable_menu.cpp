#include "frontend/next_checkpoint_enable_menu.h"

#include "frontend/live_main_menu.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

// The tag of what entered: the body's object when the collider rides on one.
const std::string& tagOf(Collider& other) {
    if (auto* body = other.attachedRigidbody()) return body->object().tag();
    return other.object().tag();
}

}  // namespace

void NextCheckpointEnableMenu::onStart() {
    if (auto* mover = waypointMover.get()) m_cruiseSpeed = mover->speed;
}

void NextCheckpointEnableMenu::onTriggerEnter(Collider& other) {
    LiveMainMenu* show = liveMainMenu.get();
    const std::string& tag = tagOf(other);
    if (tag == "Player") {
        if (show) show->ShiftToAirJet();
        return;
    }
    if (tag != "Jet") return;
    if (checkNum == 1) {
        if (auto* cam = autoCam.get()) cam->setEnabled(false);
        if (auto* mover = waypointMover.get()) mover->speed = kDashSpeed;
    } else if (checkNum == 2) {
        if (show) show->ShiftTotransformer();
        // The next lap flies like this one: its camera follows again from
        // the take-off, at the cruising speed.
        if (auto* cam = autoCam.get()) cam->setEnabled(true);
        if (auto* mover = waypointMover.get(); mover && m_cruiseSpeed > 0.0f) mover->speed = m_cruiseSpeed;
    }
}

MECHDRIVE_CLASS(NextCheckpointEnableMenu) {
    cls.field("liveMainMenu", &NextCheckpointEnableMenu::liveMainMenu)
        .field("checkNum", &NextCheckpointEnableMenu::checkNum)
        .field("waypointMover", &NextCheckpointEnableMenu::waypointMover)
        .field("autoCam", &NextCheckpointEnableMenu::autoCam);
}
