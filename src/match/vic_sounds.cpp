/*
 * Plays one randomly picked clip on the referenced audio source, unmuting it first; without a
 * source or any clips it does nothing.
 */
#include "match/vic_sounds.h"

void vic_sounds::play_sound() {
    platform::AudioSource* source = AudioSource.get();
    if (!source || clips.empty()) return;
    source->mute = false;
    const int pick = scene().random().range(0, static_cast<int>(clips.size()));
    source->clip = clips[static_cast<size_t>(pick)];
    source->play();
}

MECHDRIVE_CLASS(vic_sounds) {
    cls.field("clips", &vic_sounds::clips).field("AudioSource", &vic_sounds::AudioSource).op("play_sound", &vic_sounds::play_sound);
}
