/*
 * Tests sound in three layers: the synthesised clips, the playing state an AudioSource keeps, and
 * the mixer with its sample conversion. The source tests open no device, so playback moves on only
 * as the engine is stepped, at 1/60 s a step. The mixer test adds an AudioSystem to the same small
 * world over SDL's dummy driver and has to detach it again, leaving no current system behind. The
 * conversion tests call convertClip on a generated sine and measure the samples that come out.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/scene.h"

using namespace platform;

namespace {

struct AudioWorld {
    // Declared before engine, which is built from it; members are initialised in this order.
    SceneCatalog catalog;
    Engine engine{catalog};
    AudioWorld() {
        catalog.add("A", 0, [](Scene& s) {
            auto& src = s.createObject("Speaker").addComponent<AudioSource>();
            src.clip = "shot";
        });
        engine.loadScene("A");
    }
    Scene& scene() { return *engine.activeScene(); }
    AudioSource& speaker() { return *scene().findFirst<AudioSource>(); }
    // Rounds up to whole steps, so at least the time asked for passes: 0.11 s is 6.6 steps and
    // runs 7.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(std::ceil(s * 60)); ++i) engine.step(1.0 / 60);
    }
};

}  // namespace

TEST(Clips, EverySynthesisedClipIsAudibleAndInRange) {
    for (const auto& name : ClipLibrary::names()) {
        SCOPED_TRACE(name);
        const AudioClip* c = ClipLibrary::find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->length(), 0.01f);
        EXPECT_FLOAT_EQ(ClipLibrary::length(name), c->length());
        float peak = 0;
        for (float s : c->samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, 1.0f);
        // A silent or nearly silent clip would pass the upper limit, so the peak needs a lower one
        // too.
        EXPECT_GT(peak, 0.05f);
    }
    EXPECT_EQ(ClipLibrary::find("no such clip"), nullptr);
    EXPECT_EQ(ClipLibrary::length("no such clip"), 0.0f);
}

TEST(Sources, PlayForTheClipsLengthWithNoDevice) {
    AudioWorld w;
    // With no audio system there is nothing but the engine's steps to move the source on, which is
    // what this test is about.
    ASSERT_EQ(AudioSystem::current(), nullptr);
    AudioSource& s = w.speaker();
    const float length = ClipLibrary::length("shot");
    s.play();
    EXPECT_TRUE(s.isPlaying);
    w.seconds(length * 0.5);
    EXPECT_TRUE(s.isPlaying);
    EXPECT_GT(s.time, 0.0f);
    // Adds up to the whole length plus 0.05 s, so that step rounding cannot leave the clip just
    // short of its end.
    w.seconds(length * 0.5 + 0.05);
    EXPECT_FALSE(s.isPlaying);

    s.loop = true;
    s.play();
    w.seconds(length * 3);
    EXPECT_TRUE(s.isPlaying);
    s.stop();
    EXPECT_FALSE(s.isPlaying);

    // Double pitch, half the time.
    s.loop = false;
    s.pitch = 2.0f;
    s.play();
    w.seconds(length * 0.5 + 0.05);
    EXPECT_FALSE(s.isPlaying);

    s.playOneShot("explosion", 0.5f);
    // isPlaying covers one-shots as well: the source's own clip has already ended here.
    EXPECT_TRUE(s.isPlaying);
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    // The pitch is still 2 from the step above and applies to one-shots too, hence half the
    // length.
    w.seconds(ClipLibrary::length("explosion") / 2 + 0.05);
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_FALSE(s.isPlaying);
}

TEST(Sources, DisabledOrUnknownClipsDoNotPlay) {
    AudioWorld w;
    AudioSource& s = w.speaker();
    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying);
    s.play();
    EXPECT_FALSE(s.isPlaying);
    // Enabled again, so that the unknown clip name is the only reason left for play to do nothing.
    s.setEnabled(true);
    s.clip = "no such clip";
    s.play();
    EXPECT_FALSE(s.isPlaying);
}

// Hiding an object stops its sources; a looping one that plays on waking
// starts again when the object shows again, as it did on its first wake.
TEST(Sources, ALoopThatPlaysOnWakingPlaysAgainEachTimeItIsEnabled) {
    struct Case {
        const char* name;
        bool loop, playOnAwake, enabledAtWake;
        // True in exactly the rows where both loop and playOnAwake are set; enabledAtWake makes no
        // difference to it.
        bool playsAfterShowing;
    };
    const Case cases[] = {
        {"hum", true, true, true, true},
        {"hum switched off at wake", true, true, false, true},
        {"one-shot on waking", false, true, true, false},
        {"loop started by code", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneCatalog catalog;
        catalog.add("A", 0, [&c](Scene& scene) {
            auto& src = scene.createObject("Engine").addComponent<AudioSource>();
            src.clip = "engine";
            src.loop = c.loop;
            src.playOnAwake = c.playOnAwake;
            src.setEnabled(c.enabledAtWake);
        });
        Engine engine{catalog};
        engine.loadScene("A");
        AudioSource& s = *engine.activeScene()->findFirst<AudioSource>(true);
        const auto run = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(std::ceil(seconds * 60)); ++i) engine.step(1.0 / 60);
        };
        // Runs past one clip length, so a one-shot has ended by itself before the object is hidden
        // and could not be mistaken for one that starts again.
        run(ClipLibrary::length("engine") + 0.1);
        // The source that was off at wake is enabled here for the first time.
        if (!c.enabledAtWake) s.setEnabled(true);

        s.object().setActive(false);
        EXPECT_FALSE(s.isPlaying);
        s.object().setActive(true);
        EXPECT_EQ(s.isPlaying, c.playsAfterShowing);
        run(0.5);
        EXPECT_EQ(s.isPlaying, c.playsAfterShowing) << "a loop keeps playing";
        // Repeats the check through the component's own switch while the object stays active.
        s.setEnabled(false);
        s.setEnabled(true);
        EXPECT_EQ(s.isPlaying, c.playsAfterShowing) << "switching the source itself back on";
    }
}

TEST(Sources, PlayClipAtPointLeavesNothingBehind) {
    AudioWorld w;
    AudioSource* s = AudioSource::playClipAtPoint(w.scene(), "coin", {1, 2, 3});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform().position(), glm::vec3(1, 2, 3));
    // The scene's own speaker and the temporary source.
    EXPECT_EQ(AudioSource::all(w.scene()).size(), 2u);
    EXPECT_TRUE(s->isPlaying);
    w.seconds(ClipLibrary::length("coin") + 0.1);
    // The temporary source has gone with the end of its clip, so s must not be used from here on.
    EXPECT_EQ(AudioSource::all(w.scene()).size(), 1u);
    EXPECT_EQ(AudioSource::playClipAtPoint(w.scene(), "nothing", {}), nullptr);
}

TEST(Mixer, PlaysThroughTheDummyDriverAndKeepsStateInStep) {
    // Must be set before openDevice, since SDL chooses its driver when audio is opened. The 1
    // replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioWorld w;
    AudioSystem mixer;
    if (!mixer.openDevice()) GTEST_SKIP() << "the mixer did not open even on the dummy driver";
    w.engine.addSystem(mixer);
    EXPECT_EQ(mixer.driverName(), "dummy");
    AudioSource& s = w.speaker();
    s.loop = true;
    s.play();
    s.playOneShot("click");
    // The looping clip and the one-shot each take a channel.
    EXPECT_EQ(mixer.channelsPlaying(), 2);
    s.mute = true;
    w.seconds(0.1);
    // Muting silences the source without ending it.
    EXPECT_TRUE(s.isPlaying);
    s.stop();
    EXPECT_EQ(mixer.channelsPlaying(), 0);
    s.play();
    // Destroys the object while its loop is playing; the channel has to be given back without a
    // call to stop.
    w.scene().destroy(s.object());
    w.seconds(0.05);
    EXPECT_EQ(mixer.channelsPlaying(), 0);
    // mixer is declared after w and so destroyed before it; the engine has to let go of it first.
    w.engine.removeSystem(mixer);
    mixer.closeDevice();
    EXPECT_EQ(AudioSystem::current(), nullptr);
}

namespace {

// Makes a sine with the same value in every channel of a frame, interleaved: 0.4 s at 22050 Hz in
// stereo is 8820 frames and 17640 samples. The phase is computed from i each time, so no rounding
// error builds up.
AudioClip tone(float hz, int rate, int channels, float amplitude, float seconds) {
    AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    c.channels = channels;
    const int frames = static_cast<int>(seconds * static_cast<float>(rate));
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
        for (int ch = 0; ch < channels; ++ch) c.samples.push_back(v);
    }
    return c;
}

// One channel of 16-bit interleaved device samples, as floats.
std::vector<float> channel(const std::vector<uint8_t>& bytes, int channels, int which) {
    std::vector<float> out;
    const auto* s = reinterpret_cast<const int16_t*>(bytes.data());
    const size_t n = bytes.size() / sizeof(int16_t);
    // For channel 1 of 2 this reads samples 1, 3, 5 and so on; dividing by 32768 maps the 16-bit
    // range to -1 up to just under 1.
    for (size_t i = static_cast<size_t>(which); i < n; i += static_cast<size_t>(channels)) out.push_back(s[i] / 32768.0f);
    return out;
}

// Signal power at `hz` (a Goertzel filter over the whole buffer), per sample.
double power(const std::vector<float>& x, double hz, int rate) {
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    for (float v : x) {
        const double s = v + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Dividing by the squared count makes the result independent of length: a sine of amplitude A
    // gives about A * A / 4, so 0.0625 for 0.5.
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(x.size() * x.size());
}

}  // namespace

TEST(Conversion, KeepsTheToneAndAddsNoStepsAtAnyRateChannelsAndPitch) {
    struct Case {
        int clipRate, clipChannels, deviceRate, deviceChannels;
        // heardHz is 440 times pitch: 880 at pitch 2, 220 at 0.5.
        float pitch, heardHz;
    };
    const Case cases[] = {
        {22050, 1, 48000, 2, 1.0f, 440}, {44100, 1, 44100, 2, 1.0f, 440}, {48000, 2, 44100, 2, 1.0f, 440},
        {44100, 1, 22050, 1, 1.0f, 440}, {22050, 1, 48000, 2, 2.0f, 880}, {44100, 1, 48000, 1, 0.5f, 220},
        {11025, 1, 48000, 2, 1.0f, 440},
    };
    const float amplitude = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipRate) + "x" + std::to_string(c.clipChannels) + " -> " + std::to_string(c.deviceRate) +
                     "x" + std::to_string(c.deviceChannels) + " at pitch " + std::to_string(c.pitch));
        // Whole cycles at every rate here, so the tone itself ends without a step.
        const AudioClip clip = tone(440, c.clipRate, c.clipChannels, amplitude, 0.4f);
        const std::vector<uint8_t> bytes = convertClip(clip, c.pitch, {c.deviceRate, c.deviceChannels, AUDIO_S16SYS});
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(c.deviceChannels);
        ASSERT_EQ(bytes.size() % frameBytes, 0u);
        // A higher pitch shortens the sound: at pitch 2 and 48000 Hz, 0.4 s becomes 9600 frames.
        // Two frames either way are allowed for.
        const double expectedFrames = 0.4 / c.pitch * c.deviceRate;
        EXPECT_NEAR(static_cast<double>(bytes.size() / frameBytes), expectedFrames, 2.0);

        for (int ch = 0; ch < c.deviceChannels; ++ch) {
            const std::vector<float> x = channel(bytes, c.deviceChannels, ch);
            ASSERT_GT(x.size(), 1000u);
            // Zero crossings over the middle, away from the stream's edges.
            const size_t from = x.size() / 10, to = x.size() - x.size() / 10;
            int crossings = 0;
            for (size_t i = from + 1; i < to; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
            const double seconds = static_cast<double>(to - from - 1) / c.deviceRate;
            // A sine crosses zero twice a cycle, hence the half. At pitch 1 the middle part lasts
            // about 0.32 s, so one crossing more or less at its edges moves the result by about
            // 1.6 Hz, within the tolerance.
            EXPECT_NEAR(crossings / 2.0 / seconds, c.heardHz, 4.0);

            // No clipping, and no jump bigger than the steepest slope of the sine allows.
            float peak = 0, jump = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                peak = std::max(peak, std::abs(x[i]));
                if (i > 0) jump = std::max(jump, std::abs(x[i] - x[i - 1]));
            }
            EXPECT_LE(peak, amplitude * 1.01f);
            EXPECT_GT(peak, amplitude * 0.95f);
            // A sine changes by at most 2 * pi * f * amplitude a second; divided by the rate, 440
            // Hz at 48000 gives about 0.029 a sample. The check below adds a quarter, and two
            // 16-bit steps for rounding.
            const float steepest = static_cast<float>(2.0 * M_PI * c.heardHz / c.deviceRate) * amplitude;
            EXPECT_LE(jump, steepest * 1.25f + 2.0f / 32768.0f);

            // Nothing of the tone's images above the clip's band.
            const std::vector<float> middle(x.begin() + static_cast<long>(from), x.begin() + static_cast<long>(to));
            // Poor resampling mirrors the tone around the clip's rate: 22050 - 440 = 21610 Hz for
            // the first case.
            const double image = static_cast<double>(c.clipRate) * c.pitch - c.heardHz;
            const double tonePower = power(middle, c.heardHz, c.deviceRate);
            EXPECT_GT(tonePower, 0.01);
            // Frequencies from half the device rate up cannot appear in its samples, so 44100 to
            // 44100, with its image at 43660 Hz, skips the check. Where it runs, the image must be
            // 40 dB below the tone.
            if (image < c.deviceRate / 2.0) {
                EXPECT_LT(power(middle, image, c.deviceRate), tonePower * 1e-4) << "image at " << image;
            }
        }
    }
}

TEST(Conversion, RefusesWhatCannotBeConverted) {
    const AudioClip clip = tone(440, 22050, 1, 0.5f, 0.1f);
    EXPECT_TRUE(convertClip(AudioClip{}, 1.0f, {}).empty());
    EXPECT_TRUE(convertClip(clip, 1.0f, {0, 2, AUDIO_S16SYS}).empty());
    EXPECT_TRUE(convertClip(clip, 1.0f, {48000, 0, AUDIO_S16SYS}).empty());
    // The same clip converts with a valid format, so the two refusals above come from the zero
    // rate and the zero channel count.
    EXPECT_FALSE(convertClip(clip, 1.0f, {48000, 2, AUDIO_S16SYS}).empty());
}
