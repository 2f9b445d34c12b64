#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/ui/ui.h"

namespace kits {
class WeaponController;
}

// A press-to-fire button: each press launches the current weapon once (as
// its fire rate allows); holding it down fires no more. A press while the
// last launch's 0.75 s of real time still runs is taken when it ends.
class QWeaponShooter final : public platform::Behaviour, public platform::PointerHandler {
public:
    static constexpr double kRepeatWait = 0.75;

    platform::Ref<kits::WeaponController> weapon;
    bool shoot = false;
    platform::SequenceHandle cor;

    void OnPointerDown();
    void OnPointerUp();
    void onPointerDown(const platform::PointerEvent&) override { OnPointerDown(); }
    void onPointerUp(const platform::PointerEvent&) override { OnPointerUp(); }
    // Launches if a press is waiting, then waits out the repeat time.
    platform::Sequence Shoot();
};
