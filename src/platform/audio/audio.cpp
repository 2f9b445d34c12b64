/*
 * Builds the named sound clips in code, converts them to the output device's format and plays them
 * through SDL_mixer channels. An AudioSource looks its clip up in the library, updates its own
 * clock and playing flags, and only then hands the sound to the current AudioSystem, so its state
 * still advances when no device is open. The system caches one converted chunk per clip and pitch
 * step, remembers which source owns which channel, and refreshes volumes after the late hooks.
 * Until openDevice has succeeded there is no current system and nothing is heard.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform {

// Multiplies into every channel's volume, both at start and on each afterLate pass, so a change
// also reaches sounds already playing.
float AudioListener::volume = 1.0f;

// ---- clips ---------------------------------------------------------------------------

namespace {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// With `notes` set, startHz and endHz are ignored and may be 0. Without notes both must be above
// zero, because the sweep divides by startHz and raises the ratio to a power.
struct Recipe {
    const char* name;
    Wave wave;
    float seconds;
    float startHz, endHz;  // an exponential sweep
    float attack, release; // seconds
    float gain;
    std::vector<float> notes;  // when set: equal steps through these frequencies
};

// Built on first use and never changed afterwards, so the pointers recipe() returns into it stay
// good for the rest of the run.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> r = {
        {"click", Wave::Square, 0.05f, 1800, 1200, 0.002f, 0.04f, 0.35f, {}},
        {"shot", Wave::Noise, 0.18f, 2000, 300, 0.002f, 0.16f, 0.6f, {}},
        {"laser", Wave::Saw, 0.25f, 1600, 200, 0.005f, 0.2f, 0.4f, {}},
        {"missile", Wave::Noise, 0.7f, 600, 150, 0.05f, 0.5f, 0.5f, {}},
        {"explosion", Wave::Noise, 1.2f, 400, 40, 0.005f, 1.1f, 0.9f, {}},
        {"hit", Wave::Square, 0.12f, 300, 90, 0.002f, 0.1f, 0.5f, {}},
        {"coin", Wave::Square, 0.3f, 0, 0, 0.002f, 0.15f, 0.35f, {988, 1319}},
        {"powerup", Wave::Triangle, 0.6f, 0, 0, 0.01f, 0.2f, 0.5f, {523, 659, 784, 1047}},
        {"jump", Wave::Square, 0.22f, 300, 700, 0.005f, 0.15f, 0.35f, {}},
        {"step", Wave::Noise, 0.08f, 900, 300, 0.002f, 0.07f, 0.3f, {}},
        {"groan", Wave::Saw, 1.4f, 120, 70, 0.2f, 0.7f, 0.4f, {}},
        {"groan2", Wave::Saw, 1.1f, 95, 140, 0.15f, 0.6f, 0.35f, {}},
        {"screech", Wave::Saw, 0.6f, 900, 1500, 0.02f, 0.35f, 0.3f, {}},
        {"engine", Wave::Saw, 1.0f, 70, 70, 0.05f, 0.05f, 0.35f, {}},
        {"alarm", Wave::Square, 1.0f, 0, 0, 0.01f, 0.05f, 0.3f, {880, 660, 880, 660}},
        {"horn", Wave::Square, 1.0f, 0, 0, 0.02f, 0.05f, 0.3f, {415, 415}},
        {"win", Wave::Triangle, 1.2f, 0, 0, 0.01f, 0.4f, 0.5f, {523, 659, 784, 659, 784, 1047}},
        {"lose", Wave::Triangle, 1.2f, 0, 0, 0.01f, 0.5f, 0.5f, {392, 370, 349, 262}},
        {"music", Wave::Triangle, 8.0f, 0, 0, 0.02f, 0.1f, 0.25f,
         {220, 262, 330, 262, 196, 247, 294, 247, 175, 220, 262, 220, 196, 247, 294, 392}},
        {"selection", Wave::Triangle, 8.0f, 0, 0, 0.02f, 0.1f, 0.22f,
         {262, 330, 392, 330, 294, 349, 440, 349, 247, 311, 370, 311, 262, 330, 392, 523}},
    };
    return r;
}

const Recipe* recipe(std::string_view name) {
    for (const auto& r : recipes()) {
        if (name == r.name) return &r;
    }
    return nullptr;
}

// Renders a recipe sample by sample: pick the frequency, advance the phase, shape the wave, then
// apply gain and envelopes. The same recipe gives the same samples each time, noise included,
// because the seed is fixed.
AudioClip synthesize(const Recipe& r) {
    AudioClip c;
    c.name = r.name;
    const int n = static_cast<int>(r.seconds * static_cast<float>(c.sampleRate));
    c.samples.resize(static_cast<size_t>(n));
    // Phase is accumulated rather than computed as frequency times t, so a sweep or a note change
    // bends the wave without a jump. A double keeps the small per-sample steps accurate over long
    // clips.
    double phase = 0.0;
    uint32_t seed = 0x1234567u;
    float held = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(c.sampleRate);
        const float u = t / r.seconds;
        float hz;
        float noteEnvelope = 1.0f;
        if (!r.notes.empty()) {
            // The whole part of `slot` picks the note and the fraction is the position within it.
            // "coin" has two notes, so halfway through (u = 0.5) slot is 1.0 and the 1319 note
            // begins.
            const float slot = u * static_cast<float>(r.notes.size());
            // The min keeps the index on the last note should rounding bring slot up to the note
            // count.
            hz = r.notes[std::min(r.notes.size() - 1, static_cast<size_t>(slot))];
            const float inNote = slot - std::floor(slot);
            // Each note rises to full over its first fortieth, then fades to about half by its
            // end, so repeated notes such as those of "horn" are heard as separate.
            noteEnvelope = std::min(1.0f, inNote * 40.0f) * (1.0f - 0.5f * inNote);
        } else {
            // Equal times give equal frequency ratios. "laser" runs from 1600 to 200, so at u =
            // 0.5 it is at 1600 * sqrt(1/8), about 566 Hz, not the linear midpoint of 900.
            hz = r.startHz * std::pow(r.endHz / r.startHz, u);
        }
        phase += hz / static_cast<double>(c.sampleRate);
        const float p = static_cast<float>(phase - std::floor(phase));
        float v = 0.0f;
        switch (r.wave) {
            case Wave::Sine: v = std::sin(p * 6.2831853f); break;
            case Wave::Square: v = p < 0.5f ? 0.8f : -0.8f; break;
            case Wave::Saw: v = 2.0f * p - 1.0f; break;
            case Wave::Triangle: v = 4.0f * std::abs(p - 0.5f) - 1.0f; break;
            // p grows by hz / sampleRate per sample, so the test below holds for about the first
            // four samples of a period. The value drawn last is then kept until the next period
            // starts.
            case Wave::Noise: {
                // Noise held for one period of the sweep: lower sweeps rumble.
                if (p < hz / static_cast<float>(c.sampleRate) * 4.0f || i == 0) {
                    seed = seed * 1664525u + 1013904223u;
                    // The shift leaves 24 bits, 0 to 2^24 - 1. Dividing by 2^23 and subtracting 1
                    // maps them onto -1 up to just below 1.
                    held = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
                }
                v = held;
                break;
            }
        }
        const float attack = r.attack > 0.0f ? std::min(1.0f, t / r.attack) : 1.0f;
        // Counts back from the clip's end, so the level nears zero on the last sample and the clip
        // ends without a click. A release of 0 skips the division and leaves the level alone.
        const float release = r.release > 0.0f ? std::clamp((r.seconds - t) / r.release, 0.0f, 1.0f) : 1.0f;
        c.samples[static_cast<size_t>(i)] = std::clamp(v * r.gain * attack * release * noteEnvelope, -1.0f, 1.0f);
    }
    return c;
}

}  // namespace

const std::vector<std::string>& ClipLibrary::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const auto& r : recipes()) out.emplace_back(r.name);
        return out;
    }();
    return n;
}

// Synthesizes a clip on first request and keeps it. Map nodes do not move when others are added,
// so returned pointers stay valid. An unknown name gives null and is not cached.
const AudioClip* ClipLibrary::find(std::string_view name) {
    static std::map<std::string, AudioClip, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return &it->second;
    const Recipe* r = recipe(name);
    if (!r) return nullptr;
    return &cache.emplace(std::string(name), synthesize(*r)).first->second;
}

// Works from the recipe alone, without synthesizing. It cuts to whole samples as synthesize()
// does, here at 44100 per second. Callers take the 0 for an unknown name as "no such clip".
float ClipLibrary::length(std::string_view name) {
    const Recipe* r = recipe(name);
    return r ? static_cast<float>(static_cast<int>(r->seconds * 44100.0f)) / 44100.0f : 0.0f;
}

// ---- conversion ----------------------------------------------------------------------------

std::vector<uint8_t> convertClip(const AudioClip& clip, float pitch, const DeviceFormat& to) {
    // An empty result stands for every failure, from bad input to a stream error. The pitch's sign
    // is dropped, and a higher pitch shortens the sound: one second at 44100 and pitch 2 is read
    // as 88200, giving 22050 frames on a 44100 device.
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0 || to.rate <= 0 || to.channels <= 0) return {};
    // Playing the samples as if they were recorded at rate × pitch shifts the
    // pitch; the stream then meets the device's rate.
    const int from = std::max(1, static_cast<int>(std::lround(static_cast<double>(clip.sampleRate) * std::abs(pitch))));
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels), from, to.format,
                                                 static_cast<Uint8>(to.channels), to.rate);
    if (!stream) return {};
    // The stream keeps its resampling filter's last stretch back even when
    // flushed, so silence follows the clip to push all of it through; the
    // result is cut to the clip's own length at the new rate.
    std::vector<float> in = clip.samples;
    // The padding is a multiple of the channel count, so frames stay whole.
    in.resize(in.size() + static_cast<size_t>(clip.channels) * static_cast<size_t>(std::max(4096, from / 8)), 0.0f);
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(to.format) / 8 * to.channels);
    const auto frames = static_cast<size_t>(std::llround(static_cast<double>(clip.frames()) * to.rate / from));
    std::vector<uint8_t> out;
    if (SDL_AudioStreamPut(stream, in.data(), static_cast<int>(in.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        // SDL_AudioStreamGet returns -1 on error, which max turns into no data. The division drops
        // a partial frame and the min cuts off the padding's silence. For 16-bit stereo a frame is
        // 4 bytes.
        out.resize(std::min(static_cast<size_t>(std::max(got, 0)) / frameBytes, frames) * frameBytes);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// ---- sources -------------------------------------------------------------------------------

namespace {
// Set by a successful openDevice and cleared by closeDevice. While it is null, sources keep their
// state and make no sound.
AudioSystem* g_current = nullptr;
}

void AudioSource::onAwake() {
    if (playOnAwake) play();
}

// onDisable stops the source, so a looping one has to be started again here. A sound that plays
// once is not repeated on re-enabling.
void AudioSource::onEnable() {
    // On the first activation the wake has just started it.
    if (playOnAwake && loop && !m_mainPlaying) play();
}

// Restarts the main clip from its beginning. An unknown clip or an inactive source returns before
// any state changes, and an empty clip name does so without a warning.
void AudioSource::play() {
    const AudioClip* c = ClipLibrary::find(clip);
    if (!c) {
        if (!clip.empty()) Log::warning("audio: no clip named \"" + clip + "\" on " + object().name());
        return;
    }
    if (!isActiveAndEnabled()) return;
    m_mainPlaying = true;
    time = 0.0f;
    isPlaying = true;
    if (auto* sys = AudioSystem::current()) sys->start(*this, *c, 1.0f, loop, false);
}

// Ends the one-shots along with the main clip, since halt() drops every channel this source owns.
void AudioSource::stop() {
    m_mainPlaying = false;
    m_oneShots.clear();
    time = 0.0f;
    isPlaying = false;
    if (auto* sys = AudioSystem::current()) sys->halt(*this);
}

void AudioSource::playOneShot(std::string clipName, float volumeScale) {
    const AudioClip* c = ClipLibrary::find(clipName);
    if (!c) {
        Log::warning("audio: no clip named \"" + clipName + "\" on " + object().name());
        return;
    }
    if (!isActiveAndEnabled()) return;
    // Holds the real seconds left, so pitch is divided out up front: a 0.3 s clip at pitch 2 lasts
    // 0.15 s. The floor of 0.01 avoids dividing by zero.
    m_oneShots.push_back(c->length() / std::max(std::abs(pitch), 0.01f));
    isPlaying = true;
    if (auto* sys = AudioSystem::current()) sys->start(*this, *c, std::max(volumeScale, 0.0f), false, true);
}

void AudioSource::onFrame(const Frame& frame) {
    // Sound runs on the real clock: a paused game still finishes its clicks.
    const float dt = frame.realDt;
    for (auto& left : m_oneShots) left -= dt;
    std::erase_if(m_oneShots, [](float left) { return left <= 0.0f; });
    if (m_mainPlaying) {
        const float length = ClipLibrary::length(clip);
        // `time` is a position within the clip, so it advances by pitch; the one-shot countdowns
        // above already have pitch worked in.
        time += dt * std::abs(pitch);
        // The clip is looked up by name each frame, so changing the field to an unknown name
        // during playback ends it here, before fmod could see a zero length.
        if (length <= 0.0f) {
            m_mainPlaying = false;
        } else if (time >= length) {
            // Keeps the overshoot so the loop does not drift: 1.02 s into a 1 s clip becomes 0.02
            // s.
            if (loop) time = std::fmod(time, length);
            else {
                m_mainPlaying = false;
                time = 0.0f;
            }
        }
    }
    isPlaying = m_mainPlaying || !m_oneShots.empty();
}

void AudioSource::onDisable() { stop(); }

// Creates an object just to carry the sound and passes it to scene.destroy with the clip's length,
// so callers should not hold on to the returned pointer. An unknown clip gives null and creates
// nothing.
AudioSource* AudioSource::playClipAtPoint(Scene& scene, std::string clipName, glm::vec3 position, float volume) {
    const float length = ClipLibrary::length(clipName);
    if (length <= 0.0f) {
        Log::warning("audio: no clip named \"" + clipName + "\" to play at a point");
        return nullptr;
    }
    Object& o = scene.createObject("One shot audio");
    o.transform().setPosition(position);
    auto& src = o.addComponent<AudioSource>();
    src.clip = std::move(clipName);
    src.volume = volume;
    src.play();
    scene.destroy(o, length);
    return &src;
}

std::vector<AudioSource*> AudioSource::all(const Scene& scene, bool includeInactive) { return scene.findAll<AudioSource>(includeInactive); }

// ---- the mixer ------------------------------------------------------------------------------------

struct AudioSystem::Chunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> bytes;
    // Runs before `bytes` is destroyed, so the mixer lets go of the chunk while its samples still
    // exist. Mix_FreeChunk leaves a buffer given to Mix_QuickLoad_RAW alone; the vector frees it.
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

AudioSystem::AudioSystem() = default;
// Defined here, where Chunk is a complete type, because m_chunks owns its chunks through
// unique_ptr.
AudioSystem::~AudioSystem() { closeDevice(); }

AudioSystem* AudioSystem::current() { return g_current; }

// Tries the normal driver first, then SDL's dummy one. Calling it again while open does nothing,
// and false means sources will run without a mixer.
bool AudioSystem::openDevice() {
    if (m_open) return true;
    auto tryOpen = [&]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            // Balances the init above, so a failed try leaves the audio subsystem as it was and
            // the second try can pick up the new driver setting.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = tryOpen();
    if (!ok) {
        Log::info(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        // The dummy driver keeps the mixer running with nowhere to send it.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = tryOpen();
    }
    if (!ok) {
        Log::warning(std::string("audio: the mixer will not start (") + SDL_GetError() + "); sources keep their state only");
        return false;
    }
    // Caps how many sounds can overlap; start() drops a sound when all 32 channels are busy.
    Mix_AllocateChannels(32);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "unknown";
    m_open = true;
    g_current = this;
    Log::info("audio: mixer open on the " + m_driver + " driver");
    return true;
}

// The order matters: channels stop first, then the chunks they were reading are freed, and only
// then does the mixer close. g_current is cleared only if it is this system, as another may have
// taken its place.
void AudioSystem::closeDevice() {
    if (g_current == this) g_current = nullptr;
    if (!m_open) return;
    Mix_HaltChannel(-1);
    m_channels.clear();
    m_chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

AudioSystem::Chunk* AudioSystem::chunkFor(const AudioClip& clip, float pitch) {
    // Rounds pitch to steps of 0.05 between 0.1 and 3, so slightly varied pitches share a
    // conversion: 1.03 becomes 1.05 and 1.02 becomes 1.0. This also limits how many chunks one
    // clip can take up.
    const float p = std::clamp(std::round(std::abs(pitch) * 20.0f) / 20.0f, 0.1f, 3.0f);
    const std::string key = clip.name + "@" + std::to_string(p);
    if (auto it = m_chunks.find(key); it != m_chunks.end()) return it->second.get();
    DeviceFormat device;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when the mixer is not open.
    if (Mix_QuerySpec(&device.rate, &format, &device.channels) == 0) return nullptr;
    device.format = format;
    auto chunk = std::make_unique<Chunk>();
    chunk->bytes = convertClip(clip, p, device);
    if (chunk->bytes.empty()) {
        Log::warning("audio: cannot convert clip " + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    // The chunk plays from our buffer; the buffer lives as long as the chunk.
    chunk->chunk = Mix_QuickLoad_RAW(chunk->bytes.data(), static_cast<Uint32>(chunk->bytes.size()));
    if (!chunk->chunk) {
        Log::warning("audio: cannot load clip " + clip.name + ": " + Mix_GetError());
        return nullptr;
    }
    return m_chunks.emplace(key, std::move(chunk)).first->second.get();
}

// Puts a clip on a free channel and records its owner. Each way out without a sound leaves the
// source's own clock and flags untouched.
void AudioSystem::start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop, bool oneShot) {
    if (!m_open) return;
    if (!oneShot) {
        // A source plays one main clip at a time; one-shots overlap it.
        for (auto it = m_channels.begin(); it != m_channels.end();) {
            if (!it->second.oneShot && it->second.source.get() == &source) {
                Mix_HaltChannel(it->first);
                it = m_channels.erase(it);
            } else {
                ++it;
            }
        }
    }
    Chunk* c = chunkFor(clip, source.pitch);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: the sound is dropped, the state is not
    // Assignment replaces any entry left by a sound that ended on this channel since the last
    // afterLate pass.
    m_channels[ch] = {Ref<AudioSource>(&source), volumeScale, oneShot};
    // Set at once, because the channel still has the volume of whatever used it before. A volume
    // of 0.5 under a listener volume of 0.8 gives 0.4 * 128, cut to 51.
    const float v = source.mute ? 0.0f : source.volume * volumeScale * AudioListener::volume;
    Mix_Volume(ch, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioSystem::halt(AudioSource& source) {
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if (it->second.source.get() == &source) {
            if (m_open) Mix_HaltChannel(it->first);
            it = m_channels.erase(it);
        } else {
            ++it;
        }
    }
}

int AudioSystem::channelsPlaying() const { return m_open ? Mix_Playing(-1) : 0; }

// Drops channels whose source is gone, inactive or finished, and refreshes volume on the rest.
// Volume and mute changes are therefore heard while a sound plays, but pitch is fixed in the chunk
// chosen at start.
void AudioSystem::afterLate(Scene&, const Frame&) {
    if (!m_open) return;
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        AudioSource* s = it->second.source.get();
        if (!s || !s->isActiveAndEnabled() || !Mix_Playing(it->first)) {
            if (Mix_Playing(it->first)) Mix_HaltChannel(it->first);
            it = m_channels.erase(it);
            continue;
        }
        const float v = s->mute ? 0.0f : s->volume * it->second.volumeScale * AudioListener::volume;
        Mix_Volume(it->first, static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        ++it;
    }
}

// The converted chunks are kept, so the next scene can reuse them without converting again.
void AudioSystem::sceneUnloading(Scene&) {
    if (m_open) Mix_HaltChannel(-1);
    m_channels.clear();
}

}  // namespace platform

using namespace platform;

// PlayOneShot is registered twice because a member pointer does not carry default arguments: the
// lambda takes just the clip name, and the other form also takes a volume scale.
MECHDRIVE_CLASS(AudioSource) {
    cls.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("isPlaying", &AudioSource::isPlaying)
        .field("time", &AudioSource::time)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("PlayOneShot", [](AudioSource& s, std::string clip) { s.playOneShot(std::move(clip)); })
        .op("PlayOneShot", &AudioSource::playOneShot);
}
