#pragma once

#include <vector>

#include "platform/platform.h"

// Keeps the vehicles' sound objects so a form change, a pause or a level end
// can switch them all off and on at once.
class vehicle_audio_off final : public platform::Behaviour {
public:
    static constexpr int kSlots = 25;

    std::vector<platform::Ref<platform::Object>> objs;

    // Takes the first empty slot; with every slot taken the object is not kept.
    void get_all_audiosources(platform::Ref<platform::Object> obj);
    void off_all_audio_sources();
    void on_all_audio_sources();

    // The scene's registry, on the object tagged "vehicle_audio_off", switches
    // its objects off or on; nothing when there is none or it is inactive.
    static void switchAll(platform::Scene& scene, bool on);

protected:
    void onAwake() override;

private:
    void setAll(bool active);
};
