// A scene for checking the animation service end to end: a mech that idles,
// walks (a footstep event twice a lap) and strikes on a trigger (a strike
// event part-way through), and a banner that pops up and fades with the
// clip player.
#include <glm/vec4.hpp>

#include "content/stage.h"
#include "platform/animation/animation.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;

class AnimProbe : public Behaviour {
public:
    int strikes = 0;
    int footsteps = 0;
    float armAngle = 0.0f;
    float bannerScale = 0.0f;
    float bannerAlpha = 0.0f;
    Ref<Object> arm;
    Ref<Image> banner;

    void OnStrike() { ++strikes; }
    void OnFootstep() { ++footsteps; }

protected:
    // Late, so the values read are those the animation pass wrote last frame.
    void onLateFrame(const Frame&) override {
        if (arm) armAngle = arm->transform().localEulerAngles().x;
        if (banner) {
            bannerScale = banner->transform().localScale().x;
            bannerAlpha = banner->color.a;
        }
    }
};

MECHDRIVE_CLASS(AnimProbe) {
    cls.field("strikes", &AnimProbe::strikes)
        .field("footsteps", &AnimProbe::footsteps)
        .field("armAngle", &AnimProbe::armAngle)
        .field("bannerScale", &AnimProbe::bannerScale)
        .field("bannerAlpha", &AnimProbe::bannerAlpha)
        .op("OnStrike", &AnimProbe::OnStrike)
        .op("OnFootstep", &AnimProbe::OnFootstep);
}

namespace {

std::shared_ptr<const AnimatorController> mechController() {
    AnimatorController c;
    c.addBool("Walking").addTrigger("Attack");
    AnimLayer& base = c.addLayer("Base");
    base.addState("Idle", 2.0f, true)
        .track({"Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 1.0f, 0)}, {1.0f, glm::vec3(0, 1.05f, 0)}, {2.0f, glm::vec3(0, 1.0f, 0)}}});
    base.addState("Walk", 1.0f, true)
        .track({"Body", AnimProperty::Position, {{0.0f, glm::vec3(0, 1.0f, 0)}, {0.5f, glm::vec3(0, 0.9f, 0)}, {1.0f, glm::vec3(0, 1.0f, 0)}}})
        .event(0.25f, "OnFootstep")
        .event(0.75f, "OnFootstep");
    // The arm swings down and the blow lands as it passes the front.
    base.addState("Attack", 0.6f)
        .track({"Body/Arm", AnimProperty::Rotation, {{0.0f, glm::vec3(-60, 0, 0)}, {0.25f, glm::vec3(30, 0, 0)}, {0.6f, glm::vec3(0)}}})
        .event(0.2f, "OnStrike");
    base.addState("Taunt", 0.5f).event(0.1f, "OnTaunt");
    base.addAnyStateTransition("Attack").when("Attack");
    base.addTransition("Idle", "Walk").when("Walking");
    base.addTransition("Walk", "Idle").whenNot("Walking");
    base.addTransition("Attack", "Idle").afterExitTime();
    base.addTransition("Taunt", "Idle").afterExitTime();
    return std::make_shared<const AnimatorController>(std::move(c));
}

constexpr glm::vec4 kGroundColour{0.42f, 0.45f, 0.5f, 1.0f};
constexpr glm::vec4 kHullColour{0.75f, 0.78f, 0.82f, 1.0f};
constexpr glm::vec4 kVisorColour{0.2f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 kArmColour{0.9f, 0.45f, 0.2f, 1.0f};
constexpr glm::vec4 kBannerColour{0.1f, 0.12f, 0.2f, 1.0f};
constexpr glm::vec4 kBannerTextColour{1.0f, 0.85f, 0.3f, 1.0f};
constexpr int kBannerTextSize = 64;
constexpr float kGroundTextureRepeat = 6.0f;

MeshRenderer& part(Scene& scene, const char* name, Object* parent, PrimitiveShape shape, glm::vec3 at, glm::vec3 size,
                   const glm::vec4& colour) {
    Object& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(size);
    return content::addMesh(o, shape, colour);
}

// The mech's looks hang off the animated parts as children of their own, so
// the clips move them and nothing scales the parts the clips drive. The arm
// hangs from its shoulder pivot, so its swing reads from the side.
void dressAnimationSandbox(Scene& scene, Object& mech, Object& body, Object& arm) {
    part(scene, "Hull", &body, PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.7f}, kHullColour);
    part(scene, "Visor", &body, PrimitiveShape::Box, {0.0f, 0.25f, 0.36f}, {0.6f, 0.18f, 0.05f}, kVisorColour)
        .setEmission(kVisorColour.r, kVisorColour.g, kVisorColour.b);
    part(scene, "Fist", &arm, PrimitiveShape::Capsule, {0.1f, -0.4f, 0.0f}, {0.25f, 0.4f, 0.25f}, kArmColour);
    part(scene, "Legs", &mech, PrimitiveShape::Cylinder, {0.0f, 0.25f, 0.0f}, {0.8f, 0.25f, 0.5f}, kHullColour);
    auto& ground = part(scene, "Floor", nullptr, PrimitiveShape::Plane, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kGroundColour);
    ground.material.mainTexture = "Checker";
    ground.material.mainTextureScale = glm::vec2(kGroundTextureRepeat);

    content::buildStage(scene, {.cameraPosition = {2.6f, 2.2f, 3.6f},
                                .cameraTarget = {0.0f, 1.0f, 0.0f},
                                .fieldOfView = 50.0f,
                                .sunAngles = {40.0f, 200.0f, 0.0f},
                                .sky = "Sunset"});
}

void dressBanner(Object& canvas, Object& banner) {
    canvas.addComponent<Canvas>();
    banner.addComponent<RectLayout>().place(0.5f, 1.0f, 0.0f, -60.0f, 900.0f, 150.0f);
    banner.getComponent<Image>()->color = kBannerColour;
    auto& text = *banner.getComponent<Text>();
    text.fontSize = kBannerTextSize;
    text.color = kBannerTextColour;
}

}  // namespace

MECHDRIVE_SCENE("AnimationSandbox", 103) {
    Object& mech = scene.createObject("Mech");
    Object& body = scene.createObject("Body", &mech);
    body.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    Object& arm = scene.createObject("Arm", &body);
    arm.transform().setLocalPosition({0.6f, 0.3f, 0.0f});
    auto& probe = mech.addComponent<AnimProbe>();
    probe.arm = Ref<Object>(&arm);
    mech.addComponent<Animator>().setController(mechController());

    Object& canvas = scene.createObject("Canvas");
    Object& bannerObject = scene.createObject("Banner", &canvas);
    auto& banner = bannerObject.addComponent<Image>();
    banner.sprite = "banner";
    bannerObject.addComponent<Text>().text = "WAVE CLEARED";
    bannerObject.addComponent<ClipPlayer>();
    probe.banner = Ref<Image>(&banner);

    dressAnimationSandbox(scene, mech, body, arm);
    dressBanner(canvas, bannerObject);
}
