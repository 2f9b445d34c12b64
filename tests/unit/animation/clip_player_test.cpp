/*
 * Tests of ClipPlayer: each test plays clips on scene objects, advances the engine in fixed steps,
 * then reads back scale, position or alpha. The fixture builds a Panel with an Image and a
 * ClipPlayer, plus a child Label with a Text, so one clip can be seen acting on both the player's
 * object and its child. The table test makes fresh objects instead, because it needs targets both
 * with and without graphics.
 */
#include <glm/glm.hpp>

#include "unit/animation/animation_fixture.h"

using namespace platform;

namespace mdtest {
namespace {

class ClipPlayback : public AnimationTest {
protected:
    ClipPlayback() {
        panel = &scene().createObject("Panel");
        image = &panel->addComponent<Image>();
        label = &scene().createObject("Label", panel).addComponent<Text>();
        player = &panel->addComponent<ClipPlayer>();
    }
    // Runs the clip to its end, checking it still plays until then.
    void playThrough(ClipPlayer& a, const char* clip) {
        // An ASSERT here leaves only this helper, not the calling test. The step count is rounded
        // up, so a clip 2.5 steps long needs 3: it must still play after 2 and be over after the
        // third, with current emptied.
        ASSERT_TRUE(a.play(clip));
        const float length = a.clipLength(clip);
        ASSERT_GT(length, 0.0f);
        const int needed = static_cast<int>(std::ceil(length / kStep));
        steps(needed - 1);
        EXPECT_TRUE(a.isPlaying(clip));
        steps(1);
        EXPECT_FALSE(a.isPlaying());
        EXPECT_TRUE(a.current.empty());
    }

    // Borrowed pointers into the scene; nothing here deletes them.
    Object* panel = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayback, BuiltInClipsEndWhereTheyShould) {
    struct Case {
        const char* clip;
        bool withGraphics;
        float alpha;  // of the image and the child's text
        // Starting at 0.5 tells the outcomes apart: an untouched scale stays 0.5, while the
        // scaling clips end at 0 or 1. Without graphics the alpha column is not checked.
        float scale;  // starts at 0.5: fades of graphics leave it alone
    };
    const Case cases[] = {
        {"popup", true, 1.0f, 1.0f},
        {"fade_out", true, 0.0f, 0.5f},
        {"fade_in", true, 1.0f, 0.5f},
        {"fade_out", false, 1.0f, 0.0f},
        {"fade_in", false, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.withGraphics ? " on graphics" : " on a bare part"));
        Object& o = scene().createObject("Target");
        if (c.withGraphics) {
            o.addComponent<Image>();
            scene().createObject("Caption", &o).addComponent<Text>();
        }
        o.transform().setLocalScale(glm::vec3(0.5f));
        auto& a = o.addComponent<ClipPlayer>();
        playThrough(a, c.clip);
        EXPECT_NEAR(o.transform().localScale().x, c.scale, 1e-5);
        if (c.withGraphics) {
            EXPECT_NEAR(o.getComponent<Image>()->color.a, c.alpha, 1e-5);
            EXPECT_NEAR(o.findChild("Caption")->getComponent<Text>()->color.a, c.alpha, 1e-5);
        }
        // The step after destroy lets the scene move on before the next case creates another
        // Target.
        scene().destroy(o);
        steps(1);
    }
}

TEST_F(ClipPlayback, PopupStartsFromNothingAndOvershoots) {
    player->play("popup");
    // No step has run yet, so play itself must apply the clip's first pose.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    float largest = 0.0f;
    while (player->isPlaying()) {
        // Short frames sample the curve finely enough to catch the brief peak above full size. The
        // loop ends only because popup does not repeat.
        frames(1, 1.0 / 60.0);
        largest = std::max(largest, panel->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
}

TEST_F(ClipPlayback, FadeOutPassesThroughHalfway) {
    player->play("fade_out");
    steps(1);
    const float a = image->color.a;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.a, a);
}

TEST_F(ClipPlayback, OwnClipsStopAndUnknownNames) {
    AnimClip spin{"spin", 1.0f, true, {{"Label", AnimProperty::Position, {{0.0f, 0.0f}, {1.0f, 10.0f}}}}};
    player->addClip(spin);
    EXPECT_TRUE(player->hasClip("spin"));
    EXPECT_FLOAT_EQ(player->clipLength("spin"), 1.0f);
    ASSERT_TRUE(player->play("spin"));
    // The track runs from 0 to 10 over one second, so x = 5 means the playhead stands halfway
    // through a pass.
    steps(15);  // loops
    EXPECT_TRUE(player->isPlaying("spin"));
    EXPECT_NEAR(label->object().transform().localPosition().x, 5.0f, 1e-3);
    player->stop();
    steps(3);
    EXPECT_FALSE(player->isPlaying());
    // Stopping keeps the pose reached; it neither rewinds nor jumps to the end.
    EXPECT_NEAR(label->object().transform().localPosition().x, 5.0f, 1e-3);

    EXPECT_FALSE(player->play("moonwalk"));
    EXPECT_FLOAT_EQ(player->clipLength("moonwalk"), 0.0f);
    // Two lines in total, from the failed play and the clipLength query before it.
    EXPECT_EQ(logLines("no clip \"moonwalk\""), 2);
}

TEST_F(ClipPlayback, PausedDisabledOrUnscaled) {
    player->play("fade_out");
    engine.time().setTimeScale(0.0f);
    // The single play call has to survive both a zero time scale and being disabled. Alpha stays
    // at 1 through each wait, so the last three steps must cover the whole fade, on unscaled time.
    steps(10);
    EXPECT_TRUE(player->isPlaying("fade_out"));
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    engine.time().setTimeScale(1.0f);
    player->setEnabled(false);
    steps(10);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    player->setEnabled(true);
    engine.time().setTimeScale(0.0f);
    player->updateMode = AnimUpdateMode::UnscaledTime;
    steps(3);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(ClipPlayback, PlaysItsClipOnStartWhenAsked) {
    Object& o = scene().createObject("Pickup");
    auto& a = o.addComponent<ClipPlayer>();
    // Both fields are set after addComponent but before the first step, so the player has to read
    // them when it starts, not when it is added.
    a.clip = "popup";
    a.playAutomatically = true;
    steps(1);
    EXPECT_TRUE(a.isPlaying("popup"));
    // Calling by name while popup is still playing replaces the current clip.
    EXPECT_TRUE(a.call("Play", std::string("fade_out")));
    EXPECT_EQ(a.current, "fade_out");
}

}  // namespace
}  // namespace mdtest
