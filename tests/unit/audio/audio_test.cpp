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
        EXPECT_GT(peak, 0.05f);
    }
    EXPECT_EQ(ClipLibrary::find("no such clip"), nullptr);
    EXPECT_EQ(ClipLibrary::length("no such clip"), 0.0f);
}

TEST(Sources, PlayForTheClipsLengthWithNoDevice) {
    AudioWorld w;
    ASSERT_EQ(AudioSystem::current(), nullptr);
    AudioSource& s = w.speaker();
    const float length = ClipLibrary::length("shot");
    s.play();
    EXPECT_TRUE(s.isPlaying);
    w.seconds(length * 0.5);
    EXPECT_TRUE(s.isPlaying);
    EXPECT_GT(s.time, 0.0f);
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
    EXPECT_TRUE(s.isPlaying);
    EXPECT_EQ(s.oneShotsPlaying(), 1);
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
    s.setEnabled(true);
    s.clip = "no such clip";
    s.play();
    EXPECT_FALSE(s.isPlaying);
}

TEST(Sources, PlayClipAtPointLeavesNothingBehind) {
    AudioWorld w;
    AudioSource* s = AudioSource::playClipAtPoint(w.scene(), "coin", {1, 2, 3});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(AudioSource::all(w.scene()).size(), 2u);
    EXPECT_TRUE(s->isPlaying);
    w.seconds(ClipLibrary::length("coin") + 0.1);
    EXPECT_EQ(AudioSource::all(w.scene()).size(), 1u);
    EXPECT_EQ(AudioSource::playClipAtPoint(w.scene(), "nothing", {}), nullptr);
}

TEST(Mixer, PlaysThroughTheDummyDriverAndKeepsStateInStep) {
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
    EXPECT_EQ(mixer.channelsPlaying(), 2);
    s.mute = true;
    w.seconds(0.1);
    EXPECT_TRUE(s.isPlaying);
    s.stop();
    EXPECT_EQ(mixer.channelsPlaying(), 0);
    s.play();
    w.scene().destroy(s.object());
    w.seconds(0.05);
    EXPECT_EQ(mixer.channelsPlaying(), 0);
    w.engine.removeSystem(mixer);
    mixer.closeDevice();
    EXPECT_EQ(AudioSystem::current(), nullptr);
}
