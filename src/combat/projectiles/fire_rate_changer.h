#pragma once

#include "platform/component.h"

// Makes a launcher's rhythm uneven: every 0.3 s while enabled its fire rate
// is drawn afresh from 0.1 to 0.4 s.
class FireRateChanger final : public platform::Behaviour {
public:
    void ChangeFireRate();

protected:
    void onEnable() override;
    void onDisable() override;
};
