#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"

namespace platform {

// A sound: float samples, interleaved when there is more than one channel.
// The game ships no recordings; every clip is synthesised (mono) from a recipe
// (tones, sweeps, noise, envelopes) the first time it is asked for.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float length() const { return frames() == 0 ? 0.0f : static_cast<float>(frames()) / static_cast<float>(sampleRate); }
};

// What the sound device plays: interleaved samples of an SDL audio format
// (AUDIO_S16SYS, AUDIO_F32SYS, ...) at `rate`.
struct DeviceFormat {
    int rate = 44100;
    int channels = 2;
    SDL_AudioFormat format = AUDIO_S16SYS;
};

// A clip's bytes at `pitch` in the device's format. SDL's audio stream
// resamples band-limited, so a pitch shift or a rate the device does not
// share adds no steps or aliases, and a mono clip reaches every channel.
// Empty when SDL cannot convert between the two.
std::vector<uint8_t> convertClip(const AudioClip& clip, float pitch, const DeviceFormat& to);

class ClipLibrary {
public:
    static const std::vector<std::string>& names();
    // nullptr for a name with no recipe.
    static const AudioClip* find(std::string_view name);
    // Seconds, without synthesising; 0 for an unknown name.
    static float length(std::string_view name);
};

// The one listener: a master volume over every source.
class AudioListener {
public:
    static float volume;  // 0…1
};

// Plays clips. State is kept by the source itself on the real clock, so a
// clip reads as playing for its length (at its pitch) with or without a sound
// device, and headless logic behaves as it does with speakers.
class AudioSource : public Behaviour {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool isPlaying = false;  // the clip, or a one-shot, is sounding
    float time = 0.0f;       // seconds into the clip

    void play();
    void stop();
    void playOneShot(std::string clipName, float volumeScale = 1.0f);
    int oneShotsPlaying() const { return static_cast<int>(m_oneShots.size()); }

    // A temporary object at `position` that plays `clip` once and goes away.
    static AudioSource* playClipAtPoint(Scene& scene, std::string clipName, glm::vec3 position, float volume = 1.0f);
    static std::vector<AudioSource*> all(const Scene& scene, bool includeInactive = false);

protected:
    void onAwake() override;
    // A looping source that plays on waking starts again each time it is
    // enabled (its object shown again, the source switched back on), as on
    // its first wake: an engine hum or a siren is not silenced for good by
    // one hiding. A clip that plays once does not replay.
    void onEnable() override;
    void onFrame(const Frame& frame) override;
    void onDisable() override;

private:
    std::vector<float> m_oneShots;  // seconds left of each
    bool m_mainPlaying = false;
};

// Plays the sources through SDL2_mixer. Without a sound device it falls back
// to SDL's dummy driver, and failing that stays silent; sources never notice.
class AudioSystem : public System {
public:
    AudioSystem();
    ~AudioSystem() override;
    bool openDevice();
    void closeDevice();
    bool deviceOpen() const { return m_open; }
    const std::string& driverName() const { return m_driver; }
    static AudioSystem* current();

    void afterLate(Scene& scene, const Frame& frame) override;
    void sceneUnloading(Scene& scene) override;

    // Called by sources.
    void start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot);
    void halt(AudioSource& source);
    int channelsPlaying() const;

private:
    struct Channel {
        Ref<AudioSource> source;
        float volumeScale;
        bool oneShot;
    };
    struct Chunk;
    Chunk* chunkFor(const AudioClip& clip, float pitch);
    bool m_open = false;
    std::string m_driver;
    std::map<int, Channel> m_channels;
    std::map<std::string, std::unique_ptr<Chunk>> m_chunks;
};

}  // namespace platform
