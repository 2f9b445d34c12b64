#pragma once

#include "platform/platform.h"

// Effects, wrecks and drops clear themselves away after a while.
class Expire final : public platform::Behaviour {
public:
    float seconds = 3.0f;

protected:
    void onStart() override { scene().destroy(object(), seconds); }
};
