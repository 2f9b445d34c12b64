#pragma once

#include "platform/platform.h"

// On an animal's hit box: a projectile's "ApplyDamage" broadcast becomes a
// hit on the animal's controller (`MyAnimalController.AiHit`), whatever the
// damage said.
class AnimalCharacterDamage final : public platform::Behaviour {
public:
    // The object carrying the animal's controller.
    platform::Ref<platform::Object> AIComponent;

    void ApplyDamage();
};
