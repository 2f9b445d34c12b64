#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

// Shows the chosen car gun's models on the car: gun 0 entry 3, gun 1
// entries 0 and 1, gun 2 entry 2; any other choice shows none.
class EnableWeapon final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> weapons;
    int currentWeapon = 0;

    void EnableWeapons();

protected:
    void onStart() override { EnableWeapons(); }
};
