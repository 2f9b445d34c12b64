/*
 * Tests components that move or light objects over time: a generator that starts tweens from
 * number codes, a shuttle that travels between two points and back, and a light bar driven by one
 * key. Each test builds its objects in a fresh scene, runs a counted number of frames and compares
 * positions, angles or log lines with what that much time should give. The frame counts assume 60
 * frames a second. The light tests share a fixture that builds the bar and plays the key taps.
 */
#include <gtest/gtest.h>

#include "kits/tween/tween.h"
#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "support/engine_fixture.h"
#include "vehicles/light_manager.h"
#include "vehicles/tween_effects.h"

namespace mdtest {
namespace {

using namespace platform;

class EffectsTest : public EngineTest {
protected:
    // Each load gets an empty scene and a name of its own, Effects0, Effects1 and so on, so a case
    // starts without the objects of the one before.
    Scene& fresh() {
        return load([](Scene&) {}, "Effects" + std::to_string(m_loads++));
    }
    int m_loads = 0;
};

TEST_F(EffectsTest, TheGeneratorStartsOneTweenPerCodeAndItsSoundOnlyAfterAFirstOne) {
    struct Case {
        int codes[3];
        int tweens;
        bool sound;
    };
    // The sound goes with the first code alone: 0, 2, 3 starts two tweens in silence, while 7
    // starts none and still sounds.
    const Case cases[] = {
        {{0, 0, 0}, 0, false},
        {{1, 0, 0}, 1, true},
        {{0, 2, 3}, 2, false},
        {{2, 3, 1}, 3, true},
        {{7, 0, 0}, 0, true},  // an unknown code: nothing moves, said once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codes[0] << c.codes[1] << c.codes[2]);
        Log::clearRecent();
        Scene& s = fresh();
        Object& sign = s.createObject("Sign");
        auto& sound = sign.addComponent<AudioSource>();
        sound.clip = "click";
        auto& gen = sign.addComponent<TweenEffectGenerator>();
        gen.effectType1 = c.codes[0];
        gen.effectType2 = c.codes[1];
        gen.effectType3 = c.codes[2];
        gen.movePosition = {0.0f, 5.0f, 0.0f};
        gen.scaleVector = glm::vec3(2.0f);
        gen.angle = "Y";
        gen.angleRotaion = 360.0f;
        gen.time_ = 2.0f;
        gen.delay = 0.5f;
        // Two frames are about 0.03 s, inside the 0.5 s delay; the thirty that follow make 0.53 s,
        // just past it.
        frames(2);
        EXPECT_EQ(kits::Tween::countOn(sign), c.tweens);
        EXPECT_FALSE(sound.isPlaying) << "the sound waits for the delay";
        frames(30);
        EXPECT_EQ(sound.isPlaying, c.sound);
        EXPECT_EQ(Log::contains("effectType1 7 is no effect"), c.codes[0] == 7);
    }
}

TEST_F(EffectsTest, TheGeneratorTurnsItsTargetAndSaysWhenTheRotationKeyIsWrong) {
    Scene& s = fresh();
    Object& sign = s.createObject("Sign");
    Object& board = s.createObject("Board", &sign);
    auto& gen = sign.addComponent<TweenEffectGenerator>();
    // The component sits on the sign but must turn the board, whose angle is read below.
    gen.target = Ref<Object>(&board);
    gen.effectType1 = TweenEffectGenerator::kRotate;
    gen.angle = "y";
    gen.angleRotaion = 90.0f;
    gen.time_ = 1.0f;
    gen.isLocal = true;
    Object& other = s.createObject("Other");
    auto& bad = other.addComponent<TweenEffectGenerator>();
    bad.effectType1 = TweenEffectGenerator::kRotate;
    bad.angle = "sideways";
    frames(70);
    EXPECT_NEAR(board.transform().localEulerAngles().y, 90.0f, 0.5f);
    EXPECT_EQ(kits::Tween::countOn(other), 0);
    EXPECT_TRUE(Log::contains("TweenEffectGenerator on \"Other\": angle \"sideways\" is not a rotation key"));
}

TEST_F(EffectsTest, EachEnableOfTheShuttleIsOneWholeTripFromWhereItStands) {
    Scene& s = fresh();
    Object& bottom = s.createObject("Bottom");
    Object& top = s.createObject("Top");
    top.transform().setPosition({0.0f, 10.0f, 0.0f});
    Object& lift = s.createObject("Lift");
    auto& shuttle = lift.addComponent<TweenShuttleController>();
    shuttle.time_ = 1.0f;
    shuttle.oldPos = Ref<Object>(&bottom);
    shuttle.newpos = Ref<Object>(&top);
    // Off before its first frame, so the trip timed below begins at the enable that follows.
    shuttle.setEnabled(false);
    frames(1);
    shuttle.setEnabled(true);
    // The trip up takes 60 frames: half way, 5 m, at 30, and at the top by 62. Being half way down
    // at 104 frames, 1.73 s, leaves a wait of about 0.2 s between the two one-second legs.
    frames(30);
    EXPECT_NEAR(lift.transform().position().y, 5.0f, 0.3f);
    frames(32);
    EXPECT_NEAR(lift.transform().position().y, 10.0f, 0.05f) << "at the top, waiting";
    frames(42);
    EXPECT_NEAR(lift.transform().position().y, 5.0f, 0.4f) << "half way down";

    // Re-enabled on the way down: a new trip up from there, and the old
    // way back does not cut it short.
    shuttle.setEnabled(false);
    shuttle.setEnabled(true);
    const float from = lift.transform().position().y;
    // 55 frames are 0.92 s of a one-second climb, and 65 finish it. The 80 after that cover the
    // wait and the whole way down.
    frames(55);
    EXPECT_GT(lift.transform().position().y, from + 3.0f) << "still going up";
    frames(10);
    EXPECT_NEAR(lift.transform().position().y, 10.0f, 0.05f);
    frames(80);
    EXPECT_NEAR(lift.transform().position().y, 0.0f, 0.05f) << "back down";

    // Disabled mid-trip, the way back is off.
    shuttle.setEnabled(false);
    shuttle.setEnabled(true);
    frames(20);
    shuttle.setEnabled(false);
    EXPECT_FALSE(shuttle.isInvoking("_Update"));
}

class LightsTest : public EffectsTest {
protected:
    // Red turns and Blue flickers. Red is created first, and the tests rely on that order when
    // they read LightList[0] as Red and [1] as Blue. The frame at the end lets the manager collect
    // its lamps before a test looks at them.
    LightManager& bar() {
        Scene& s = fresh();
        Object& root = s.createObject("LightBar");
        root.addComponent<AudioSource>().clip = "horn";
        Object& lamps = s.createObject("Lamps", &root);
        for (const char* name : {"Red", "Blue"}) {
            Object& lamp = s.createObject(name, &lamps);
            lamp.addComponent<MeshRenderer>();
        }
        s.find("LightBar/Lamps/Red")->addComponent<CopLight>().rotation = true;
        s.find("LightBar/Lamps/Blue")->addComponent<CopLight>().flickering = true;
        auto& m = root.addComponent<LightManager>();
        m.lightParent = Ref<Object>(&lamps);
        frames(1);
        return m;
    }
    // The key is down for 0.05 s, three frames, and the six frames run on past its release, which
    // makes this a tap and not a hold.
    void tap() {
        engine.input().holdKey("F", 0.05);
        frames(6);
    }
    // An empty list counts as not lit, so a manager that found no lamps cannot pass for one with
    // its lamps on.
    bool lampsOn(LightManager& m) {
        for (auto& l : m.lights)
            if (!l || !l->activeSelf()) return false;
        return !m.lights.empty();
    }
};

TEST_F(LightsTest, TapsStepTheSirenModesWithTheirLinesAndLamps) {
    LightManager& m = bar();
    EXPECT_EQ(m.LightList.size(), 2u);
    EXPECT_EQ(m.lights.size(), 2u);
    EXPECT_FALSE(lampsOn(m)) << "dark to begin with";
    struct Step {
        int mode;
        const char* line;
        bool on;
    };
    const Step steps[] = {{1, "You clicked once!", true}, {2, "You clicked twice!", true}, {0, "Resetting lightmode", false},
                          {1, "You clicked once!", true}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.line);
        Log::clearRecent();
        tap();
        EXPECT_EQ(m.sirenMode, st.mode);
        EXPECT_TRUE(Log::contains(st.line));
        EXPECT_EQ(lampsOn(m), st.on);
        EXPECT_FALSE(m.horn);
        EXPECT_FLOAT_EQ(m.mode, 3.0f);
    }
}

TEST_F(LightsTest, BeamsTurnAtTheirModesPaceAndLampsBlinkInTheSecond) {
    LightManager& m = bar();
    Object& red = m.LightList[0]->object();
    CopLight& blue = *m.LightList[1];
    frames(30);
    EXPECT_NEAR(red.transform().localEulerAngles().y, 0.0f, 1e-3f) << "still while off";
    tap();
    const float a = red.transform().localEulerAngles().y;
    frames(60);
    // 50 turns a minute is 300 degrees a second. The tap itself turned the beam by 30 degrees at
    // most, six frames of 5, so the sum stays under 360 and needs no wrap.
    EXPECT_NEAR(red.transform().localEulerAngles().y - a, 50.0f * 6.0f, 1.0f) << "50 turns a minute";
    EXPECT_FALSE(blue.flicker);
    tap();
    const float b = red.transform().localEulerAngles().y;
    frames(30);
    float turned = red.transform().localEulerAngles().y - b;
    // At 420 degrees a second 30 frames turn it by 210, which may run past 360 and start again
    // from 0.
    if (turned < 0.0f) turned += 360.0f;
    EXPECT_NEAR(turned, 70.0f * 3.0f, 1.0f) << "70 turns a minute";
    EXPECT_TRUE(blue.flicker);
    int dark = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        dark += blue.lit() ? 0 : 1;
    }
    // Between 4 and 16 of the 20 frames must be dark, so a lamp stuck on or off fails.
    EXPECT_GT(dark, 3);
    EXPECT_LT(dark, 17);
}

TEST_F(LightsTest, HoldingTheKeySoundsTheHornUntilItIsLetGo) {
    LightManager& m = bar();
    engine.input().holdKey("F", 1.0);
    // Twenty frames, 0.33 s, are inside the one-second hold; with 60 more, 1.33 s in all, the key
    // is up again.
    frames(20);
    EXPECT_TRUE(m.horn);
    EXPECT_FLOAT_EQ(m.mode, 2.0f);
    EXPECT_TRUE(m.Sound && m.Sound->isPlaying);
    EXPECT_EQ(m.sirenMode, 0) << "a hold is no tap";
    frames(60);
    EXPECT_FALSE(m.horn);
    EXPECT_FLOAT_EQ(m.mode, 0.0f);
    EXPECT_FALSE(m.Sound->isPlaying);
    EXPECT_TRUE(Log::contains("Horn off"));
    EXPECT_EQ(m.sirenMode, 0);
}

}  // namespace
}  // namespace mdtest
