/*
 * Checks tweens in three layers: easing curves and name parsing as pure functions, the argument
 * bag that carries a tween's settings, and tweens running on objects in a loaded scene. A running
 * test hands the bag to a static starter such as move(), which puts a tween on the object. It then
 * runs frames, 60 to the second, and compares the transform with where the ease puts it by that
 * time.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "kits/tween/tween.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

using namespace platform;
using kits::EaseType;
using kits::LoopType;
using kits::Tween;
using kits::TweenArgs;

TEST(TweenEase, EveryCurveRunsFromNothingToTheWholeWay) {
    for (auto name : {"linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic", "easeOutCubic",
                      "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInSine", "easeOutSine",
                      "easeInOutSine", "easeInExpo", "easeOutExpo", "easeInOutExpo", "easeInCirc", "easeOutCirc",
                      "easeInOutCirc", "easeInBack", "easeOutBack", "easeInOutBack", "easeInBounce", "easeOutBounce",
                      "easeInOutBounce", "easeInElastic", "easeOutElastic", "easeInOutElastic"}) {
        SCOPED_TRACE(name);
        const auto type = kits::parseEase(name);
        ASSERT_TRUE(type);
        // The round trip must give back the exact camel-case spelling, since parsing itself
        // ignores case.
        EXPECT_EQ(kits::easeName(*type), name);
        EXPECT_FLOAT_EQ(kits::ease(*type, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(kits::ease(*type, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(kits::ease(*type, -3.0f), 0.0f) << "held to the start";
        EXPECT_FLOAT_EQ(kits::ease(*type, 7.0f), 1.0f) << "held to the end";
    }
    EXPECT_FLOAT_EQ(kits::ease(EaseType::Linear, 0.25f), 0.25f);
    // Half way through, quad has gone 0.5 x 0.5 = 0.25; the out form mirrors it to 1 - 0.25 =
    // 0.75.
    EXPECT_FLOAT_EQ(kits::ease(EaseType::EaseInQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(kits::ease(EaseType::EaseOutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(kits::ease(EaseType::EaseInOutCubic, 0.5f), 0.5f);
    EXPECT_LT(kits::ease(EaseType::EaseInBack, 0.2f), 0.0f) << "back pulls back first";
}

TEST(TweenEase, NamesReadInAnyCase) {
    EXPECT_EQ(kits::parseEase("EASEINOUTSINE"), EaseType::EaseInOutSine);
    EXPECT_EQ(kits::parseEase("Linear"), EaseType::Linear);
    EXPECT_FALSE(kits::parseEase("wobbly"));
    EXPECT_EQ(kits::parseLoop("pingpong"), LoopType::PingPong);
    EXPECT_EQ(kits::parseLoop("LOOP"), LoopType::Loop);
    EXPECT_EQ(kits::parseLoop("None"), LoopType::None);
    EXPECT_FALSE(kits::parseLoop("twice"));
}

TEST(TweenArgsTest, KeysAreOneWhateverTheirCase) {
    TweenArgs args;
    // Three sets make two entries, as the second easetype replaces the first. A number asked of a
    // missing key, or of one holding text, gives the fallback.
    args.set("easeType", std::string("linear")).set("easetype", std::string("easeInQuad")).set("TIME", 2.0f);
    EXPECT_EQ(args.entries().size(), 2u);
    EXPECT_EQ(args.text("EaseType"), "easeInQuad");
    EXPECT_FLOAT_EQ(args.number("time"), 2.0f);
    EXPECT_FLOAT_EQ(args.number("delay", 0.5f), 0.5f) << "absent";
    EXPECT_FLOAT_EQ(args.number("easeType", 9.0f), 9.0f) << "another type";
}

class TweenTest : public EngineTest {
protected:
    Object& thing() {
        // Loads a fresh scene under a new name on each call, so one test can start over several
        // times; take the reference again after each call, as the old one belongs to the scene
        // before.
        load([](Scene& s) { s.createObject("Thing"); }, "Tweens" + std::to_string(m_loads++));
        return *scene().find("Thing");
    }

private:
    int m_loads = 0;
};

TEST_F(TweenTest, AMoveGetsThereOnTimeAlongItsEaseAndLeaves) {
    Object& o = thing();
    TweenArgs args;
    args.set("position", glm::vec3(10.0f, 0.0f, 0.0f)).set("time", 1.0f).set("easetype", std::string("linear"));
    ASSERT_TRUE(Tween::move(o, args));
    frames(30);
    EXPECT_NEAR(o.transform().position().x, 5.0f, 0.2f);
    // One frame over the full second, then one more below for the finished tween to go.
    frames(31);
    EXPECT_NEAR(o.transform().position().x, 10.0f, 1e-4f);
    frames(1);
    EXPECT_EQ(Tween::countOn(o), 0) << "a finished tween leaves its object";

    // The bag is used again: the time of 1 s stays, while the position and ease are replaced. From
    // 10 back to 0 at half time is 10 - 0.25 x 10 = 7.5.
    args.set("position", glm::vec3(0.0f)).set("easeType", std::string("easeInQuad"));
    Tween::move(o, args);
    frames(30);
    EXPECT_NEAR(o.transform().position().x, 7.5f, 0.3f) << "a quarter of the way at half the time";
}

TEST_F(TweenTest, ADelayHoldsTheStartAndTheStartIsWhereTheObjectThenStands) {
    Object& o = thing();
    TweenArgs args;
    args.set("position", glm::vec3(0.0f, 4.0f, 0.0f)).set("time", 0.5f).set("delay", 1.0f).set("easeType",
                                                                                                std::string("linear"));
    Tween* t = Tween::move(o, args);
    // Moved at 0.5 s, inside the 1 s delay, the object must start from y = 2. After 75 frames the
    // tween has run 0.25 of its 0.5 s, and half way from 2 to 4 is 3.
    frames(30);
    o.transform().setPosition({0.0f, 2.0f, 0.0f});
    frames(20);
    EXPECT_FLOAT_EQ(o.transform().position().y, 2.0f) << "still waiting";
    frames(25);
    EXPECT_TRUE(t->started);
    EXPECT_FLOAT_EQ(t->from.y, 2.0f);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 0.2f);
}

TEST_F(TweenTest, LoopsStartAgainOrComeBack) {
    struct Case {
        const char* loop;
        float at15;  // degrees turned after 1.5 s of a 1 s turn to 90
    };
    // At 1.5 s loop and ping-pong both stand at 45, one on its second run and one on its way back.
    // The check at 1.75 s tells them apart: 22.5 coming back, where a plain loop would have 67.5.
    const Case cases[] = {{"loop", 45.0f}, {"pingPong", 45.0f}, {"none", 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        Object& o = thing();
        TweenArgs args;
        args.set("y", 90.0f).set("time", 1.0f).set("looptype", std::string(c.loop)).set("easeType", std::string("linear"));
        ASSERT_TRUE(Tween::rotate(o, args));
        frames(90);
        EXPECT_NEAR(o.transform().eulerAngles().y, c.at15, 1.5f);
    }
    // Ping-pong is on its way back after the first leg: at 1.75 s, a quarter turned.
    Object& o = thing();
    TweenArgs args;
    args.set("y", 90.0f).set("time", 1.0f).set("loopType", std::string("pingpong")).set("easeType", std::string("linear"));
    Tween::rotate(o, args);
    frames(105);
    EXPECT_NEAR(o.transform().eulerAngles().y, 22.5f, 1.5f);
}

TEST_F(TweenTest, RotationsTurnOnlyTheNamedAxisAndScalesGrowLocally) {
    Object& parent = thing();
    // The doubled parent makes local and world scale differ, so reading 3 shows the tween worked
    // on the local one. Both tweens run at once on one object.
    parent.transform().setLocalScale(glm::vec3(2.0f));
    Object& o = scene().createObject("Child", &parent);
    o.transform().setLocalEulerAngles({20.0f, 0.0f, 0.0f});
    TweenArgs turn;
    turn.set("Y", 180.0f).set("time", 0.5f).set("isLocal", true).set("easeType", std::string("linear"));
    TweenArgs grow;
    grow.set("scale", glm::vec3(3.0f, 1.0f, 1.0f)).set("time", 0.5f);
    Tween::rotate(o, turn);
    Tween::scale(o, grow);
    frames(40);
    const glm::vec3 e = o.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 20.0f, 0.5f);
    EXPECT_NEAR(e.y, 180.0f, 0.5f);
    EXPECT_NEAR(o.transform().localScale().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, SpeedSetsTheTimeWhenNoTimeIsGiven) {
    Object& o = thing();
    TweenArgs args;
    args.set("position", glm::vec3(6.0f, 0.0f, 0.0f)).set("speed", 3.0f).set("easeType", std::string("linear"));
    Tween* t = Tween::move(o, args);
    // The duration is read once the tween is under way: 6 m at 3 m/s is 2 s.
    frames(2);
    EXPECT_NEAR(t->duration, 2.0f, 1e-4f);
}

TEST_F(TweenTest, StoppingLeavesTheObjectWhereItStandsAndBadKeysAreSaid) {
    Object& o = thing();
    TweenArgs args;
    args.set("position", glm::vec3(10.0f, 0.0f, 0.0f)).set("time", 1.0f).set("easeType", std::string("linear"));
    Tween::move(o, args);
    frames(30);
    Tween::stopAll(o);
    const float x = o.transform().position().x;
    frames(30);
    EXPECT_FLOAT_EQ(o.transform().position().x, x);
    EXPECT_EQ(Tween::countOn(o), 0);

    // Earlier messages are cleared so that the checks below cannot match an old one. A tween with
    // nothing to aim for is refused with a null; a bad ease name is reported, but the tween is
    // still made.
    Log::clearRecent();
    TweenArgs none;
    none.set("time", 1.0f);
    EXPECT_EQ(Tween::rotate(o, none), nullptr);
    EXPECT_EQ(Tween::move(o, none), nullptr);
    EXPECT_TRUE(Log::contains("tween on \"Thing\": a rotation without x, y, z or rotation"));
    TweenArgs odd;
    odd.set("position", glm::vec3(1.0f)).set("easeType", std::string("wobbly"));
    EXPECT_NE(Tween::move(o, odd), nullptr);
    EXPECT_TRUE(Log::contains("tween on \"Thing\": easeType is not an ease"));
}

}  // namespace
}  // namespace mdtest
