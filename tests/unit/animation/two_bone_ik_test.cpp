/*
 * Checks two-bone limb solving at two levels. The TwoBoneSolve tests call solveTwoBone directly on
 * plain points, mostly a straight arm of 0.6 and 0.4, and look at reach, bone lengths, bend side,
 * bad input and weight. The AnimatorLimbs tests build the same arm from nested objects, hand it to
 * an animator as a limb and step the engine, then compare world positions with the goal. The arm's
 * reach sets most of the numbers: goals between 0.2 and 1.0 from the root can be met.
 */
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "unit/animation/animation_fixture.h"

using namespace platform;

namespace mdtest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// An arm held straight out along +X: upper bone 0.6, lower bone 0.4.
const TwoBoneChain kArm{{0, 0, 0}, {0.6f, 0, 0}, {1.0f, 0, 0}};

// The end found by applying the solution's turns to the chain's bones, as
// the animator applies them to the joints.
glm::vec3 endOf(const TwoBoneChain& c, const TwoBoneSolution& s) {
    // The upper turn carries both bones, and the lower turn is applied on top of it, in the
    // chain's space and not the upper bone's own. Swapping the two factors would test a different
    // convention.
    const glm::vec3 mid = c.root + s.upper * (c.mid - c.root);
    return mid + s.lower * (s.upper * (c.end - c.mid));
}

TEST(TwoBoneSolve, ReachesGoalsInReachKeepingBoneLengths) {
    // Distances from the root run from 0.25 to 0.99, inside the limits of 0.6 - 0.4 = 0.2 and 0.6
    // + 0.4 = 1.0, and two goals come close to either end.
    const glm::vec3 goals[] = {{0.5f, 0.3f, 0.0f}, {0.2f, 0.0f, 0.5f}, {0.0f, -0.7f, 0.2f},
                               {0.99f, 0.0f, 0.0f}, {-0.3f, 0.3f, -0.3f}, {0.25f, 0.0f, 0.0f}};
    for (const glm::vec3& goal : goals) {
        SCOPED_TRACE(testing::Message() << goal.x << "," << goal.y << "," << goal.z);
        const TwoBoneSolution s = solveTwoBone(kArm, goal, {0, -1, 0});
        EXPECT_TRUE(s.reached);
        EXPECT_LT(glm::length(s.end - goal), 1e-3f);
        // The solver reports points as well as turns. Checking s.end alone would miss turns that
        // do not lead to the point reported.
        EXPECT_LT(glm::length(endOf(kArm, s) - goal), 1e-3f);
        EXPECT_NEAR(glm::length(s.mid - kArm.root), 0.6f, 1e-4f);
        EXPECT_NEAR(glm::length(s.end - s.mid), 0.4f, 1e-4f);
    }
}

TEST(TwoBoneSolve, GoalsOutOfReachStraightenTowardsThemWithoutStretching) {
    struct Case {
        const char* what;
        glm::vec3 goal;
    };
    const Case cases[] = {
        {"far along the arm", {5, 0, 0}},
        {"far above", {0, 3, 0}},
        {"just past the tip", {0.0f, 0.0f, 1.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneSolution s = solveTwoBone(kArm, c.goal, {0, -1, 0});
        // Each goal is more than 1.0 from the root, the nearest at 1.05, so the arm can point at
        // it but not touch it.
        EXPECT_FALSE(s.reached);
        EXPECT_NEAR(glm::length(s.mid - kArm.root), 0.6f, 1e-4f);
        EXPECT_NEAR(glm::length(s.end - s.mid), 0.4f, 1e-4f);
        // Pointing at the goal, and all but straight.
        EXPECT_GT(glm::dot(glm::normalize(s.end - kArm.root), glm::normalize(c.goal)), 0.9999f);
        // Fully straight would be 1.0; the margin lets a solver stop a hair short of that.
        EXPECT_GT(glm::length(s.end - kArm.root), 0.999f);
    }
    // A goal on the root folds the limb as far as the bones allow.
    const TwoBoneSolution folded = solveTwoBone(kArm, kArm.root, {0, -1, 0});
    EXPECT_FALSE(folded.reached);
    // The bones cannot bring the tip nearer than 0.6 - 0.4 = 0.2, so a goal at distance 0 counts
    // as out of reach too.
    EXPECT_NEAR(glm::length(folded.end - kArm.root), 0.2f, 1e-3f);
}

TEST(TwoBoneSolve, TheMiddleJointBendsTowardsTheHint) {
    // Closer than the full length, so the elbow has to leave the line: it sits at x = (0.36 + 0.36
    // - 0.16) / 1.2, about 0.467, and about 0.377 off to the side.
    const glm::vec3 goal{0.6f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        glm::vec3 hint;
        glm::vec3 side;  // where the elbow must lie, from the line root-goal
    };
    const Case cases[] = {
        {"down", {0, -1, 0}, {0, -1, 0}},
        {"up", {0, 1, 0}, {0, 1, 0}},
        {"forward, slanted", {0.5f, 0.0f, 2.0f}, {0, 0, 1}},
        {"back", {0, 0, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneSolution s = solveTwoBone(kArm, goal, c.hint);
        ASSERT_TRUE(s.reached);
        // Root and goal lie on the X axis, so dropping x leaves the sideways offset alone. The
        // slanted hint shows that the part of a hint along that line has no say: its x of 0.5 must
        // not pull the elbow off +Z.
        const glm::vec3 off = s.mid - glm::vec3(s.mid.x, 0, 0);
        EXPECT_GT(glm::dot(glm::normalize(off), c.side), 0.999f);
    }
    // A hint along the line to the goal says nothing: the limb keeps the side it bends to.
    const TwoBoneChain bentUp{{0, 0, 0}, {0.4f, 0.3f, 0.0f}, {0.8f, 0.0f, 0.0f}};
    const TwoBoneSolution kept = solveTwoBone(bentUp, {0.6f, 0.0f, 0.0f}, {1, 0, 0});
    EXPECT_TRUE(kept.reached);
    // This chain has two bones of 0.5, so a goal at 0.6 puts the elbow at x 0.3 and 0.4 off the
    // line. The check asks just that it is still on the upper side.
    EXPECT_GT(kept.mid.y, 0.1f);
}

// Each case pairs an input with whether the limb should turn. Where moves is false, both turns
// must stay at identity; where it is true, the odd value must not stop the solve.
TEST(TwoBoneSolve, BadInputNeverGivesANaN) {
    struct Case {
        const char* what;
        TwoBoneChain chain;
        glm::vec3 goal;
        glm::vec3 hint;
        float weight;
        bool moves;  // a sound solve still happens
    };
    // The upper bone has no length, so it has no direction to turn from.
    const TwoBoneChain collapsed{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    const TwoBoneChain nanChain{{0, 0, 0}, {kNaN, 0, 0}, {1, 0, 0}};
    // Squaring 1e30 overflows a float, yet the huge goal still has a usable direction and must
    // turn the arm. In the last two cases the hint lies along the straight arm, so neither hint
    // nor pose offers a side to bend to.
    const Case cases[] = {
        {"NaN goal", kArm, {kNaN, 0, 0}, {0, -1, 0}, 1.0f, false},
        {"infinite goal", kArm, {kInf, 1, 0}, {0, -1, 0}, 1.0f, false},
        {"huge goal", kArm, {1e30f, 1e30f, 0}, {0, -1, 0}, 1.0f, true},
        {"bone of no length", collapsed, {0.5f, 0.5f, 0}, {0, -1, 0}, 1.0f, false},
        {"NaN in the chain", nanChain, {0.5f, 0.5f, 0}, {0, -1, 0}, 1.0f, false},
        {"NaN hint", kArm, {0.5f, 0.3f, 0}, {kNaN, 0, 0}, 1.0f, true},
        {"zero hint", kArm, {0.5f, 0.3f, 0}, {0, 0, 0}, 1.0f, true},
        {"NaN weight", kArm, {0.5f, 0.3f, 0}, {0, -1, 0}, kNaN, false},
        {"weight past 1", kArm, {0.5f, 0.3f, 0}, {0, -1, 0}, 7.0f, true},
        {"goal on the root, straight arm", kArm, {0, 0, 0}, {1, 0, 0}, 1.0f, true},
        {"goal behind, straight arm", kArm, {-0.5f, 0, 0}, {-1, 0, 0}, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoBoneSolution s = solveTwoBone(c.chain, c.goal, c.hint, c.weight);
        EXPECT_TRUE(finite(s.upper) && finite(s.lower));
        // A chain that already holds a NaN has no finite middle point to hand back, so there just
        // the turns are checked.
        if (finite(c.chain.mid)) {
            EXPECT_TRUE(finite(s.mid) && finite(s.end));
        }
        // Compares both turns with identity component by component, so a change in either bone
        // counts as moving.
        const bool turned = !glm::all(glm::equal(s.upper, glm::quat(1, 0, 0, 0), 1e-6f)) ||
                            !glm::all(glm::equal(s.lower, glm::quat(1, 0, 0, 0), 1e-6f));
        EXPECT_EQ(turned, c.moves);
    }
}

// The goal is about 0.583 away, within reach, so any shortfall comes from the weight and not the
// arm's length.
TEST(TwoBoneSolve, WeightBlendsFromThePoseAsItIs) {
    const glm::vec3 goal{0.3f, 0.5f, 0.0f};
    const TwoBoneSolution none = solveTwoBone(kArm, goal, {0, 1, 0}, 0.0f);
    EXPECT_LT(glm::length(none.end - kArm.end), 1e-5f);
    const TwoBoneSolution half = solveTwoBone(kArm, goal, {0, 1, 0}, 0.5f);
    const TwoBoneSolution full = solveTwoBone(kArm, goal, {0, 1, 0}, 1.0f);
    // A half-weight solve stops on the way, so it must not report the goal as reached.
    EXPECT_FALSE(half.reached);
    EXPECT_LT(glm::length(half.end - goal), glm::length(kArm.end - goal));
    // The 0.05 margin makes sure that half weight falls clearly short, not just by rounding.
    EXPECT_GT(glm::length(half.end - goal), glm::length(full.end - goal) + 0.05f);
}

// The animator bends a limb of child objects to its goal after the IK hook,
// and lets go again once the weight is 0.
class AnimatorLimbs : public AnimationTest {
protected:
    // Each joint is a child of the one before, so turning the shoulder carries elbow and wrist
    // along. The offsets of 0.6 and 0.4 repeat kArm's lengths, and the limb is registered with a
    // downward hint.
    AnimatorLimbs() {
        shoulder = &scene().createObject("Shoulder", actor);
        shoulder->transform().setLocalPosition({0.3f, 1.5f, 0.0f});
        elbow = &scene().createObject("Elbow", shoulder);
        elbow->transform().setLocalPosition({0.6f, 0.0f, 0.0f});
        wrist = &scene().createObject("Wrist", elbow);
        wrist->transform().setLocalPosition({0.4f, 0.0f, 0.0f});
        AnimatorController c;
        c.addLayer("Base").ikPass = true;
        c.layers.back().addState("Sit", 1.0f, true);
        animator->setController(std::move(c));
        animator->setIKLimb(IKGoal::RightHand, shoulder, elbow, wrist, {0, -1, 0});
    }
    Object* shoulder = nullptr;
    Object* elbow = nullptr;
    Object* wrist = nullptr;
};

TEST_F(AnimatorLimbs, TheHandReachesItsGoalAndIsReleasedAtWeightZero) {
    // Positions are taken before and after the figure moves; the later one is what the arm must
    // come back to on release.
    const glm::vec3 rest = wrist->transform().position();
    // The whole figure turned and moved: goals are in world space.
    actor->transform().setPosition({10.0f, 0.0f, -4.0f});
    actor->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    const glm::vec3 restMoved = wrist->transform().position();
    // Measured from the shoulder after the move. The offset is about 0.616 long, so the goal is
    // within reach.
    const glm::vec3 goal = shoulder->transform().position() + glm::vec3(0.2f, -0.3f, 0.5f);
    animator->setIKPosition(IKGoal::RightHand, goal);
    animator->setIKPositionWeight(IKGoal::RightHand, 1.0f);
    const glm::quat turn = glm::angleAxis(0.7f, glm::vec3(0, 0, 1));
    animator->setIKRotation(IKGoal::RightHand, turn);
    animator->setIKRotationWeight(IKGoal::RightHand, 1.0f);
    steps(2);
    EXPECT_LT(glm::length(wrist->transform().position() - goal), 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(wrist->transform().rotation(), turn)), 0.9999f);
    // Below the shoulder-goal line, as the hint asks.
    EXPECT_LT(elbow->transform().position().y, shoulder->transform().position().y);
    // Confirms that the figure really moved, so the comparison with restMoved below is not just
    // one with the starting pose.
    EXPECT_NE(rest, restMoved);

    // One step at weight 0 must bring back the rest pose under the moved actor. The shoulder's
    // local turn is checked as well, since a leftover bend there would show that the solve had
    // piled up on the joints.
    animator->setIKPositionWeight(IKGoal::RightHand, 0.0f);
    animator->setIKRotationWeight(IKGoal::RightHand, 0.0f);
    steps(1);
    EXPECT_LT(glm::length(wrist->transform().position() - restMoved), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(shoulder->transform().localRotation(), glm::quat(1, 0, 0, 0))), 0.99999f);
}

TEST_F(AnimatorLimbs, AGoalThatMovesIsFollowedFrameByFrame) {
    animator->setIKPositionWeight(IKGoal::RightHand, 1.0f);
    const glm::vec3 base = shoulder->transform().position();
    for (int i = 0; i < 5; ++i) {
        const float a = 0.4f * static_cast<float>(i);
        // Goals go round an arc of radius 0.5 set 0.3 forward, so each is about 0.583 from the
        // shoulder and within reach.
        const glm::vec3 goal = base + glm::vec3(0.5f * std::cos(a), 0.5f * std::sin(a), 0.3f);
        animator->setIKPosition(IKGoal::RightHand, goal);
        // A single step per goal, so a limb that trails its goal by a frame fails.
        steps(1);
        EXPECT_LT(glm::length(wrist->transform().position() - goal), 1e-3f) << "frame " << i;
    }
}

}  // namespace
}  // namespace mdtest
