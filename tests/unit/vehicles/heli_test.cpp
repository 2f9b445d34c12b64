/*
 * Tests a helicopter controller in a running physics scene, along with the propellers and rotor
 * that show its state. The fixture stands the helicopter on a floor; tests then feed it through
 * the input system, through SetVerticalInputValue or by writing its fields, step the simulation
 * and read height, speed and engine force. Flight tests call climbTo first, because the controller
 * behaves differently on the ground. Others feed NaN, infinity or a zero engine and check that the
 * results stay finite and in range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"
#include "vehicles/heli_controller1.h"
#include "vehicles/heli_propeller.h"

namespace mdtest {
namespace {

using namespace platform;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A helicopter standing on a wide floor, its box round its centre, as the
// gameplay scene builds it: the probe starts inside the helicopter's own box.
class HeliTest : public EngineTest {
protected:
    HeliTest() {
        load([this](Scene& s) {
            auto& ground = s.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().size = {2000, 1, 2000};
            auto& heli = s.createObject("Heli");
            // The box is 1.6 m high, so its underside is 0.05 m over the floor. Measured from the
            // centre at 0.85, the 1.3 m probe set below reaches the floor with 0.45 m to spare.
            heli.transform().setPosition({0, 0.85f, 0});
            heli.addComponent<BoxCollider>().size = {1.4f, 1.6f, 3.0f};
            auto& body = heli.addComponent<Rigidbody>();
            body.mass = 900.0f;
            body.drag = 1.5f;
            // Bank and nose-down tilt are read from this child, while the body itself stays level.
            looks = &s.createObject("Looks", &heli);
            c = &heli.addComponent<HeliController1>();
            c->copterBody = Ref<Object>(looks);
            c->MaxEngineForce = 20000.0f;
            c->rayDistanceDown = 1.3f;
            c->MaxHeight = 60.0f;
        });
    }
    // Each frame is one fixed step of 0.02 s, so frame counts and physics steps agree.
    void steps(int n) { frames(n, Time::kFixedStep); }
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep)); }
    Input& input() { return engine.input(); }
    Rigidbody& body() { return *c->object().getComponent<Rigidbody>(); }
    float height() { return c->transform().position().y; }
    // Up off the ground on the climb, then let go.
    void climbTo(float y) {
        c->SetVerticalInputValue(1);
        // The limit of 2000 steps, 40 s, ends the loop if the helicopter cannot climb. It is still
        // rising when this returns, so tests that need it steady run some seconds first.
        for (int i = 0; i < 2000 && height() < y; ++i) steps(1);
        c->SetVerticalInputValue(0);
    }

    HeliController1* c = nullptr;
    Object* looks = nullptr;
};

TEST_F(HeliTest, StartsIdleOnTheGroundWithItsProbeBlindToItself) {
    steps(5);
    EXPECT_FLOAT_EQ(c->minAngle, 360.0f - c->MaxAngle);
    EXPECT_TRUE(c->touchDown) << "the floor is under the skids";
    EXPECT_EQ(c->hit.object.get(), scene().find("Ground"));
    EXPECT_FALSE(c->takeOff);
    EXPECT_LT(c->CurEngineForce, 1300.0f);
    EXPECT_GT(c->CurEngineForce, 1299.0f);
    climbTo(10.0f);
    steps(1);
    EXPECT_FALSE(c->touchDown) << "its own box must not read as ground in the air";
}

TEST_F(HeliTest, LetGoItHoldsAtNinetyPercentAndSinksSlowly) {
    climbTo(12.0f);
    seconds(6.0f);  // the climb's momentum runs out
    EXPECT_FLOAT_EQ(c->CurEngineForce, 0.9f * c->MaxEngineForce);
    const float before = height();
    // The net pull is 0.05 m/s per second, which a drag of 1.5 holds to about 0.05 / 1.5 = 0.03
    // m/s, so it sinks roughly 0.07 m in two seconds.
    seconds(2.0f);
    const float sank = before - height();
    EXPECT_GT(sank, 0.0f);
    EXPECT_LT(sank, 0.5f) << "lift of mass x 9.75 against 9.8: a slow sink, not a fall";
    EXPECT_GT(body().velocity.y, -0.1f);
}

TEST_F(HeliTest, DescendsOnDownAndWindsDownWithControlsOff) {
    climbTo(15.0f);
    seconds(3.0f);
    c->SetVerticalInputValue(-1);
    const float before = height();
    seconds(1.0f);
    EXPECT_LT(height(), before - 1.0f);
    c->SetVerticalInputValue(0);
    c->EnableControls = false;
    seconds(5.0f);
    EXPECT_FALSE(c->takeOff);
    EXPECT_LT(c->CurEngineForce, c->forceToTakeOff);
}

TEST_F(HeliTest, ClimbingWhileFallingPushesHarderByTheHeightLost) {
    climbTo(20.0f);
    seconds(4.0f);
    // The same climb from rest and from a fall of 5 m/s: the fall adds
    // 5000 x the drop of the step to the push.
    auto climbStep = [&](float falling) {
        body().setVelocity({0.0f, -falling, 0.0f});
        // This step lets the body fall before the climb is pressed. The speed is read after it, so
        // the result is the gain of the climbing step alone.
        steps(1);
        c->SetVerticalInputValue(1);
        const float v0 = body().velocity.y;
        steps(1);
        c->SetVerticalInputValue(0);
        return body().velocity.y - v0;
    };
    const float still = climbStep(0.0f);
    seconds(2.0f);
    const float falling = climbStep(5.0f);
    EXPECT_GT(falling, still + 0.1f);
}

TEST_F(HeliTest, TheEngineStaysInsideItsRangeWhateverItIsFed) {
    struct Case {
        const char* what;
        float vertical;
        float axis;
        float maxForce;
    };
    for (const Case& k : {Case{"NaN climb", kNaN, 0.0f, 20000.0f}, Case{"huge climb", 1e9f, 0.0f, 20000.0f},
                          Case{"NaN stick", 1.0f, kNaN, 20000.0f}, Case{"infinite stick", 1.0f, kInf, 20000.0f},
                          Case{"stick past one", 1.0f, 40.0f, 20000.0f}, Case{"no engine", 1.0f, 0.5f, 0.0f}}) {
        SCOPED_TRACE(k.what);
        c->MaxEngineForce = k.maxForce;
        // Written straight to the field, which goes round the clamp in SetVerticalInputValue.
        c->verticalInput = k.vertical;
        input().setVirtualAxis("Vertical", k.axis);
        input().setVirtualAxis("Horizontal", k.axis);
        // Checked at every step, so a value that leaves its range for a moment is caught too. A
        // NaN engine force also fails, as no ordered comparison with NaN is true. The helicopter
        // is not reset, so each case starts from the state the last one left.
        for (int i = 0; i < 100; ++i) {
            steps(1);
            ASSERT_GE(c->CurEngineForce, 0.0f);
            ASSERT_LE(c->CurEngineForce, std::max(k.maxForce, 0.0f));
            ASSERT_TRUE(std::isfinite(height()));
            ASSERT_TRUE(std::isfinite(body().velocity.x) && std::isfinite(body().angularVelocity.y));
        }
        EXPECT_GE(c->input[2], -1.0f);
        EXPECT_LE(c->input[2], 1.0f);
    }
    // This reads the MaxEngineForce of 0 left by the last case, so the case without an engine must
    // stay last.
    EXPECT_FLOAT_EQ(c->GetEngineForceValue(), 0.0f) << "no full power: the ratio reads 0";
}

TEST_F(HeliTest, WithNoFullPowerTheRatiosReadZeroWithOneLine) {
    c->MaxEngineForce = 0.0f;
    Log::clearRecent();
    EXPECT_FLOAT_EQ(c->GetEngineForceValue(), 0.0f);
    // 500 over a full power of 0 would divide to infinity and could reach the turn rate through
    // RotateAround. The calls in this test may log one line between them, not one each.
    c->CurEngineForce = 500.0f;
    c->RotateAround(3.0f);
    EXPECT_FLOAT_EQ(c->GetEngineForceValue(), 0.0f);
    EXPECT_TRUE(std::isfinite(body().angularVelocity.y));
    EXPECT_EQ(Log::recent().size(), 1u);
    EXPECT_TRUE(Log::contains("MaxEngineForce"));
}

TEST_F(HeliTest, PointerDeltasOfTwoOrMoreLeaveTheInputAsItWas) {
    c->MouseControl = true;
    struct Case {
        float x;
        float right, left;
    };
    // Each row follows the one before: a jump keeps what the last real delta set.
    // A NaN from a device reads as no motion at all.
    for (const Case& k : {Case{0.5f, 0.5f, 0.0f}, Case{2.0f, 0.5f, 0.0f}, Case{-1.5f, 0.5f, 1.5f}, Case{-2.5f, 0.5f, 1.5f},
                          Case{-9.0f, 0.5f, 1.5f}, Case{kNaN, 0.0f, 0.0f}, Case{1.9f, 1.9f, 0.0f}, Case{7.0f, 1.9f, 0.0f},
                          Case{0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(k.x);
        input().setVirtualAxis("Mouse X", k.x);
        frames(1);
        // input[0] holds a move to the right and input[1] the size of one to the left. A move one
        // way leaves the other side alone: -1.5 sets left to 1.5 while right stays at 0.5. A delta
        // of 0 or NaN clears both, and 2.0 exactly is already ignored.
        EXPECT_FLOAT_EQ(c->input[0], k.right);
        EXPECT_FLOAT_EQ(c->input[1], k.left);
    }
}

TEST_F(HeliTest, UpAndDownFollowTheButtonsPressesAndReleases) {
    input().setVirtualButton("Jump", true);
    frames(1);
    EXPECT_FLOAT_EQ(c->verticalInput, 1.0f);
    c->SetVerticalInputValue(0);  // the HUD's button let go while the key is still down
    frames(3);
    EXPECT_FLOAT_EQ(c->verticalInput, 0.0f) << "only a press or a release changes it";
    // One button's release and the other's press fall in the same frame; the press must win,
    // giving -1 and not 0.
    input().setVirtualButton("Jump", false);
    input().setVirtualButton("Fire3", true);
    frames(1);
    EXPECT_FLOAT_EQ(c->verticalInput, -1.0f);
    input().setVirtualButton("Fire3", false);
    frames(1);
    EXPECT_FLOAT_EQ(c->verticalInput, 0.0f);
    c->SetVerticalInputValue(9);
    EXPECT_FLOAT_EQ(c->verticalInput, 1.0f);
}

TEST_F(HeliTest, TurnsAndBanksOnTheStickThenLevelsTheBody) {
    climbTo(15.0f);
    input().setVirtualAxis("Horizontal", 1.0f);
    seconds(2.0f);
    EXPECT_GT(body().angularVelocity.y, 0.5f * c->RotationSpeed);
    // ClampAngle turns a reading such as 340 into -20, so a bank to the right compares as a
    // negative number.
    const float bank = HeliController1::ClampAngle(looks->transform().eulerAngles().z);
    EXPECT_LT(bank, -0.5f * c->MaxAngle) << "right side down turning right";
    EXPECT_GE(bank, -c->MaxAngle - 2.0f);
    input().setVirtualAxis("Horizontal", 0.0f);
    seconds(4.0f);
    EXPECT_NEAR(HeliController1::ClampAngle(looks->transform().localEulerAngles().z), 0.0f, 2.0f);
    EXPECT_NEAR(body().angularVelocity.y, 0.0f, 0.05f);
    EXPECT_GT(c->transform().up().y, 0.99f) << "the real body stays level";
}

TEST_F(HeliTest, FliesAlongItsNoseAndKeepsUnderTheSpeedLimit) {
    climbTo(15.0f);
    input().setVirtualAxis("Vertical", 1.0f);
    seconds(1.0f);
    EXPECT_GT(HeliController1::ClampAngle(looks->transform().localEulerAngles().x), 5.0f) << "nose down";
    seconds(6.0f);
    EXPECT_GT(body().velocity.z, 5.0f);
    EXPECT_LE(glm::length(body().velocity), c->MaxSpeed + 0.01f);
}

TEST_F(HeliTest, AboveTheCeilingItIsEasedDownNotTeleported) {
    // It has to be flying first; then the ceiling is lowered to 10 and the body put 20 m above it.
    climbTo(5.0f);
    c->MaxHeight = 10.0f;
    c->transform().setPosition({0.0f, 30.0f, 0.0f});
    body().setVelocity(glm::vec3(0.0f));
    // A hundredth of the 20 m gap is 0.2 m, so one step leads to about 29.8. After some 300 steps
    // 0.99^300, about 5 percent, of the gap is left, or 1 m, which fits the bounds of 9 and 14
    // below.
    steps(1);
    const float y = height();
    EXPECT_LT(y, 30.0f);
    EXPECT_GT(y, 29.0f) << "one step moves it a hundredth of the way";
    seconds(6.0f);
    EXPECT_LT(height(), 14.0f);
    EXPECT_GT(height(), 9.0f);
}

TEST(HeliAngles, ClampAngleReadsAnglesPast270AsNegative) {
    for (auto [in, out] : {std::pair{0.0f, 0.0f}, {30.0f, 30.0f}, {270.0f, 270.0f}, {300.0f, -60.0f}, {-20.0f, 20.0f},
                           {-350.0f, -10.0f}}) {
        // The pairs follow from dropping the sign first and then taking 360 off anything past 270:
        // -20 gives 20, and -350 becomes 350 and then -10. 270 itself stays.
        EXPECT_FLOAT_EQ(HeliController1::ClampAngle(in), out) << in;
    }
}

// The blades spin by the engine value times their speed, about the axis of their kind.
TEST_F(HeliTest, PropellersSpinAboutTheAxisOfTheirKind) {
    struct Case {
        int type;
        glm::vec3 axis;
    };
    // Type 7 is neither 0 nor 1 and turns about z.
    for (const Case& k : {Case{0, {0, 1, 0}}, Case{1, {1, 0, 0}}, Case{7, {0, 0, 1}}}) {
        SCOPED_TRACE(k.type);
        Object& blades = scene().createObject("Blades" + std::to_string(k.type), looks);
        auto& p = blades.addComponent<HeliPropeller>();
        p.RotorType = k.type;
        p.HeliBlades = Ref<Object>(&blades);
        p.hitForce = 3.0f;
        // The test never sets heli: the propeller has found it from its place under the
        // helicopter.
        EXPECT_EQ(p.heli.get(), &c->object());
        steps(10);  // 0.2 s at 0.5 x 600 degrees a second: 60 degrees
        const glm::quat q = blades.transform().localRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(q)), 60.0f, 0.5f);
        // The axis may come back with either sign, so only the line it lies on is compared.
        EXPECT_GT(std::fabs(glm::dot(glm::axis(q), k.axis)), 0.999f);
        // 3 less 6 x 0.2 s is 1.8. The 0.5 s that follow would take it to -1.2, and it must stop
        // at 0 instead.
        EXPECT_NEAR(p.hitForce, 1.8f, 1e-3f) << "the knock of a hit dies away at 6 a second";
        steps(25);
        EXPECT_FLOAT_EQ(p.hitForce, 0.0f);
    }
}

TEST_F(HeliTest, TheRotorShowsSolidWhileAnythingTouchesItAndBlursOnceClear) {
    Object& guard = scene().createObject("Guard");
    guard.transform().setPosition({50.0f, 5.0f, 0.0f});
    auto& ring = guard.addComponent<SphereCollider>();
    ring.isTrigger = true;
    ring.radius = 2.0f;
    Object& solid = scene().createObject("Solid");
    Object& blur = scene().createObject("Blur");
    auto& rotor = guard.addComponent<MainRotor>();
    rotor.MainRotorObj = Ref<Object>(&solid);
    rotor.blurRotor = Ref<Object>(&blur);
    steps(2);
    EXPECT_FALSE(solid.activeSelf());
    EXPECT_TRUE(blur.activeSelf());
    auto visitor = [&](const char* name, float x) -> Object& {
        Object& o = scene().createObject(name);
        o.transform().setPosition({x, 5.0f, 0.0f});
        o.addComponent<SphereCollider>().radius = 0.5f;
        auto& b = o.addComponent<Rigidbody>();
        // Kinematic, so gravity does not pull a visitor out of the ring between checks.
        b.isKinematic = true;
        return o;
    };
    // Both spheres lie inside the 2 m ring, at its centre and 1 m off. When A leaves, B still
    // touches, so the rotor may blur again only after the second one has gone.
    Object& a = visitor("A", 50.0f);
    Object& b = visitor("B", 51.0f);
    steps(3);
    EXPECT_TRUE(solid.activeSelf());
    EXPECT_FALSE(blur.activeSelf());
    a.transform().setPosition({90.0f, 5.0f, 0.0f});
    steps(3);
    EXPECT_TRUE(solid.activeSelf()) << "one left, one still touches";
    b.transform().setPosition({-90.0f, 5.0f, 0.0f});
    steps(3);
    EXPECT_FALSE(solid.activeSelf());
    EXPECT_TRUE(blur.activeSelf());
}

}  // namespace
}  // namespace mdtest
