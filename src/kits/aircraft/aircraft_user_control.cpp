/*
 * Feeds the player's axes into the flight controller on the same object at each physics step.
 * Roll, pitch and yaw are overwritten every time, while the throttle builds on its current value.
 */
#include "kits/aircraft/aircraft_user_control.h"

#include <algorithm>
#include <cmath>

#include "kits/aircraft/aircraft_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

void AircraftUserControl::onPhysicsStep(const Frame& step) {
    auto* aircraft = object().getComponent<AircraftController>();
    if (!aircraft) return;
    const Input& input = scene().engine().input();
    aircraft->rollInput = input.getAxis(rollAxis);
    aircraft->pitchInput = input.getAxis(pitchAxis) * (invertPitch ? -1.0f : 1.0f);
    aircraft->yawInput = input.getAxis(yawAxis);
    const float push = input.getAxis(throttleAxis);
    // A resting axis leaves the throttle input untouched, so a value set elsewhere survives. Held
    // fully, the axis adds 0.01 in a 0.02 s step, or idle to full in 2 s.
    if (std::fabs(push) > 0.01f) {
        aircraft->throttleInput = std::clamp(aircraft->throttleInput + push * throttleRate * step.dt, 0.0f, 1.0f);
    }
}

void AircraftUserControl::onDisable() {
    if (auto* aircraft = object().getComponent<AircraftController>()) {
        // The controller would otherwise go on flying with the last held values. The throttle
        // stays where it was set.
        aircraft->rollInput = aircraft->pitchInput = aircraft->yawInput = 0.0f;
    }
}

MECHDRIVE_CLASS(AircraftUserControl) {
    cls.field("rollAxis", &AircraftUserControl::rollAxis)
        .field("pitchAxis", &AircraftUserControl::pitchAxis)
        .field("yawAxis", &AircraftUserControl::yawAxis)
        .field("throttleAxis", &AircraftUserControl::throttleAxis)
        .field("invertPitch", &AircraftUserControl::invertPitch)
        .field("throttleRate", &AircraftUserControl::throttleRate)
        .op("SetEnabled", [](AircraftUserControl& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
