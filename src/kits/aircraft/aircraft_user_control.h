#pragma once

#include <string>

#include "platform/component.h"

namespace kits {

// The player's four axes into the AircraftController on the same object:
// roll, pitch and yaw as they are held, and a throttle axis that moves the
// throttle up or down while held (so it never fights a throttle slider that
// sets the controller's throttle input directly).
class AircraftUserControl : public platform::Behaviour {
public:
    std::string rollAxis = "Horizontal";
    std::string pitchAxis = "Vertical";
    std::string yawAxis = "Yaw";
    std::string throttleAxis = "Throttle";
    bool invertPitch = false;    // off: pushing "Vertical" up raises the nose
    float throttleRate = 0.5f;   // throttle change per second at a full axis

protected:
    void onDisable() override;
    void onPhysicsStep(const platform::Frame& step) override;
};

}  // namespace kits
