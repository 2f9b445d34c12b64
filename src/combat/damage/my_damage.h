#pragma once

#include "platform/component.h"

// A blast: whatever enters its trigger sets off an area hit of radius 10
// around it, and the blast is gone a second after the first entry.
class MyDamage final : public platform::Behaviour {
protected:
    void onTriggerEnter(platform::Collider& other) override;

private:
    bool m_fading = false;
};
