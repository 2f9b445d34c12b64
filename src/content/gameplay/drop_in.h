#pragma once

#include "platform/platform.h"

// An enemy the director places above its point falls onto the street, and
// only then does its navigation agent (kept off until now) take it on.
class DropIn final : public platform::Behaviour {
public:
    float gravity = 20.0f;  // m/s² while falling
    float probe = 15.0f;    // how far below it looks for the street

    bool landed = false;

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;

private:
    float m_speed = 0.0f;
    float m_groundY = 0.0f;
};
