/*
 * Lets callers ask for a shot sound as often as they like and drops the requests that come too
 * soon. Callers reach it through the shared instance, which is the component enabled last;
 * soundPlay does the time check, the sound and the barrel turn in one pass.
 */
#include "combat/projectiles/guns_clip_sound_manager.h"

#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "platform/time.h"

using namespace platform;

Ref<GunsClipSoundManager> GunsClipSoundManager::instance;

void GunsClipSoundManager::onEnable() { instance = Ref<GunsClipSoundManager>(this); }

void GunsClipSoundManager::soundPlay() {
    const float now = static_cast<float>(scene().time().gameTime());
    // The stored time already lies fireRateSound ahead of the last sound: with 0.2, a sound at 1.0
    // stores 1.2, and the next request passes only after 1.4.
    if (now <= nextFireTimeSound + fireRateSound) return;
    nextFireTimeSound = now;
    // The source is found or added on the first request that passes, then kept in sound.
    if (!sound) {
        auto* own = object().getComponent<AudioSource>();
        sound = Ref<AudioSource>(own ? own : &object().addComponent<AudioSource>());
    }
    if (!gunSound.empty()) sound->playOneShot(gunSound, 0.01f);
    // Counts requests that passed the time check, even when no clip is set.
    ++soundsPlayed;
    nextFireTimeSound += fireRateSound;
    if (isMiniGun && frontRotater) {
        Transform& t = frontRotater->transform();
        // Turns by one frame's share of five turns a second, so a 0.02 s frame gives 36 degrees,
        // and only on requests that pass.
        t.setLocalRotation(t.localRotation() * quatFromEuler({0.0f, scene().time().deltaTime() * 360.0f * 5.0f, 0.0f}));
    }
    sound->volume = 0.1f;
}

MECHDRIVE_CLASS(GunsClipSoundManager) {
    cls.instance(&GunsClipSoundManager::instance)
        .field("nextFireTime", &GunsClipSoundManager::nextFireTime)
        .field("nextFireTimeSound", &GunsClipSoundManager::nextFireTimeSound)
        .field("fireRateSound", &GunsClipSoundManager::fireRateSound)
        .field("sound", &GunsClipSoundManager::sound)
        .field("gunSound", &GunsClipSoundManager::gunSound)
        .field("frontRotater", &GunsClipSoundManager::frontRotater)
        .field("isMiniGun", &GunsClipSoundManager::isMiniGun)
        .field("is_ai", &GunsClipSoundManager::is_ai)
        .field("soundsPlayed", &GunsClipSoundManager::soundsPlayed)
        .op("soundPlay", &GunsClipSoundManager::soundPlay);
}
