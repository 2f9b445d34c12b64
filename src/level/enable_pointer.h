#pragma once

#include "platform/platform.h"

// Shows a guide pointer for five seconds each time its object is shown.
class EnablePointer final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> pointer;

    void DisableMe() {
        if (pointer) pointer->setActive(false);
    }

protected:
    void onEnable() override;
};
