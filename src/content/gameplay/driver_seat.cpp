#include "content/gameplay/driver_seat.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

#include "content/stage.h"
#include "platform/animation/animation.h"
#include "platform/render/components.h"
#include "vehicles/ik_driver.h"

using namespace platform;
using content::part;
using content::pivot;

namespace {

constexpr glm::vec4 kJointColour{0.15f, 0.15f, 0.17f, 1.0f};
constexpr glm::vec4 kLimbColour{0.45f, 0.46f, 0.5f, 1.0f};
constexpr glm::vec4 kVisorColour{0.3f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 kWheelColour{0.1f, 0.1f, 0.11f, 1.0f};
constexpr glm::vec4 kSpokeColour{0.95f, 0.72f, 0.18f, 1.0f};
constexpr glm::vec4 kGloveColour{0.85f, 0.85f, 0.88f, 1.0f};
constexpr glm::vec4 kSeatColour{0.22f, 0.2f, 0.2f, 1.0f};
// The seat's hip point in the frame, left of the middle as in a road car,
// and the wheel before it, tipped back towards the chest.
constexpr glm::vec3 kSeat{-0.38f, 0.3f, -0.3f};
constexpr glm::vec3 kWheelFromSeat{0.0f, 0.42f, 0.36f};
constexpr glm::vec3 kWheelTilt{-20.0f, 0.0f, 0.0f};
constexpr float kRim = 0.17f;
constexpr float kWheelLock = 90.0f;  // degrees of wheel at full steering
constexpr float kUpperArm = 0.3f, kForearm = 0.29f;
constexpr float kThigh = 0.4f, kShin = 0.4f;

glm::vec4 shade(const glm::vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

struct Limb {
    Object* upper;
    Object* lower;
    Object* end;
};

// A limb hanging straight down from its pivot: the upper bone's mesh, then
// the lower joint at the end of it, and the end joint at the end of that.
Limb limb(Scene& scene, Object& body, const std::string& side, const char* names[3], glm::vec3 at, float upperLength,
          float lowerLength) {
    Object& upper = pivot(scene, names[0] + side, body, at);
    Object& lower = pivot(scene, names[1] + side, upper, {0.0f, -upperLength, 0.0f});
    Object& end = pivot(scene, names[2] + side, lower, {0.0f, -lowerLength, 0.0f});
    return {&upper, &lower, &end};
}

void boneMesh(Scene& scene, const std::string& name, Object& joint, float length, float thickness,
              const glm::vec4& colour) {
    part(scene, name, joint, PrimitiveShape::Capsule, {0.0f, -0.5f * length, 0.0f},
         {thickness, 0.5f * length, thickness}, colour);
}

}  // namespace

IKDriver& buildSeatedDriver(Scene& scene, Object& frame, const glm::vec4& colour) {
    // The seat and the wheel belong to the car; the figure sits on them.
    part(scene, "Seat", frame, PrimitiveShape::Box, kSeat + glm::vec3(0.0f, -0.02f, -0.02f), {0.5f, 0.08f, 0.5f},
         kSeatColour);
    part(scene, "SeatBack", frame, PrimitiveShape::Box, kSeat + glm::vec3(0.0f, 0.3f, -0.22f), {0.5f, 0.6f, 0.08f},
         kSeatColour, {-12.0f, 0.0f, 0.0f});
    Object& wheel = pivot(scene, "SteeringWheel", frame, kSeat + kWheelFromSeat);
    wheel.transform().setLocalEulerAngles(kWheelTilt);
    // A ring of short pieces, open in the middle, and bright spokes from
    // the hub to a quarter to three and to six, so the turn reads at a glance.
    constexpr int kRimPieces = 16;
    for (int i = 0; i < kRimPieces; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRimPieces;
        part(scene, "Rim", wheel, PrimitiveShape::Box, {kRim * std::cos(a), kRim * std::sin(a), 0.0f},
             {0.035f, 2.0f * kRim * std::sin(glm::pi<float>() / kRimPieces) + 0.01f, 0.035f}, kWheelColour,
             {0.0f, 0.0f, glm::degrees(a)});
    }
    part(scene, "Spoke", wheel, PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {2.0f * kRim, 0.03f, 0.02f}, kSpokeColour);
    part(scene, "Spoke", wheel, PrimitiveShape::Box, {0.0f, -0.5f * kRim, 0.0f}, {0.03f, kRim, 0.02f}, kSpokeColour);
    part(scene, "Hub", wheel, PrimitiveShape::Cylinder, {0.0f, 0.0f, 0.0f}, {0.07f, 0.02f, 0.07f}, kWheelColour,
         {90.0f, 0.0f, 0.0f});
    part(scene, "Column", frame, PrimitiveShape::Cylinder, kSeat + kWheelFromSeat + glm::vec3(0.0f, -0.08f, 0.2f),
         {0.04f, 0.12f, 0.04f}, kWheelColour, {70.0f, 0.0f, 0.0f});
    Object& hands = pivot(scene, "HandsParent", frame, kSeat + kWheelFromSeat);
    hands.transform().setLocalEulerAngles(kWheelTilt);
    // At a quarter to three on the rim, a little towards the driver.
    Object& leftHand = pivot(scene, "LeftHandMarker", hands, {-kRim, 0.0f, -0.02f});
    Object& rightHand = pivot(scene, "RightHandMarker", hands, {kRim, 0.0f, -0.02f});
    Object& leftFoot = pivot(scene, "LeftFootMarker", frame, kSeat + glm::vec3(-0.12f, -0.12f, 0.74f));
    Object& rightFoot = pivot(scene, "RightFootMarker", frame, kSeat + glm::vec3(0.12f, -0.12f, 0.74f));
    for (Object* pedal : {&leftFoot, &rightFoot})
        part(scene, "Pedal", *pedal, PrimitiveShape::Box, {0.0f, -0.02f, 0.05f}, {0.08f, 0.02f, 0.12f}, kSpokeColour,
             {-30.0f, 0.0f, 0.0f});

    // The figure. A robot skin paints its first seven parts: body, head,
    // visor, then the armour of the shoulders and the hips, which stay put
    // while the metal limbs under them move.
    Object& driver = pivot(scene, "Driver", frame, kSeat);
    part(scene, "Body", driver, PrimitiveShape::Box, {0.0f, 0.28f, -0.05f}, {0.42f, 0.5f, 0.26f}, colour);
    part(scene, "Head", driver, PrimitiveShape::Box, {0.0f, 0.66f, -0.03f}, {0.24f, 0.22f, 0.22f}, shade(colour, 0.9f));
    part(scene, "Visor", driver, PrimitiveShape::Box, {0.0f, 0.67f, 0.08f}, {0.2f, 0.07f, 0.02f}, kVisorColour);
    const glm::vec3 shoulder{0.26f, 0.48f, -0.05f};
    const glm::vec3 hip{0.11f, 0.02f, 0.0f};
    const glm::vec4 armour = shade(colour, 0.8f);
    part(scene, "ShoulderPadL", driver, PrimitiveShape::Box, {-shoulder.x - 0.02f, shoulder.y + 0.03f, shoulder.z},
         {0.16f, 0.09f, 0.2f}, armour);
    part(scene, "ShoulderPadR", driver, PrimitiveShape::Box, {shoulder.x + 0.02f, shoulder.y + 0.03f, shoulder.z},
         {0.16f, 0.09f, 0.2f}, armour);
    part(scene, "HipPadL", driver, PrimitiveShape::Box, {-hip.x - 0.03f, hip.y + 0.04f, 0.02f}, {0.14f, 0.1f, 0.24f},
         shade(colour, 0.7f));
    part(scene, "HipPadR", driver, PrimitiveShape::Box, {hip.x + 0.03f, hip.y + 0.04f, 0.02f}, {0.14f, 0.1f, 0.24f},
         shade(colour, 0.7f));
    const char* armNames[] = {"Shoulder", "Elbow", "Wrist"};
    const char* legNames[] = {"Hip", "Knee", "Ankle"};
    const Limb leftArm = limb(scene, driver, "L", armNames, shoulder * glm::vec3(-1, 1, 1), kUpperArm, kForearm);
    const Limb rightArm = limb(scene, driver, "R", armNames, shoulder, kUpperArm, kForearm);
    const Limb leftLeg = limb(scene, driver, "L", legNames, hip * glm::vec3(-1, 1, 1), kThigh, kShin);
    const Limb rightLeg = limb(scene, driver, "R", legNames, hip, kThigh, kShin);
    for (const Limb* arm : {&leftArm, &rightArm}) {
        boneMesh(scene, "UpperArm", *arm->upper, kUpperArm, 0.1f, kLimbColour);
        boneMesh(scene, "Forearm", *arm->lower, kForearm, 0.09f, kLimbColour);
        part(scene, "Hand", *arm->end, PrimitiveShape::Box, {0.0f, -0.03f, 0.0f}, {0.08f, 0.08f, 0.05f}, kGloveColour);
    }
    for (const Limb* leg : {&leftLeg, &rightLeg}) {
        boneMesh(scene, "Thigh", *leg->upper, kThigh, 0.13f, kLimbColour);
        boneMesh(scene, "Shin", *leg->lower, kShin, 0.11f, kLimbColour);
        part(scene, "Foot", *leg->end, PrimitiveShape::Box, {0.0f, -0.03f, 0.05f}, {0.1f, 0.06f, 0.18f}, kJointColour);
    }

    auto& animator = driver.addComponent<Animator>();
    AnimatorController seated;
    seated.addLayer("Base").ikPass = true;
    seated.layers.back().addState("Seated", 1.0f, true);
    animator.setController(std::move(seated));
    // Elbows down and out, knees up.
    animator.setIKLimb(IKGoal::LeftHand, leftArm.upper, leftArm.lower, leftArm.end, {-0.6f, -1.0f, 0.0f});
    animator.setIKLimb(IKGoal::RightHand, rightArm.upper, rightArm.lower, rightArm.end, {0.6f, -1.0f, 0.0f});
    animator.setIKLimb(IKGoal::LeftFoot, leftLeg.upper, leftLeg.lower, leftLeg.end, {0.0f, 1.0f, 0.2f});
    animator.setIKLimb(IKGoal::RightFoot, rightLeg.upper, rightLeg.lower, rightLeg.end, {0.0f, 1.0f, 0.2f});

    auto& ik = driver.addComponent<IKDriver>();
    ik.ikActive = true;
    ik.steeringWheelRotation = kWheelLock;
    ik.defaultSteering = kWheelTilt;
    ik.steeringWheel = Ref<Object>(&wheel);
    ik.HandsParent = Ref<Object>(&hands);
    ik.leftHandObj = Ref<Object>(&leftHand);
    ik.rightHandObj = Ref<Object>(&rightHand);
    ik.leftFootObj = Ref<Object>(&leftFoot);
    ik.rightFootObj = Ref<Object>(&rightFoot);
    return ik;
}
