/*
 * Flies a helicopter by forces and angular velocity on its Rigidbody. Frames collect input into
 * input and verticalInput; physics steps then probe for ground, run the engine, steer, apply the
 * ceiling and store lastPos, in that order. CurEngineForce links these stages: it has to pass a
 * share of its maximum before there is lift or steering. Banking and pitching are shown on
 * copterBody, while the Rigidbody itself yaws and is pushed back towards level.
 */
#include "vehicles/heli_controller1.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "vehicles/flight_math.h"

using namespace platform;

namespace {

// Lift that holds a little under the weight, so a helicopter left alone
// sinks slowly rather than hanging in the air.
constexpr float kHoldLift = 9.75f;
// This and the spool rates below are shares of MaxEngineForce, the rates per second, so they scale
// with the engine.
constexpr float kHoldEngine = 0.9f;
constexpr float kClimbSpool = 0.8f;
constexpr float kClimbLift = 0.8f;
// Force per metre lost since the last step, not per unit of speed. Sinking 0.04 in a step adds 200
// to the lift.
constexpr float kFallCatch = 5000.0f;
constexpr float kDescendSpool = 0.05f;
constexpr float kDescendPush = 0.2f;
constexpr float kTakeOff = 0.3f;
// In units of engine force per second rather than a share of the maximum, so it is tiny beside the
// other rates.
constexpr float kIdleDrain = 0.6f;
constexpr float kStickTurn = 0.5f;
constexpr float kStickPitch = 0.3f;
// Taken off MaxAngle for the shown pitch: a limit of 30 lets the nose tip by about 20 degrees.
constexpr float kPitchMargin = 10.0f;
constexpr float kLevelRate = 0.1f;
constexpr float kStopRate = 0.2f;
constexpr float kCeilingPull = 0.01f;
constexpr float kPointerLimit = 2.0f;

// The angular velocity with its component about `axis` (a unit vector)
// moved toward `target` by `k`, the others kept.
glm::vec3 blendAbout(const glm::vec3& w, const glm::vec3& axis, float target, float k) {
    // With 0.2 about the axis now, a target of 1.3 and k of 0.02, it adds 0.022 along the axis. An
    // axis that isn't of unit length would scale both the reading and the change.
    const float now = glm::dot(w, axis);
    return w + axis * ((target - now) * k);
}

}  // namespace

void HeliController1::onAwake() {
    // The same tilt limit seen from the other side of a 0 to 360 angle: 30 gives 330. It is worked
    // out once, so a MaxAngle set later leaves it behind.
    minAngle = 360.0f - MaxAngle;
    // A running start that is still below take-off: with a maximum of 20000 the threshold is 6000.
    CurEngineForce = 1300.0f;
    curAcceleration = Acceleration;
    if (input.size() != 4) input.assign(4, 0.0f);
}

void HeliController1::onEnable() {
    rigidbody = Ref<Rigidbody>(object().getComponent<Rigidbody>());
    // Starting from the present position keeps the first step from taking a move made while
    // disabled for a fall.
    lastPos = transform().position();
}

// engine() compares verticalInput with exactly -1, 0 and 1, and clamping a whole number guarantees
// one of these.
void HeliController1::SetVerticalInputValue(int no) { verticalInput = static_cast<float>(std::clamp(no, -1, 1)); }

// The engine force as 0 to 1. A maximum that is zero, negative or not finite can't be divided by,
// so it reads 0, and the flag keeps the warning to one line per component however often this is
// called.
float HeliController1::engineRatio() {
    if (!(MaxEngineForce > 0.0f) || !std::isfinite(MaxEngineForce)) {
        if (!m_warnedNoEngine) {
            Log::warning("HeliController1 on \"" + object().name() + "\": MaxEngineForce is " +
                         std::to_string(MaxEngineForce) + "; the engine reads 0");
            m_warnedNoEngine = true;
        }
        return 0.0f;
    }
    return std::clamp(CurEngineForce / MaxEngineForce, 0.0f, 1.0f);
}

float HeliController1::GetEngineForceValue() { return engineRatio(); }

// Drains value times the maximum per second, but just while the engine is above three quarters.
// With 20000 and a value of 1, a 0.02 second call takes off 400.
void HeliController1::EngineSlowDown(float value) {
    const float dt = flight::safeStep(scene().time().deltaTime());
    if (!std::isfinite(value) || !(MaxEngineForce > 0.0f)) return;
    // The test comes before the subtraction, so the last call may end a little under three
    // quarters; later calls then do nothing.
    if (CurEngineForce > 0.75f * MaxEngineForce)
        CurEngineForce = std::clamp(CurEngineForce - dt * MaxEngineForce * value, 0.0f, MaxEngineForce);
}

// Eases the spin about the helicopter's own up axis towards -force, scaled by how hard the engine
// runs. A stopped engine turns nothing.
void HeliController1::RotateAround(float force) {
    Rigidbody* body = rigidbody.get();
    if (!body || !std::isfinite(force) || !(CurEngineForce > 0.0f)) return;
    // The frame time itself is the blend share, so a 0.02 second frame closes 2 percent of the
    // gap.
    const float k = flight::unit(scene().time().deltaTime());
    const glm::vec3 up = transform().up();
    body->setAngularVelocity(blendAbout(body->angularVelocity, up, -engineRatio() * force, k));
}

float HeliController1::ClampAngle(float angle) { return flight::clampAngle(angle); }

// Fills input and updates verticalInput. Slots 0 and 1 do not yaw the craft, which steer() reads
// from the Horizontal axis; they decide whether roll levels itself, and all four count towards
// anyInput.
void HeliController1::readInput() {
    const Input& in = scene().engine().input();
    if (MouseControl) {
        // Deltas of 2 or more are a jump of the pointer, not a steer: they leave the input as it was.
        auto pointer = [](float m, float& positive, float& negative) {
            if (m > 0.0f && m < kPointerLimit) positive = m;
            else if (m < 0.0f && m > -kPointerLimit) negative = std::fabs(m);
            else if (m == 0.0f) positive = negative = 0.0f;
        };
        pointer(in.getAxis("Mouse X"), input[0], input[1]);
        pointer(in.getAxis("Mouse Y"), input[2], input[3]);
    } else {
        input[0] = in.getKey("Keypad6") || in.getKey("L") ? 1.0f : 0.0f;
        input[1] = in.getKey("Keypad4") || in.getKey("J") ? 1.0f : 0.0f;
        // With keys and sticks this one slot carries both directions by its sign.
        input[2] = flight::axis(in.getAxis("Vertical"));
    }
    anyInput = std::any_of(input.begin(), input.end(), [](float v) { return v > 0.0f; });
    // Climb and descend on a press, hold on its release; a release of one
    // key while the other is held goes back to that one.
    const bool up = in.getButton(upButton), down = in.getButton(downButton);
    // Up wins when both are pressed in the same frame. A frame without a press or release writes
    // nothing, so a value set through SetVerticalInputValue from elsewhere lasts until the next
    // one.
    if (in.getButtonDown(upButton)) SetVerticalInputValue(1);
    else if (in.getButtonDown(downButton)) SetVerticalInputValue(-1);
    else if (in.getButtonUp(upButton) || in.getButtonUp(downButton)) SetVerticalInputValue(up ? 1 : down ? -1 : 0);
}

void HeliController1::onFrame(const Frame&) {
    // input is a registered field that may arrive with another size, and the code below indexes
    // four slots.
    if (input.size() != 4) input.assign(4, 0.0f);
    if (EnableControls) readInput();
}

// Spools CurEngineForce up or down by the climb input and applies the matching vertical force.
// takeOff is decided from the force held at the start of the step, so a change made here takes
// effect on the next one.
void HeliController1::engine(float dt, Rigidbody& body) {
    const float top = std::isfinite(MaxEngineForce) ? std::max(MaxEngineForce, 0.0f) : 0.0f;
    if (!std::isfinite(CurEngineForce)) CurEngineForce = 0.0f;
    // A maximum of 20000 gives a threshold of 6000.
    forceToTakeOff = kTakeOff * top;
    takeOff = CurEngineForce > forceToTakeOff;
    const glm::vec3 pos = transform().position();
    const float weight = body.mass * kHoldLift;
    CurEngineForce -= kIdleDrain * dt;
    if (EnableControls) {
        if (verticalInput == 0.0f) {
            // Letting go holds: the engine settles at 90 % and the lift is a
            // little under the weight, so the helicopter sinks slowly.
            if (takeOff) {
                // The settling works from both sides: an engine above 90 percent comes down and
                // one below comes up, by at most 360 in a 0.02 second step with a maximum of
                // 20000.
                CurEngineForce = flight::moveToward(CurEngineForce, kHoldEngine * top, kHoldEngine * top * dt);
                body.addForce({0.0f, weight, 0.0f});
            }
        } else if (verticalInput == 1.0f) {
            // With the same maximum this is 16000 a second, so from the initial 1300 the engine
            // passes 6000 in about 0.3 seconds. Until then it spools without lifting.
            CurEngineForce += kClimbSpool * top * dt;
            if (takeOff) {
                float push = kClimbLift * CurEngineForce;
                // Climbing while still sinking adds lift in proportion to the height lost since
                // lastPos, which turns a fall round sooner.
                if (pos.y < lastPos.y) push += kFallCatch * (lastPos.y - pos.y);
                body.addForce({0.0f, push, 0.0f});
            }
        } else if (verticalInput == -1.0f) {
            // The engine loses just 5 percent of its maximum a second here, so a descent from 90
            // percent stays above the take-off threshold for about 12 seconds. The descent itself
            // comes from the downward push.
            CurEngineForce -= kDescendSpool * top * dt;
            if (takeOff) body.addForce({0.0f, -kDescendPush * CurEngineForce, 0.0f});
        } else if (takeOff) {
            // Reached by a verticalInput between the three expected values, which can be set
            // through the registered field; it holds height like no input.
            body.addForce({0.0f, weight, 0.0f});
        }
    } else {
        // Without controls there is no lift, and the engine runs down by 30 percent of its maximum
        // a second: from 90 percent it drops below take-off after 2 seconds.
        CurEngineForce -= forceToTakeOff * dt;
    }
    // Keeps the bound that engineRatio and the take-off test work with, whichever branch ran.
    CurEngineForce = std::clamp(CurEngineForce, 0.0f, top);
}

// Runs once takeOff holds, after engine(). The three axes are taken at the start, so the angular
// changes below share one frame of reference, and each blends about its own axis and leaves the
// other spin alone.
void HeliController1::steer(float dt, Rigidbody& body) {
    Transform& t = transform();
    const float k = flight::unit(dt);
    const glm::vec3 up = t.up(), right = t.right(), forward = t.forward();
    // The shown body may be missing; the flight itself then goes on without the visible tilt.
    Object* looks = copterBody.get();
    const Input& in = scene().engine().input();
    const float h = EnableControls ? flight::axis(in.getAxis("Horizontal")) : 0.0f;

    // a. Yaw, and the body banks into the turn.
    if (EnableControls && !touchDown) {
        if (h > kStickTurn || h < -kStickTurn) {
            const float sign = h > 0.0f ? 1.0f : -1.0f;
            // RotationSpeed is the yaw rate approached, not one set at once: k is the step length,
            // so 0.02 seconds closes 2 percent of the gap.
            body.setAngularVelocity(blendAbout(body.angularVelocity, up, sign * RotationSpeed, k));
            if (looks) {
                const float bank = ClampAngle(looks->transform().eulerAngles().z);
                // A right turn rolls towards negative z and a left turn towards positive. The
                // limit is tested on the side being turned to, so a body at its limit can still
                // roll back the other way.
                if (sign > 0.0f ? bank > -MaxAngle : bank < MaxAngle)
                    looks->transform().rotate({0.0f, 0.0f, 1.0f}, -sign * bodyTiltSpeed * dt);
            }
        } else {
            // Yaw dies out faster than it builds: with a StabilizationForce of 3, a 0.02 second
            // step removes 6 percent of it.
            body.setAngularVelocity(blendAbout(body.angularVelocity, up, 0.0f, flight::unit(dt * StabilizationForce)));
            if (looks) {
                glm::vec3 e = looks->transform().localEulerAngles();
                e.z = flight::lerpAngle(e.z, 0.0f, dt * bodyTiltBackSpeed);
                // Rolling and pitching the child in turn can leave some yaw in its angles, which
                // would show the nose off the true heading.
                e.y = 0.0f;
                looks->transform().setLocalEulerAngles(e);
            }
        }
    }
    // b. Thrust along the nose, and the body pitches into it.
    if (!touchDown) {
        // dt is part of the acceleration: a moveSpeed of 1500 at full input and a 0.02 second step
        // gives 30. Changing the step length therefore changes the thrust.
        body.addForce(forward * (moveSpeed * input[2] * dt), ForceMode::Acceleration);
        if (looks) {
            const float pitch = ClampAngle(looks->transform().localEulerAngles().x);
            if (input[2] > kStickPitch) {
                // The limit is tested before rotating, so the pitch can pass it by up to one
                // step's turn.
                if (pitch < MaxAngle - kPitchMargin) looks->transform().rotate({1.0f, 0.0f, 0.0f}, bodyTiltSpeed * dt);
            } else if (input[2] < -kStickPitch) {
                if (pitch > -(MaxAngle - kPitchMargin))
                    looks->transform().rotate({1.0f, 0.0f, 0.0f}, -bodyTiltSpeed * dt);
            } else {
                glm::vec3 e = looks->transform().localEulerAngles();
                e.x = flight::lerpAngle(e.x, 0.0f, dt * bodyTiltBackSpeed);
                looks->transform().setLocalEulerAngles(e);
            }
        }
    }
    // c. Speed limit.
    const float speed = glm::length(body.velocity);
    // Scaling the whole vector keeps its direction: at 35 with a limit of 28 it is multiplied by
    // 0.8. Vertical speed counts towards the limit too.
    if (speed > MaxSpeed && speed > 0.0f) body.setVelocity(body.velocity * (MaxSpeed / speed));
    // d. The real body levels itself once it leans past the tilt limit.
    const glm::vec3 angles = t.localEulerAngles();
    auto level = [&](float a, const glm::vec3& axis) {
        const float s = TiltSpeed * a * StabilizationForce * 0.01f;
        // Angles run from 0 to 360, so a lean of 40 is past a limit of 30 on one side and 320 is
        // past it on the other. For 40, a TiltSpeed of 2 and a StabilizationForce of 3 give a
        // target of -2.4 about the axis.
        if (a > MaxAngle && a < 180.0f) body.setAngularVelocity(blendAbout(body.angularVelocity, axis, -s, k));
        else if (a > 180.0f && a < minAngle) body.setAngularVelocity(blendAbout(body.angularVelocity, axis, s, k));
    };
    level(angles.x, right);
    level(angles.z, forward);
    // e. With no input on an axis it levels all the way.
    auto idle = [&](float a, const glm::vec3& axis) {
        // The target shrinks with the lean, so levelling slows as it nears upright: 350 aims for 1
        // about the axis and 10 for -1. Exactly 0 and 180 are left alone.
        if (a > 180.0f && a < 360.0f) body.setAngularVelocity(blendAbout(body.angularVelocity, axis, (360.0f - a) * kLevelRate, k));
        else if (a > 0.0f && a < 180.0f) body.setAngularVelocity(blendAbout(body.angularVelocity, axis, -a * kLevelRate, k));
    };
    // angles was read before level() ran. That still holds here, because the changes so far went
    // to the angular velocity and not to the rotation.
    if (input[0] == 0.0f && input[1] == 0.0f) idle(angles.z, forward);
    if (input[2] == 0.0f && input[3] == 0.0f) idle(angles.x, right);
    // f. Let go, it glides to a stop.
    if (!anyInput) body.setVelocity(body.velocity * (1.0f - flight::unit(kStopRate * dt)));
}

// Order matters: the probe sets touchDown for steer(), engine() sets takeOff for the call to it,
// and lastPos is stored last so the next engine() sees the movement of one step.
void HeliController1::onPhysicsStep(const Frame& step) {
    // Looked up afresh each step, so a body added or removed after enabling is noticed.
    Rigidbody* body = object().getComponent<Rigidbody>();
    if (!body || body->isKinematic) return;
    rigidbody = Ref<Rigidbody>(body);
    const float dt = flight::safeStep(step.dt);
    if (input.size() != 4) input.assign(4, 0.0f);
    // Sticks give -1..1, pointer deltas up to 2.
    for (float& v : input) v = std::isfinite(v) ? std::clamp(v, -kPointerLimit, kPointerLimit) : 0.0f;
    // The exact comparisons in engine() would otherwise send a NaN to the fallback branch.
    if (!std::isfinite(verticalInput)) verticalInput = 0.0f;
    Transform& t = transform();

    // 1. The ground probe, blind to the helicopter's own colliders.
    const std::optional<RaycastHit> ground =
        flight::probe(scene(), object(), t.position(), {0.0f, -1.0f, 0.0f}, rayDistanceDown);
    touchDown = ground.has_value();
    // Without ground the stored hit goes back to an empty one, so no earlier landing lingers in
    // it.
    hit = ground.value_or(RaycastHit{});
    if (touchDown) {
        if (Object* looks = copterBody.get()) {
            const glm::vec3 e = looks->transform().localEulerAngles();
            // On the ground the shown body loses its bank and pitch at once and keeps its yaw.
            looks->transform().setLocalEulerAngles({0.0f, e.y, 0.0f});
        }
    }
    // 2-3. The engine, and what it lifts.
    engine(dt, *body);
    // 4. The pivot the camera rig hangs on.
    if (Object* pivot = heliPivot.get()) pivot->transform().setPosition(t.position());
    // 5. Steering once airborne.
    if (takeOff) steer(dt, *body);
    // 6. A soft ceiling: pulled down a little each step, never teleported.
    glm::vec3 pos = t.position();
    if (pos.y > MaxHeight) {
        // At 105 over a ceiling of 95 a step lowers it by 0.1, and by less as the gap closes.
        // lastPos is stored after this, so the climb branch doesn't take the pull for a fall.
        pos.y += (MaxHeight - pos.y) * kCeilingPull;
        t.setPosition(pos);
    }
    // A body that came out of a collision with a NaN must not carry it on.
    if (!flight::finite(body->velocity)) body->setVelocity(glm::vec3(0.0f));
    // NaN survives every later blend, so the spin has to be replaced rather than eased.
    if (!flight::finite(body->angularVelocity)) body->setAngularVelocity(glm::vec3(0.0f));
    // 7.
    lastPos = t.position();
}

// Working state such as input, verticalInput and CurEngineForce is registered beside the settings
// and can be written from outside, which is why the physics step checks it before use. ClampAngle
// is static, so a small wrapper takes the instance and ignores it.
MECHDRIVE_CLASS(HeliController1) {
    cls.field("heliPivot", &HeliController1::heliPivot)
        .field("EnableControls", &HeliController1::EnableControls)
        .field("MouseControl", &HeliController1::MouseControl)
        .field("MaxHeight", &HeliController1::MaxHeight)
        .field("MaxSpeed", &HeliController1::MaxSpeed)
        .field("moveSpeed", &HeliController1::moveSpeed)
        .field("MaxAngle", &HeliController1::MaxAngle)
        .field("minAngle", &HeliController1::minAngle)
        .field("MaxEngineForce", &HeliController1::MaxEngineForce)
        .field("CurEngineForce", &HeliController1::CurEngineForce)
        .field("Acceleration", &HeliController1::Acceleration)
        .field("curAcceleration", &HeliController1::curAcceleration)
        .field("RotationSpeed", &HeliController1::RotationSpeed)
        .field("TiltSpeed", &HeliController1::TiltSpeed)
        .field("bodyTiltSpeed", &HeliController1::bodyTiltSpeed)
        .field("bodyTiltBackSpeed", &HeliController1::bodyTiltBackSpeed)
        .field("rayDistanceUp", &HeliController1::rayDistanceUp)
        .field("rayDistanceDown", &HeliController1::rayDistanceDown)
        .field("StabilizationForce", &HeliController1::StabilizationForce)
        .field("copterBody", &HeliController1::copterBody)
        .field("input", &HeliController1::input)
        .field("anyInput", &HeliController1::anyInput)
        .field("lastPos", &HeliController1::lastPos)
        .field("rigidbody", &HeliController1::rigidbody)
        .field("hit", &HeliController1::hit)
        .field("touchDown", &HeliController1::touchDown)
        .field("verticalInput", &HeliController1::verticalInput)
        .field("forceToTakeOff", &HeliController1::forceToTakeOff)
        .field("takeOff", &HeliController1::takeOff)
        .field("upButton", &HeliController1::upButton)
        .field("downButton", &HeliController1::downButton)
        .op("SetVerticalInputValue", &HeliController1::SetVerticalInputValue)
        .op("GetEngineForceValue", &HeliController1::GetEngineForceValue)
        .op("EngineSlowDown", &HeliController1::EngineSlowDown)
        .op("RotateAround", &HeliController1::RotateAround)
        .op("ClampAngle", [](HeliController1&, float angle) { return HeliController1::ClampAngle(angle); });
}
