/*
 * Checks the transforms of scene objects: Euler conversion, composing and inverting poses along
 * the parent chain, moving, turning and looking, changing parents, and the world pose kept between
 * reads. The Poses fixture starts from an empty scene and make() places objects in it by their
 * local pose. Results are compared by near() for vectors and sameRotation() for quaternions, both
 * of which print the two sides on failure. Expected values follow from the axes used throughout: x
 * is right, y is up, z is forward, and a yaw of 90 takes forward to +x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

std::string show(const glm::vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

::testing::AssertionResult near(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-4f) {
    // The tolerance bounds the distance between the points, not each component. A NaN fails the
    // comparison and is reported as a difference.
    if (glm::length(got - want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// Two rotations are the same when they turn the axes the same way.
::testing::AssertionResult sameRotation(const glm::quat& got, const glm::quat& want) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so the limit below lets about half
    // a degree pass.
    const float d = std::fabs(glm::dot(glm::normalize(got), glm::normalize(want)));
    if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: forward " << show(got * glm::vec3(0, 0, 1)) << " vs "
                                         << show(want * glm::vec3(0, 0, 1)) << ", up " << show(got * glm::vec3(0, 1, 0))
                                         << " vs " << show(want * glm::vec3(0, 1, 0));
}

class Poses : public mdtest::EngineTest {
protected:
    void SetUp() override {
        load([](Scene&) {});
    }
    // Position, angles in degrees and scale are all local, so with a parent they are relative to
    // it. Names may repeat: the tables below create many objects of one name in the same scene.
    Object& make(const std::string& name, glm::vec3 position = {}, glm::vec3 euler = {}, glm::vec3 scale = glm::vec3(1),
                 Object* parent = nullptr) {
        Object& o = scene().createObject(name, parent);
        o.transform().setLocalPosition(position);
        o.transform().setLocalEulerAngles(euler);
        o.transform().setLocalScale(scale);
        return o;
    }
};

TEST_F(Poses, EulerAnglesTurnTheAxesRollThenPitchThenYaw) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, right, up;
    };
    // The cosine of 30 degrees, for the case that pitches up by 30.
    const float h = std::sqrt(3.0f) / 2.0f;
    // The last three cases pin the order by combining two turns. For {90, 90, 0} the pitch takes
    // up to +z and the yaw then takes that to +x; yawing first and pitching about the world's x
    // axis would leave forward at +x instead of down.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},     // yaw right
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},     // positive pitch looks down
        {{-30, 0, 0}, {0, 0.5f, h}, {1, 0, 0}, {0, h, -0.5f}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},     // roll
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},   // pitch before yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // roll before yaw
        {{90, 0, 90}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},   // roll before pitch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("euler " + show(c.euler));
        Object& o = make("Probe", {}, c.euler);
        EXPECT_TRUE(near(o.transform().forward(), c.forward));
        EXPECT_TRUE(near(o.transform().right(), c.right));
        EXPECT_TRUE(near(o.transform().up(), c.up));
    }
}

TEST_F(Poses, EulerAnglesReadBackWrappedIntoOneTurn) {
    struct Case {
        glm::vec3 in, out;
    };
    // Negative angles and those past a full turn come back in 0..360: -10 as 350, 370 as 10, -20
    // as 340.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},   {{-10, 10, 200}, {350, 10, 200}}, {{10, 370, -20}, {10, 10, 340}},
        {{0, 0, 0}, {0, 0, 0}},         {{45, -90, 0}, {45, 270, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("euler " + show(c.in));
        EXPECT_TRUE(near(eulerFromQuat(quatFromEuler(c.in)), c.out, 1e-2f));
    }
    // Straight up or down the roll folds into the yaw, and the pose survives.
    for (const glm::vec3 lock : {glm::vec3(90, 30, 40), glm::vec3(-90, 10, 0), glm::vec3(270, 0, 15)}) {
        SCOPED_TRACE("locked " + show(lock));
        const glm::quat q = quatFromEuler(lock);
        const glm::vec3 back = eulerFromQuat(q);
        // At a pitch of 90 the roll axis points straight down, so a roll of 40 undoes 40 of yaw:
        // {90, 30, 40} equals a yaw of -10 with no roll. The angles therefore differ from the
        // input, and only the rotation can be compared.
        EXPECT_NEAR(back.z, 0.0f, 1e-3f);
        EXPECT_TRUE(sameRotation(quatFromEuler(back), q));
    }
}

TEST_F(Poses, ChildPosesComposeWithTheParentAndInvertBack) {
    Object& parent = make("Parent", {1, 2, 3}, {0, 90, 0}, glm::vec3(2));
    Object& child = make("Child", {1, 0, 0}, {0, 90, 0}, {1, 3, 1}, &parent);
    Transform& t = child.transform();
    // The parent's scale acts first, then its turn, then its position: {1, 0, 0} grows to {2, 0,
    // 0}, turns to {0, 0, -2} and lands at {1, 2, 1}.
    EXPECT_TRUE(near(t.position(), {1, 2, 1}));
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(t.lossyScale(), {2, 6, 2}));
    EXPECT_TRUE(near(parent.transform().transformPoint({1, 0, 0}), t.position()));
    EXPECT_TRUE(near(parent.transform().inverseTransformPoint(t.position()), {1, 0, 0}));
    // Directions turn with the parent but ignore its scale of 2, so the length stays 1.
    EXPECT_TRUE(near(parent.transform().transformDirection({1, 0, 0}), {0, 0, -1}));
    EXPECT_TRUE(near(parent.transform().inverseTransformDirection({0, 0, -1}), {1, 0, 0}));

    t.setPosition({5, 2, 3});
    // The way back from world to local: the offset {4, 0, 0} from the parent turns back to {0, 0,
    // 4}, and halving for the scale gives {0, 0, 2}.
    EXPECT_TRUE(near(t.localPosition(), {0, 0, 2}));
    EXPECT_TRUE(near(t.position(), {5, 2, 3}));
    t.setRotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
    // To face forward in the world the child must cancel the parent's yaw of 90; the local yaw of
    // -90 reads as 270.
    EXPECT_TRUE(near(t.localEulerAngles(), {0, 270, 0}, 1e-2f));
    // The child's uneven scale of {1, 3, 1} makes this round trip depend on undoing scale and turn
    // in the right order.
    const glm::vec3 local(0.5f, -1.0f, 2.0f);
    EXPECT_TRUE(near(t.inverseTransformPoint(t.transformPoint(local)), local));
}

TEST_F(Poses, MovingAndTurningInSelfOrWorldSpace) {
    struct Case {
        const char* what;
        glm::vec3 startEuler;
        std::function<void(Transform&)> act;
        glm::vec3 position, forward, up;
    };
    // Cases starting at a yaw of 90 tell the spaces apart. A self-space pitch turns about the
    // object's own right and tips forward down; a world-space pitch turns about the x axis, which
    // is where forward already points, so only up moves.
    const Case cases[] = {
        {"forward in self space", {0, 90, 0}, [](Transform& t) { t.translate({0, 0, 1}); }, {1, 0, 0}, {1, 0, 0},
         {0, 1, 0}},
        {"forward in world space", {0, 90, 0}, [](Transform& t) { t.translate({0, 0, 1}, Space::World); },
         {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"pitch in self space", {0, 90, 0}, [](Transform& t) { t.rotate(glm::vec3(90, 0, 0)); }, {0, 0, 0},
         {0, -1, 0}, {1, 0, 0}},
        {"pitch in world space", {0, 90, 0}, [](Transform& t) { t.rotate(glm::vec3(90, 0, 0), Space::World); },
         {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {"about an axis", {0, 0, 0}, [](Transform& t) { t.rotate({0, 1, 0}, 90.0f); }, {0, 0, 0}, {1, 0, 0},
         {0, 1, 0}},
        {"about a zero axis: nothing", {0, 0, 0}, [](Transform& t) { t.rotate({0, 0, 0}, 90.0f); }, {0, 0, 0},
         {0, 0, 1}, {0, 1, 0}},
        {"around a point", {0, 0, 0},
         [](Transform& t) {
             t.setPosition({1, 0, 0});
             // Both the position and the facing turn: {1, 0, 0} goes to {0, 0, -1} while forward
             // goes to +x.
             t.rotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
         },
         {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {"look ahead", {0, 0, 0}, [](Transform& t) { t.lookAt(glm::vec3(0, 0, 5)); }, {0, 0, 0}, {0, 0, 1},
         {0, 1, 0}},
        {"look to the side", {0, 0, 0}, [](Transform& t) { t.lookAt(glm::vec3(5, 0, 0)); }, {0, 0, 0}, {1, 0, 0},
         {0, 1, 0}},
        {"look up and across", {0, 0, 0}, [](Transform& t) { t.lookAt(glm::vec3(0, 3, 4)); }, {0, 0, 0},
         {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}},
        {"look at a target's transform", {0, 0, 0},
         [](Transform& t) {
             Object& target = t.object().scene().createObject("Target");
             target.transform().setPosition({-2, 0, 0});
             t.lookAt(target.transform());
         },
         {0, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
        {"look at itself: nothing", {0, 90, 0}, [](Transform& t) { t.lookAt(t.position()); }, {0, 0, 0}, {1, 0, 0},
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = make("Mover", {}, c.startEuler);
        c.act(o.transform());
        EXPECT_TRUE(near(o.transform().position(), c.position));
        EXPECT_TRUE(near(o.transform().forward(), c.forward));
        EXPECT_TRUE(near(o.transform().up(), c.up));
    }
    // Straight up along the up axis still gives a usable rotation.
    Object& o = make("Skyward");
    // Here the target direction is parallel to the up axis, so up gives no hint for the roll. The
    // checks leave the roll open and ask only for the right forward and a unit up perpendicular to
    // it.
    o.transform().lookAt(glm::vec3(0, 5, 0));
    EXPECT_TRUE(near(o.transform().forward(), {0, 1, 0}));
    EXPECT_NEAR(glm::length(o.transform().up()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(o.transform().up(), o.transform().forward()), 0.0f, 1e-5f);
}

TEST_F(Poses, ReParentingKeepsTheWorldPoseUnlessToldNot) {
    Object& mover = make("Mover", {3, 1, -2}, {10, 20, 30}, glm::vec3(1));
    Object& carrier = make("Carrier", {-1, 4, 2}, {0, 45, 0}, glm::vec3(2));
    Object& other = make("Other", {0, -3, 0}, {0, 0, 90}, glm::vec3(0.5f));
    Transform& t = mover.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();

    mover.setParent(&carrier);
    EXPECT_EQ(mover.parent(), &carrier);
    EXPECT_TRUE(near(t.position(), position));
    EXPECT_TRUE(sameRotation(t.rotation(), rotation));
    EXPECT_TRUE(near(t.lossyScale(), glm::vec3(1)));
    // Under a carrier of scale 2 the local scale halves to keep the world scale at 1.
    EXPECT_TRUE(near(t.localScale(), glm::vec3(0.5f)));
    EXPECT_FALSE(near(t.localPosition(), position));

    // Carried from now on.
    carrier.transform().translate({0, 10, 0}, Space::World);
    EXPECT_TRUE(near(t.position(), position + glm::vec3(0, 10, 0)));
    // Puts the carrier back so that the position saved at the start is again the one to expect.
    carrier.transform().translate({0, -10, 0}, Space::World);

    // Goes straight from one parent to another, so the world pose has to be carried across two
    // different frames.
    mover.setParent(&other);
    EXPECT_TRUE(near(t.position(), position));
    EXPECT_TRUE(sameRotation(t.rotation(), rotation));
    EXPECT_TRUE(near(t.lossyScale(), glm::vec3(1)));

    mover.setParent(nullptr);
    EXPECT_EQ(mover.parent(), nullptr);
    EXPECT_TRUE(near(t.localPosition(), position));
    EXPECT_TRUE(sameRotation(t.localRotation(), rotation));

    // Without keeping the world pose the local one stays.
    mover.setParent(&carrier, false);
    EXPECT_TRUE(near(t.localPosition(), position));
    // The same local {3, 1, -2} is now read in the carrier's frame: doubled, turned by 45 and
    // shifted, it lands near {0.41, 6, -5.07}.
    EXPECT_FALSE(near(t.position(), position));

    // Children let go of keep where they are.
    const glm::vec3 before = t.position();
    carrier.detachChildren();
    EXPECT_EQ(carrier.childCount(), 0u);
    EXPECT_TRUE(near(t.position(), before));
}

TEST_F(Poses, AnObjectCannotBeParentedUnderItself) {
    Object& top = make("Top");
    Object& middle = make("Middle", {}, {}, glm::vec3(1), &top);
    Object& bottom = make("Bottom", {}, {}, glm::vec3(1), &middle);
    // Bottom is a grandchild of top, so accepting this would close a loop; the request is logged
    // and top stays without a parent.
    top.setParent(&bottom);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_TRUE(Log::contains("under its own child"));
    top.setParent(&top);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_TRUE(bottom.isChildOf(top));
    EXPECT_FALSE(top.isChildOf(bottom));
    EXPECT_EQ(&bottom.root(), &top);
    // The path starts below the object searched, so it leaves out top's own name.
    EXPECT_EQ(top.findChild("Middle/Bottom"), &bottom);
    EXPECT_EQ(bottom.siblingIndex(), 0u);
    // Moving under an inactive parent switches the object off with it.
    top.setActive(false);
    Object& loose = make("Loose");
    loose.setParent(&middle);
    // Only top was switched off; loose is affected through middle, two levels down.
    EXPECT_FALSE(loose.activeInHierarchy());
    EXPECT_EQ(middle.childCount(), 2u);
    EXPECT_EQ(loose.siblingIndex(), 1u);
}

}  // namespace

// The world pose is kept between reads: every way a transform or one above it
// changes (each setter, a turn, a new parent, a parent's parent moving) must
// show in the next read, for the object and everything under it.
TEST_F(Poses, AKeptWorldPoseFollowsEveryChangeAboveIt) {
    Object& root = make("Root", {10, 0, 0});
    Object& mid = make("Mid", {0, 5, 0}, {}, glm::vec3(1), &root);
    Object& leaf = make("Leaf", {0, 0, 1}, {}, glm::vec3(1), &mid);
    Object& other = make("Other", {-4, 0, 0}, {0, 180, 0});
    Transform& t = leaf.transform();
    EXPECT_TRUE(near(t.position(), {10, 5, 1}));  // read once: now it is kept

    // The steps build on each other, so their order matters. After the root's turn the leaf's
    // offset {0, 5, 1} becomes {1, 5, 0}, giving {21, 5, 0}; doubling the middle then stretches
    // only the leaf's own offset, giving {22, 5, 0}. In the last step the leaf moves one world
    // unit, from -6 to -7, although its parent has a scale of 2.
    const struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec3 leafAt;
    } steps[] = {
        {"the root moves", [&] { root.transform().setLocalPosition({20, 0, 0}); }, {20, 5, 1}},
        {"the root turns", [&] { root.transform().setLocalEulerAngles({0, 90, 0}); }, {21, 5, 0}},
        {"the middle grows", [&] { mid.transform().setLocalScale(glm::vec3(2)); }, {22, 5, 0}},
        {"the root turns back in its own space", [&] { root.transform().rotate({0, -90, 0}); }, {20, 5, 2}},
        {"the middle is placed in the world", [&] { mid.transform().setPosition({0, 0, 0}); }, {0, 0, 2}},
        {"the middle turns in the world", [&] { mid.transform().setRotation(quatFromEuler({0, 90, 0})); }, {2, 0, 0}},
        {"the middle goes under another, keeping its pose", [&] { mid.setParent(&other); }, {2, 0, 0}},
        {"the new parent moves", [&] { other.transform().setLocalPosition({-4, 1, 0}); }, {2, 1, 0}},
        {"the middle goes to the top, its local pose kept", [&] { mid.setParent(nullptr, false); }, {-6, 0, 0}},
        {"the leaf itself moves", [&] { t.translate({0, 0, 1}); }, {-7, 0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Reading after every step also renews the kept pose, so the next change meets a pose that
        // can go stale.
        EXPECT_TRUE(near(t.position(), s.leafAt));
        // Whatever was read, the kept pose is the one worked out afresh.
        const glm::mat4 fresh = mid.transform().localToWorld() * t.localMatrix();
        // Compares the three axes and the position column by column; the bottom row is left out.
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(near(glm::vec3(t.localToWorld()[c]), glm::vec3(fresh[c])));
        EXPECT_TRUE(sameRotation(t.rotation(), mid.transform().rotation() * t.localRotation()));
        // Scales multiply per component, which matches here as the middle's scale is uniform.
        EXPECT_TRUE(near(t.lossyScale(), mid.transform().lossyScale() * t.localScale()));
    }
}
