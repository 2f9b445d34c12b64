/*
 * Keeps the engine and wind loops playing while enabled and sets their levels each frame from the
 * flight controller's throttle and airspeed. Enabling may run twice, since the first frame repeats
 * it, so starting leaves a playing source alone.
 */
#include "kits/aircraft/aircraft_audio.h"

#include <algorithm>

#include "kits/aircraft/aircraft_controller.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace kits {

using namespace platform;

namespace {

void startLoop(AudioSource* s) {
    if (!s) return;
    s->loop = true;
    // Playing again without this check could restart a loop that is already running.
    if (!s->isPlaying) s->play();
}

}  // namespace

void AircraftAudio::onEnable() {
    startLoop(engineSource.get());
    startLoop(windSource.get());
}

void AircraftAudio::onDisable() {
    if (auto* s = engineSource.get()) s->stop();
    if (auto* s = windSource.get()) s->stop();
}

void AircraftAudio::onFrame(const Frame&) {
    const auto* aircraft = object().getComponent<AircraftController>();
    // Without a controller the sources keep their last volume and pitch.
    if (!aircraft) return;
    // Backward motion gives a negative airspeed, which clamps to no wind; 20 m/s against 40 gives
    // 0.5.
    const float wind = std::clamp(aircraft->airspeed / windFullSpeed, 0.0f, 1.0f);
    if (auto* s = engineSource.get()) {
        // Both blends are linear: half throttle gives volume 0.65 and pitch 1.15, and a wind of
        // 0.5 adds 0.1 to the pitch.
        s->volume = engineIdleVolume + (engineFullVolume - engineIdleVolume) * aircraft->throttle;
        s->pitch = engineIdlePitch + (engineFullPitch - engineIdlePitch) * aircraft->throttle + airspeedPitch * wind;
    }
    if (auto* s = windSource.get()) s->volume = windFullVolume * wind;
}

MECHDRIVE_CLASS(AircraftAudio) {
    cls.field("engineSource", &AircraftAudio::engineSource)
        .field("windSource", &AircraftAudio::windSource)
        .field("engineIdleVolume", &AircraftAudio::engineIdleVolume)
        .field("engineFullVolume", &AircraftAudio::engineFullVolume)
        .field("engineIdlePitch", &AircraftAudio::engineIdlePitch)
        .field("engineFullPitch", &AircraftAudio::engineFullPitch)
        .field("airspeedPitch", &AircraftAudio::airspeedPitch)
        .field("windFullSpeed", &AircraftAudio::windFullSpeed)
        .field("windFullVolume", &AircraftAudio::windFullVolume)
        .op("SetEnabled", [](AircraftAudio& c, bool on) { c.setEnabled(on); });
}

}  // namespace kits
