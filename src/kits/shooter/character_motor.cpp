/*
 * Drives a Rigidbody on foot: each physics step turns a two-axis move into a wanted ground
 * velocity, brings the body's horizontal velocity towards it at a limited rate, and writes it back
 * beside the vertical speed. Jump requests are latched between steps and consumed by the next one.
 * Ground and step tests are raycasts that skip the character's own colliders; the ground test must
 * come first, since acceleration, jumping and stepping up depend on it.
 */
#include "kits/shooter/character_motor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"
#include "platform/render/components.h"
#include "platform/scene.h"

namespace kits {

using namespace platform;

namespace {

float yawOf(const glm::vec3& f, float fallback) {
    // The test is on the squared length, so a flat part shorter than 0.001 gives the fallback
    // instead of a meaningless angle. Otherwise 0 degrees is +Z and 90 is +X.
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    return glm::degrees(std::atan2(f.x, f.z));
}

// Takes the short way round: from 350 to 10 the raw difference is -340, which becomes +20, and a
// maxStep of 14.4 gives 364.4. The result is not wrapped back into 0..360.
float turnTowards(float from, float to, float maxStep) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return from + std::clamp(d, -maxStep, maxStep);
}

// A rising body is leaving the ground even while its feet are still near it.
constexpr float kRisingSpeed = 1.0f;

}  // namespace

// Stored until the next call; while useInput is on, each step overwrites both values from the
// input.
void CharacterMotor::setMove(glm::vec2 move, bool run) {
    m_move = move;
    m_run = run;
}

void CharacterMotor::onStart() {
    if (auto* body = object().getComponent<Rigidbody>()) body->constraints |= FreezeRotation;
}

void CharacterMotor::onFrame(const Frame&) {
    // Button edges belong to frames; the step after takes the jump.
    const Input& input = scene().engine().input();
    if (useInput && (input.getButtonDown(jumpButton) || input.getKeyDown(jumpKey))) m_jumpWanted = true;
}

bool CharacterMotor::checkGround(const CapsuleCollider& capsule) const {
    const Transform& t = transform();
    const glm::vec3 centre = t.transformPoint(capsule.center);
    const float half = 0.5f * capsule.height * t.lossyScale().y;
    const Object& self = object();
    // The ray starts inside the capsule, at its centre, so hits on the character itself have to be
    // skipped before one counts as ground.
    for (const RaycastHit& hit : PhysicsWorld::of(scene()).raycastAll(Ray{centre, {0.0f, -1.0f, 0.0f}},
                                                                      half + groundCheckDistance, kAllLayers,
                                                                      QueryTriggers::Ignore)) {
        const Object* o = hit.object.get();
        if (o && (o == &self || o->isChildOf(self))) continue;
        return true;
    }
    return false;
}

// With the default stepHeight of 0.35, a 0.2 m kerb stops the ray 0.05 m above the feet, passes
// under the one at 0.40 m, and is then found from above with a rise of 0.2, so 0.21 is returned.
float CharacterMotor::stepUp(const CapsuleCollider& capsule, const glm::vec3& ahead) const {
    const Transform& t = transform();
    const glm::vec3 centre = t.transformPoint(capsule.center);
    const glm::vec3 scale = t.lossyScale();
    const float half = 0.5f * capsule.height * scale.y;
    const float radius = capsule.radius * std::max(scale.x, scale.z);
    const float bottom = centre.y - half;
    const Object& self = object();
    auto mine = [&](const RaycastHit& hit) {
        const Object* o = hit.object.get();
        return !o || o == &self || o->isChildOf(self) || hit.collider->isTrigger;
    };
    PhysicsWorld& world = PhysicsWorld::of(scene());
    // Something solid just ahead at the feet, or nothing to climb.
    const float probe = radius + 0.1f;
    bool blocked = false;
    for (const RaycastHit& hit : world.raycastAll(Ray{{centre.x, bottom + 0.05f, centre.z}, ahead}, probe, kAllLayers,
                                                  QueryTriggers::Ignore)) {
        if (!mine(hit)) {
            blocked = true;
            break;
        }
    }
    if (!blocked) return 0.0f;
    // Clear above the step's top, or it is a wall.
    const float over = bottom + stepHeight + 0.05f;
    for (const RaycastHit& hit :
         world.raycastAll(Ray{{centre.x, over, centre.z}, ahead}, probe, kAllLayers, QueryTriggers::Ignore)) {
        if (!mine(hit)) return 0.0f;
    }
    // The top: flat enough to stand on, above the feet and within reach.
    const glm::vec3 above = glm::vec3(centre.x, over, centre.z) + ahead * probe;
    // Just long enough to come down to the level of the feet. Only the first hit outside the
    // character is judged: a slope steeper than about 45 degrees (normal.y below 0.7) or a rise
    // out of range means no lift.
    for (const RaycastHit& hit :
         world.raycastAll(Ray{above, {0.0f, -1.0f, 0.0f}}, stepHeight + 0.05f, kAllLayers, QueryTriggers::Ignore)) {
        if (mine(hit)) continue;
        const float rise = hit.point.y - bottom;
        if (hit.normal.y < 0.7f || rise < 0.02f || rise > stepHeight) return 0.0f;
        return rise + 0.01f;
    }
    return 0.0f;
}

// Looking the camera up walks the whole scene, so the answer is kept for a
// while; a camera that goes away is replaced at once.
const Object* CharacterMotor::shownCamera() {
    const Camera* kept = m_shownCamera.get();
    // The countdown runs only while the kept camera is usable, since the earlier tests
    // short-circuit. If the old camera stays enabled, a newly active one is picked up at most 25
    // calls later.
    if (!kept || !kept->isActiveAndEnabled() || --m_cameraLookUp <= 0) {
        kept = Camera::active(scene());
        m_shownCamera = Ref<Camera>(const_cast<Camera*>(kept));
        m_cameraLookUp = kCameraLookUpSteps;
    }
    return kept ? &kept->object() : nullptr;
}

void CharacterMotor::onPhysicsStep(const Frame& step) {
    Rigidbody* body = object().getComponent<Rigidbody>();
    if (!body) return;
    const auto* capsule = object().getComponent<CapsuleCollider>();
    glm::vec3 v = body->velocity;
    // Without a capsule the character is never grounded: it cannot jump or climb, and it
    // accelerates at the airControl share.
    isGrounded = capsule && v.y <= kRisingSpeed && checkGround(*capsule);

    if (useInput) {
        const Input& input = scene().engine().input();
        m_move = {input.getAxis(horizontalAxis), input.getAxis(verticalAxis)};
        m_run = input.getButton(runButton) || input.getKey(runKey);
    }
    glm::vec2 move = m_move;
    // Only longer moves are shortened: a diagonal (1, 1) has length 1.41 and would outpace
    // straight ahead, while a half-pushed stick keeps its half speed.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    // A zero move rather than an early return lets a dead character brake to a halt.
    if (!isAlive) move = glm::vec2(0.0f);

    const Object* view = viewpoint.get();
    // Without its own camera the character walks by whichever camera shows
    // the scene, so forward on the stick is never some fixed world axis.
    if (!view) view = shownCamera();
    const float viewYaw = glm::radians(view ? yawOf(view->transform().forward(), 0.0f) : 0.0f);
    const glm::vec3 ahead{std::sin(viewYaw), 0.0f, std::cos(viewYaw)};
    const glm::vec3 right{std::cos(viewYaw), 0.0f, -std::sin(viewYaw)};
    isRunning = m_run && isAlive && glm::length(move) > 0.1f;
    const glm::vec3 wish = (right * move.x + ahead * move.y) * (isRunning ? runSpeed : walkSpeed);

    glm::vec2 ground{v.x, v.z};
    const glm::vec2 wanted{wish.x, wish.z};
    const float reach = acceleration * (isGrounded ? 1.0f : airControl) * step.dt;
    const glm::vec2 change = wanted - ground;
    // At the default 25 m/s² and a 0.02 s step, reach is 0.5 m/s on the ground, so walking speed 3
    // takes six steps from rest; in the air it is 0.15. Taking wanted itself when close avoids
    // overshoot and keeps normalize away from a zero vector.
    ground = glm::length(change) <= reach ? wanted : ground + glm::normalize(change) * reach;
    if (m_jumpWanted && isGrounded && isAlive) {
        v.y = jumpSpeed;
        isGrounded = false;
    }
    // Cleared even when the jump was refused, so a press in mid-air is not saved for the landing.
    m_jumpWanted = false;
    // Walking into a kerb lifts the character onto it.
    if (isGrounded && capsule && stepHeight > 0.0f && glm::length(wanted) > 0.1f) {
        const glm::vec3 ahead = glm::normalize(glm::vec3(wanted.x, 0.0f, wanted.y));
        if (const float rise = stepUp(*capsule, ahead); rise > 0.0f) {
            transform().setPosition(transform().position() + glm::vec3(0.0f, rise, 0.0f));
            // Drops any downward speed, which would work against the lift.
            v.y = std::max(v.y, 0.0f);
        }
    }
    body->setVelocity({ground.x, v.y, ground.y});
    groundSpeed = glm::length(ground);

    // Face the way the character walks, or where it aims while it holds a gun.
    Transform& t = transform();
    const float yaw = yawOf(t.forward(), 0.0f);
    float faceYaw = yaw;
    if (isEquipped && view) faceYaw = glm::degrees(viewYaw);
    else if (glm::length(wanted) > 0.1f) faceYaw = yawOf(wish, yaw);
    // Built from yaw alone, so a change of heading also levels any pitch or roll.
    if (faceYaw != yaw) t.setRotation(quatFromEuler({0.0f, turnTowards(yaw, faceYaw, turnSpeed * step.dt), 0.0f}));
}

MECHDRIVE_CLASS(CharacterMotor) {
    cls.field("useInput", &CharacterMotor::useInput)
        .field("horizontalAxis", &CharacterMotor::horizontalAxis)
        .field("verticalAxis", &CharacterMotor::verticalAxis)
        .field("runButton", &CharacterMotor::runButton)
        .field("jumpButton", &CharacterMotor::jumpButton)
        .field("runKey", &CharacterMotor::runKey)
        .field("jumpKey", &CharacterMotor::jumpKey)
        .field("viewpoint", &CharacterMotor::viewpoint)
        .field("walkSpeed", &CharacterMotor::walkSpeed)
        .field("runSpeed", &CharacterMotor::runSpeed)
        .field("jumpSpeed", &CharacterMotor::jumpSpeed)
        .field("acceleration", &CharacterMotor::acceleration)
        .field("airControl", &CharacterMotor::airControl)
        .field("turnSpeed", &CharacterMotor::turnSpeed)
        .field("groundCheckDistance", &CharacterMotor::groundCheckDistance)
        .field("stepHeight", &CharacterMotor::stepHeight)
        .field("isAlive", &CharacterMotor::isAlive)
        .field("isEquipped", &CharacterMotor::isEquipped)
        .field("isGrounded", &CharacterMotor::isGrounded)
        .field("isRunning", &CharacterMotor::isRunning)
        .field("groundSpeed", &CharacterMotor::groundSpeed)
        .op("SetMove", &CharacterMotor::setMove)
        .op("Jump", &CharacterMotor::jump)
        .op("SetAlive", &CharacterMotor::setAlive)
        .op("SetEquipped", &CharacterMotor::setEquipped);
}

}  // namespace kits
