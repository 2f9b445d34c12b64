#pragma once

#include "kits/car/car_camera.h"
#include "kits/waypoint/waypoint_mover.h"
#include "platform/platform.h"

class LiveMainMenu;

// A checkpoint volume of the menu's show. The car (tagged "Player") passing
// any of them hands over to the flying car; the flying car (tagged "Jet")
// lets its camera go and speeds up at checkpoint 1, and lands as the robot
// at checkpoint 2.
class NextCheckpointEnableMenu final : public platform::Behaviour {
public:
    platform::Ref<LiveMainMenu> liveMainMenu;
    int checkNum = 0;
    platform::Ref<kits::WaypointMover> waypointMover;
    platform::Ref<kits::CarCamera> autoCam;

    static constexpr float kDashSpeed = 80.0f;

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    float m_cruiseSpeed = -1.0f;
};
