#pragma once

#include <vector>

#include "platform/platform.h"

// The guided steps of the first career level: each checkpoint is a stage
// keyed by how many objectives are done and which form the player is in.
class TutorialCheckPoint final : public platform::Behaviour {
public:
    platform::Ref<platform::Image> currentPointer;
    platform::Ref<platform::Object> transformIntoCar;
    platform::Ref<platform::Object> shootCar;
    platform::Ref<platform::Object> transformIntoFlyingCar;
    std::vector<platform::Ref<platform::Object>> previousButton;

    void ShootBikeDone();

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    static void prompt(platform::Object* prompt);
};
