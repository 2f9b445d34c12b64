#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
}

namespace kits {

// Shows one of `weapons` and hides the rest. Switching to a weapon marks the
// CharacterMotor of the object (or of a parent) equipped; holstering lowers it.
class WeaponSwitch : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> weapons;
    int current = -1;  // -1: none drawn

    // An index outside the list is logged and changes nothing.
    void switchTo(int index);
    // The one after the current, back to the first after the last.
    void next();
    void holster();
    platform::Object* currentWeapon() const;

protected:
    void onStart() override;

private:
    void show();
};

}  // namespace kits
