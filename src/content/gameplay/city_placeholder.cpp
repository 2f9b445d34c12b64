// A flat ground with a camera and a light while the city is being built.
#include "content/gameplay/city.h"

#include "content/stage.h"
#include "platform/physics/physics.h"

using namespace platform;

void buildCity(Scene& scene) {
    content::buildStage(scene, {.cameraPosition = {0.0f, 30.0f, -40.0f}, .cameraTarget = {0.0f, 0.0f, 10.0f}});
    Object& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({40.0f, 1.0f, 40.0f});
    content::addMesh(ground, PrimitiveShape::Plane, {0.4f, 0.45f, 0.4f, 1.0f}).material.mainTexture = "Grid";
    auto& floor = ground.addComponent<BoxCollider>();
    floor.size = {10.0f, 0.2f, 10.0f};
    floor.center = {0.0f, -0.1f, 0.0f};
}
