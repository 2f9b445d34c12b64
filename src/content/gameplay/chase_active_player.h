#pragma once

#include "platform/platform.h"

// Points the waypoint mover of a flying enemy at whichever form the player
// is in, so a helicopter placed far off closes in and keeps station over it.
class ChaseActivePlayer final : public platform::Behaviour {
public:
    float refresh = 0.5f;  // seconds between looks at the player's form

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    float m_in = 0.0f;
};

// Keeps a muzzle pointed at the player's form (a helicopter's guns look down
// at the street, where its body only turns about the vertical).
class AimAtActivePlayer final : public platform::Behaviour {
public:
    float aimHeight = 1.0f;  // above the form's origin

protected:
    void onLateFrame(const platform::Frame& frame) override;
};
