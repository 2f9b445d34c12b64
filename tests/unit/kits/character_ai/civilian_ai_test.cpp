/*
 * Checks how a civilian walks its waypoints in a loop, turns round when stuck, dies once from a
 * call or a fast strike, and is removed afterwards, and how a timer removes its object. The
 * fixture builds a small physics scene; the tests then step it frame by frame and read the AI's
 * counter, its dead flag and the other components. Deaths are counted through the static hook
 * CivilianAI::deathRule, which the fixture sets and must clear again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/character_ai/character_ai.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using kits::CivilianAI;
using kits::SelfDestructTimer;
using namespace platform;

namespace {

// A 60 x 60 m yard with a civilian at the first of four waypoints on a
// 10 m square.
class CivilianTest : public mdtest::EngineTest {
protected:
    CivilianTest() {
        load([this](Scene& s) {
            auto& yard = s.createObject("Yard");
            // The box is 1 m high, so with its centre at -0.5 its top lies at y = 0, where the
            // waypoints and the civilian stand.
            yard.transform().setPosition({0, -0.5f, 0});
            yard.addComponent<BoxCollider>().size = {60, 1, 60};
            const std::vector<glm::vec3> corners = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
            for (size_t i = 0; i < corners.size(); ++i) {
                Object& p = s.createObject("P" + std::to_string(i));
                p.transform().setPosition(corners[i]);
                points.emplace_back(&p);
            }
            Object& person = s.createObject("Civilian");
            person.setTag("Human");
            auto& capsule = person.addComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            // Half the height of 1.8, which puts the capsule's foot at the object's origin.
            capsule.center = {0, 0.9f, 0};
            auto& rb = person.addComponent<Rigidbody>();
            // A kinematic body is not moved by forces, which leaves the walking to the agent.
            rb.isKinematic = true;
            rb.useGravity = false;
            auto& agent = person.addComponent<NavMeshAgent>();
            agent.speed = 4.0f;
            AnimatorController moves;
            moves.addLayer("Base").addState("Walk", 1.0f, true);
            moves.layers[0].addState("Death", 1.0f);
            person.addComponent<Animator>().setController(std::move(moves));
            person.addComponent<AudioSource>();
            ai = &person.addComponent<CivilianAI>();
            ai->waypoint_container = points;
            ai->follow_waypints = true;
            ai->deathSoundClips = {"hit"};
            civilian = Ref<Object>(&person);
        });
        CivilianAI::deathRule() = [this](CivilianAI&) { ++deaths; };
    }
    // The hook is static and captured this fixture, so left in place it would be called on a
    // destroyed object by the next civilian that dies.
    ~CivilianTest() override { CivilianAI::deathRule() = nullptr; }

    // Counts 60 frames a second and drops any part of a frame: 0.05 s is 3 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f)); }

    std::vector<Ref<Object>> points;
    // Points into the civilian and must not be used after its removal; the Ref below turns false
    // then and can still be asked.
    CivilianAI* ai = nullptr;
    Ref<Object> civilian;
    int deaths = 0;
};

TEST_F(CivilianTest, WalksItsWaypointsInOrderRoundAndRound) {
    seconds(0.1f);
    EXPECT_EQ(ai->counter, 1) << "standing on its first point, it heads for the next";
    std::vector<int> visited;
    // One round is 40 m, or 10 s at 4 m/s, so 20 s leaves ample time for the five entries checked.
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        // Notes only changes of the counter; the test for empty keeps back() off an empty vector.
        if (visited.empty() || visited.back() != ai->counter) visited.push_back(ai->counter);
    }
    ASSERT_GE(visited.size(), 5u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), (std::vector<int>{1, 2, 3, 0, 1}));
}

// Held up (here: it cannot walk at all), it turns round after a while and
// walks its round the other way.
TEST_F(CivilianTest, TurnsRoundWhenItMakesNoHeadway) {
    auto* agent = civilian->getComponent<NavMeshAgent>();
    agent->speed = 0.0f;
    ai->stuckSeconds = 1.0f;
    // Half of stuckSeconds: still too early to turn. The next second takes it to 1.5 s, past the
    // limit.
    seconds(0.5f);
    EXPECT_EQ(ai->counter, 1);
    seconds(1.0f);
    // Turned round on point 0, where it stands: the next the other way is 3.
    EXPECT_EQ(ai->counter, 3);
    agent->speed = 4.0f;
    std::vector<int> visited{ai->counter};
    // From point 0 back to 3, 2 and 1 is 30 m, or 7.5 s at 4 m/s, so 12 s is enough for the
    // counter to reach 0.
    for (int i = 0; i < 60 * 12; ++i) {
        frames(1);
        if (visited.back() != ai->counter) visited.push_back(ai->counter);
    }
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 4), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(CivilianTest, DiesOnceHoweverManyHitsComeInItsFrame) {
    seconds(0.5f);
    const glm::vec3 at = civilian->transform().position();
    ai->DestroyCivilian();
    ai->DestroyCivilian();
    // The third hit comes by name, the other way in, and must meet the same guard; no frame runs
    // between the three.
    civilian->getComponent<CivilianAI>()->call("DestroyCivilian");
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(civilian->getComponent<Rigidbody>()->isKinematic);
    // As a trigger the body no longer blocks what runs into it.
    EXPECT_TRUE(civilian->getComponent<CapsuleCollider>()->isTrigger);
    EXPECT_TRUE(civilian->getComponent<Animator>()->isInState("Death"));
    EXPECT_EQ(civilian->getComponent<AudioSource>()->oneShotsPlaying(), 1) << "one death cry";
    frames(1);
    EXPECT_EQ(civilian->getComponent<NavMeshAgent>(), nullptr) << "the agent is gone";
    seconds(1.0f);
    EXPECT_LT(glm::distance(civilian->transform().position(), at), 0.5f) << "a dead civilian walks no further";
    // With the frame and the second before it this makes about 2.2 s since the death, so only the
    // Ref may be asked now.
    seconds(1.2f);
    EXPECT_FALSE(civilian) << "removed 2 s after its death";
}

TEST_F(CivilianTest, DiesInSilenceWithoutClips) {
    // With no clip to choose from, the death must still be counted.
    ai->deathSoundClips.clear();
    seconds(0.1f);
    ai->DestroyCivilian();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(civilian->getComponent<AudioSource>()->oneShotsPlaying(), 0);
    EXPECT_FALSE(civilian->getComponent<AudioSource>()->isPlaying);
}

// A body tagged "Player" thrown at the civilian: fast, it knocks it over
// dead; slow, it only bumps it.
TEST_F(CivilianTest, FallsLimpWhenThePlayerStrikesItFast) {
    struct Case {
        float speed;
        bool dies;
    };
    // The slow bump first: the fast strike leaves no civilian to bump.
    for (const Case c : {Case{4.0f, false}, Case{25.0f, true}}) {
        SCOPED_TRACE(c.speed);
        // The fixture lives through both cases, so the count starts again for each.
        deaths = 0;
        Object& ball = scene().createObject("Striker");
        ball.setTag("Player");
        // Level with the capsule's middle and 3 m away. Less the radii of 0.5 and 0.3 the gap is
        // 2.2 m, which takes 0.55 s at 4 m/s, so even the slow ball arrives within the 0.6 s
        // below.
        ball.transform().setPosition({-3.0f, 0.9f, 0.0f});
        ball.addComponent<SphereCollider>().radius = 0.5f;
        auto& body = ball.addComponent<Rigidbody>();
        body.useGravity = false;
        body.mass = 500.0f;
        seconds(0.05f);
        // Puts the civilian back in the ball's path after its steps or an earlier bump; switching
        // off the waypoints then keeps it there.
        civilian->transform().setPosition({0, 0, 0});
        ai->follow_waypints = false;
        body.setVelocity({c.speed, 0, 0});
        seconds(0.6f);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        // ai is still valid here, as a dead civilian stays for 2 s and only 0.6 s have passed.
        EXPECT_EQ(ai->dead, c.dies);
        if (c.dies) {
            // The dot product is 1 when upright and 0 when lying flat; below 0.3 it leans more
            // than about 72 degrees.
            EXPECT_LT(glm::dot(civilian->transform().up(), glm::vec3(0, 1, 0)), 0.3f) << "lies on the ground";
        }
        scene().destroy(ball);
        frames(1);
    }
}

TEST_F(CivilianTest, SelfDestructTimerRemovesItsObjectUnlessSwitchedOff) {
    Object& kept = scene().createObject("Kept");
    auto& off = kept.addComponent<SelfDestructTimer>();
    off.seconds = 1.0f;
    off.setEnabled(false);
    Object& stray = scene().createObject("Stray");
    stray.addComponent<SelfDestructTimer>().seconds = 1.0f;
    // The references dangle once their objects are removed, so the checks go through Refs taken
    // beforehand.
    Ref<Object> keptRef(&kept), strayRef(&stray);
    seconds(0.5f);
    EXPECT_TRUE(strayRef);
    // 1.2 s in all, past both timers' 1 s; only the enabled one may have acted.
    seconds(0.7f);
    EXPECT_FALSE(strayRef);
    EXPECT_TRUE(keptRef);
}

}  // namespace
