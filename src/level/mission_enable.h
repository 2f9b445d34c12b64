#pragma once

#include "platform/platform.h"

// Keeps a mission notice hidden while its own object is shown.
class MissionEnable final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> missionOpen;

    void Deactivate() { object().setActive(false); }

protected:
    void onEnable() override {
        if (missionOpen) missionOpen->setActive(false);
    }
    void onDisable() override {
        if (missionOpen) missionOpen->setActive(true);
    }
};
