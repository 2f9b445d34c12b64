/*
 * Runs a siren light bar and its horn from one key, telling a tap from a hold by time. onStart
 * gathers the beams and blinking lamps from the children and the switchable lamps from below
 * lightParent, then turns the latter off. Each frame LightManager first applies sirenMode to the
 * beams and blinkers, then reads the key, so a tap reaches them on the next frame. A CopLight does
 * its own blinking from the flicker flag the manager sets.
 */
#include "vehicles/light_manager.h"

#include <string>

#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "platform/render/components.h"

using namespace platform;

namespace {
constexpr const char* kKey = "F";
}

// ---- a lamp -------------------------------------------------------------------------------------

void CopLight::show(bool shown) {
    // Renderers are looked up and touched only when the state changes, not on each frame.
    if (shown == m_shown) return;
    m_shown = shown;
    for (auto* r : object().getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(shown);
}

void CopLight::onFrame(const Frame& frame) {
    if (!flicker) {
        // A restarted blink begins at phase 0, in its lit half.
        m_phase = 0.0f;
        show(true);
        return;
    }
    // The phase wraps at 0.16 s, and the loop copes with frames longer than that: 0.15 plus a
    // frame of 0.05 gives 0.20, which wraps to 0.04 and is lit.
    m_phase += frame.dt;
    while (m_phase >= 2.0f * kBlink) m_phase -= 2.0f * kBlink;
    show(lit());
}

// ---- the bar ------------------------------------------------------------------------------------

void LightManager::onAwake() {
    // An audio source on this object replaces an assigned Sound; without one the assigned source
    // stays.
    if (auto* own = object().getComponent<AudioSource>()) Sound = Ref<AudioSource>(own);
}

void LightManager::onStart() {
    LightList.clear();
    for (CopLight* light : object().getComponentsInChildren<CopLight>(true)) LightList.emplace_back(light);
    Log::info("LightManager on \"" + object().name() + "\": " + std::to_string(LightList.size()) + " siren lights");
    lights.clear();
    if (lightParent) {
        Object& parent = *lightParent;
        parent.visit([&](Object& o) {
            // The parent itself is left out, so switching the lamps does not deactivate the object
            // that holds them.
            if (&o != &parent && o.getComponent<MeshRenderer>()) lights.emplace_back(&o);
        });
    } else {
        Log::warning("LightManager on \"" + object().name() + "\": no lightParent; no lamps to switch");
    }
    switchLights(false);
}

void LightManager::switchLights(bool on) {
    for (auto& lamp : lights)
        if (lamp) lamp->setActive(on);
}

void LightManager::stepSiren() {
    sirenMode = sirenMode >= 2 ? 0 : sirenMode + 1;
    switch (sirenMode) {
        case 1:
            Log::info("You clicked once!");
            switchLights(true);
            break;
        case 2:
            Log::info("You clicked twice!");
            switchLights(true);
            break;
        default:
            if (Sound) Sound->stop();
            Log::info("Resetting lightmode");
            switchLights(false);
            break;
    }
    horn = false;
    // Leaving mode 1 means the horn cannot start until a new key press sets it again.
    mode = 3.0f;
}

void LightManager::onFrame(const Frame& frame) {
    for (auto& light : LightList) {
        CopLight* l = light.get();
        if (!l) continue;
        if (l->rotation) {
            const float rpm = sirenMode == 1 ? rotationsPerMinute : sirenMode == 2 ? rotationsPerMinute2 : 0.0f;
            // One turn a minute is 6 degrees a second, so 50 rpm is 300 degrees a second, or 6
            // degrees in a 0.02 s frame.
            if (rpm != 0.0f) l->transform().rotate({0.0f, rpm * 6.0f * frame.dt, 0.0f});
        } else if (l->flickering) {
            if (sirenMode == 2) l->flicker = true;
            else if (sirenMode == 1) l->flicker = false;
        }
    }

    const Input& input = scene().engine().input();
    const float now = static_cast<float>(scene().time().realTime());
    if (input.getKeyDown(kKey) && !horn) {
        downTime = now;
        mode = 1.0f;
        // The deadline is fixed at the press. With countDown 0.2, a press at 10.0 sets 10.2: a
        // release at 10.15 is a tap, while a frame at 10.21 with the key still held starts the
        // horn.
        pressTime = now + countDown;
    }
    if (mode == 1.0f && !horn && input.getKey(kKey) && now > pressTime) {
        horn = true;
        mode = 2.0f;
        if (Sound) {
            Sound->loop = true;
            Sound->play();
        }
    }
    if (input.getKeyUp(kKey)) {
        if (mode == 1.0f && !horn) {
            stepSiren();
        } else if (horn) {
            if (Sound) Sound->stop();
            Log::info("Horn off");
            horn = false;
            mode = 0.0f;
        }
    }
}

MECHDRIVE_CLASS(CopLight) {
    cls.field("rotation", &CopLight::rotation)
        .field("flickering", &CopLight::flickering)
        .field("flicker", &CopLight::flicker)
        .op("Lit", &CopLight::lit);
}

MECHDRIVE_CLASS(LightManager) {
    cls.field("LightList", &LightManager::LightList)
        .field("rotationsPerMinute", &LightManager::rotationsPerMinute)
        .field("rotationsPerMinute2", &LightManager::rotationsPerMinute2)
        .field("downTime", &LightManager::downTime)
        .field("pressTime", &LightManager::pressTime)
        .field("countDown", &LightManager::countDown)
        .field("horn", &LightManager::horn)
        .field("mode", &LightManager::mode)
        .field("sirenMode", &LightManager::sirenMode)
        .field("lights", &LightManager::lights)
        .field("lightParent", &LightManager::lightParent)
        .field("Sound", &LightManager::Sound)
        .op("StepSiren", &LightManager::stepSiren);
}
