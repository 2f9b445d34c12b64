#pragma once

#include "platform/audio/audio.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace kits {

// Loops an engine and a wind source while enabled and sets them every frame
// from the AircraftController on the same object: the engine rises in volume
// and pitch with the throttle (and a little with airspeed), the wind grows
// with airspeed.
class AircraftAudio : public platform::Behaviour {
public:
    platform::Ref<platform::AudioSource> engineSource;
    platform::Ref<platform::AudioSource> windSource;
    float engineIdleVolume = 0.3f;
    float engineFullVolume = 1.0f;
    float engineIdlePitch = 0.7f;
    float engineFullPitch = 1.6f;
    float airspeedPitch = 0.2f;    // extra engine pitch at windFullSpeed
    float windFullSpeed = 40.0f;   // m/s at which the wind is at full volume
    float windFullVolume = 0.8f;

protected:
    // Sources handed over after the behaviour was added start with its first frame.
    void onStart() override { onEnable(); }
    void onEnable() override;
    void onDisable() override;
    void onFrame(const platform::Frame& frame) override;
};

}  // namespace kits
