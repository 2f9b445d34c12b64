// A scene for checking the physics service end to end: a crate dropped on the
// ground through a trigger zone, a ball beside it, and an explosion on call.
#include <glm/vec4.hpp>

#include "content/stage.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/render/components.h"

using namespace platform;

namespace {

constexpr glm::vec4 kGroundColour{0.5f, 0.53f, 0.5f, 1.0f};
constexpr glm::vec4 kZoneColour{0.3f, 0.85f, 0.55f, 0.3f};
constexpr glm::vec4 kCrateColour{0.8f, 0.55f, 0.3f, 1.0f};
constexpr glm::vec4 kBallColour{0.25f, 0.6f, 0.9f, 1.0f};
// The ground box's top face, drawn as a plane (10 units a side unscaled).
constexpr float kGroundPlaneScale = 4.0f;
constexpr float kGroundTextureRepeat = 4.0f;

// The looks live on children or on the bodies themselves at the colliders'
// own sizes, so scaling for the eye never resizes a collider.
void dressPhysicsSandbox(Scene& scene, Object& ground, Object& zone, Object& crate, Object& ball) {
    Object& surface = scene.createObject("Surface", &ground);
    surface.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    surface.transform().setLocalScale({kGroundPlaneScale, 1.0f, kGroundPlaneScale});
    auto& floor = content::addMesh(surface, PrimitiveShape::Plane, kGroundColour);
    floor.material.mainTexture = "Grid";
    floor.material.mainTextureScale = glm::vec2(kGroundTextureRepeat);

    Object& volume = scene.createObject("Volume", &zone);
    volume.transform().setLocalScale(zone.getComponent<BoxCollider>()->size);
    content::addMesh(volume, PrimitiveShape::Box, kZoneColour).material.lit = false;

    content::addMesh(crate, PrimitiveShape::Box, kCrateColour).material.mainTexture = "Stripes";
    content::addMesh(ball, PrimitiveShape::Sphere, kBallColour);

    content::buildStage(scene, {.cameraPosition = {2.5f, 4.0f, -8.5f}, .cameraTarget = {1.5f, 2.2f, 0.0f}});
}

}  // namespace

class PhysicsProbe : public Behaviour {
public:
    int entered = 0;
    int exited = 0;
    float crateHeight = 0.0f;
    float ballDistance = 0.0f;
    bool crateSleeping = false;
    Ref<Rigidbody> crate;
    Ref<Rigidbody> ball;

    void DropCrate(float height) {
        if (!crate) return;
        crate->transform().setPosition({0.0f, height, 0.0f});
        crate->setVelocity({0.0f, 0.0f, 0.0f});
        crate->wakeUp();
    }
    // A blast at ground level beside the ball pushes it away and up.
    void Explode(float force) {
        if (!ball) return;
        const glm::vec3 at = ball->transform().position() + glm::vec3(-1.0f, -0.5f, 0.0f);
        ball->addExplosionForce(force, at, 10.0f, 1.0f, ForceMode::Impulse);
    }
    void SetGravity(float y) { PhysicsWorld::of(scene()).setGravity({0.0f, y, 0.0f}); }

protected:
    void onFrame(const Frame&) override {
        if (crate) {
            crateHeight = crate->transform().position().y;
            crateSleeping = crate->isSleeping();
        }
        if (ball) ballDistance = glm::length(ball->transform().position() - glm::vec3(4.0f, 0.5f, 0.0f));
    }
    void onTriggerEnter(Collider&) override { ++entered; }
    void onTriggerExit(Collider&) override { ++exited; }
};

MECHDRIVE_CLASS(PhysicsProbe) {
    cls.field("entered", &PhysicsProbe::entered)
        .field("exited", &PhysicsProbe::exited)
        .field("crateHeight", &PhysicsProbe::crateHeight)
        .field("ballDistance", &PhysicsProbe::ballDistance)
        .field("crateSleeping", &PhysicsProbe::crateSleeping)
        .field("crate", &PhysicsProbe::crate)
        .field("ball", &PhysicsProbe::ball)
        .op("DropCrate", &PhysicsProbe::DropCrate)
        .op("Explode", &PhysicsProbe::Explode)
        .op("SetGravity", &PhysicsProbe::SetGravity);
}

MECHDRIVE_SCENE("PhysicsSandbox", 102) {
    Object& ground = scene.createObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};

    // The zone spans the crate's fall, a few metres above the ground.
    Object& zone = scene.createObject("Zone");
    zone.transform().setPosition({0.0f, 3.0f, 0.0f});
    auto& zoneBox = zone.addComponent<BoxCollider>();
    zoneBox.size = {3.0f, 1.0f, 3.0f};
    zoneBox.isTrigger = true;
    auto& probe = zone.addComponent<PhysicsProbe>();

    Object& crate = scene.createObject("Crate");
    crate.transform().setPosition({0.0f, 6.0f, 0.0f});
    crate.addComponent<BoxCollider>();
    probe.crate = Ref<Rigidbody>(&crate.addComponent<Rigidbody>());

    Object& ball = scene.createObject("Ball");
    ball.transform().setPosition({4.0f, 0.5f, 0.0f});
    ball.addComponent<SphereCollider>();
    probe.ball = Ref<Rigidbody>(&ball.addComponent<Rigidbody>());

    dressPhysicsSandbox(scene, ground, zone, crate, ball);
}
