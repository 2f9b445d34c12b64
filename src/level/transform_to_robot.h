#pragma once

#include "platform/platform.h"

// The "back to the robot" buttons of the flying forms' HUDs.
class TransformToRobot final : public platform::Behaviour {
public:
    void TransformToRobotBtn();
    void DragonToRobot();
};
