#include "content/robot_gun_looks.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/stage.h"

using namespace platform;

namespace content {

namespace {

constexpr glm::vec4 kMain[kRobotGuns] = {{0.3f, 0.32f, 0.36f, 1}, {0.18f, 0.45f, 0.8f, 1}, {0.85f, 0.55f, 0.15f, 1},
                                         {0.55f, 0.2f, 0.18f, 1}, {0.2f, 0.72f, 0.68f, 1}, {0.45f, 0.25f, 0.7f, 1}};
constexpr glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kCoil{0.1f, 0.72f, 0.7f, 1.0f};

}  // namespace

// Six guns of rising size, each its own silhouette: one barrel, two, a long
// rail with a coil, a wide cannon, a lance with a coil, four spinning barrels.
RobotGunLook buildRobotGunLook(Scene& scene, Object& parent, int gun, const std::string& name) {
    gun = ((gun % kRobotGuns) + kRobotGuns) % kRobotGuns;
    const glm::vec4 main = kMain[gun];
    Object& g = scene.createObject(name, &parent);
    const float len = 1.2f + 0.18f * static_cast<float>(gun);
    part(scene, "Body", g, PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {0.28f, 0.32f, len}, main);
    part(scene, "Grip", g, PrimitiveShape::Box, {0.0f, -0.32f, -0.25f * len}, {0.2f, 0.45f, 0.22f}, kDark, {-15, 0, 0});
    part(scene, "Sight", g, PrimitiveShape::Box, {0.0f, 0.24f, 0.05f}, {0.1f, 0.14f, 0.35f}, kDark);
    // The barrels stand along their holder's Y, which points down the gun, so
    // a minigun spins the holder about its own Y.
    Object& barrels = scene.createObject("Barrels", &g);
    const float barrelZ = 0.5f * len + 0.3f;
    barrels.transform().setLocalPosition({0.0f, 0.04f, barrelZ});
    barrels.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    const int count = gun == 1 ? 2 : gun == 5 ? 4 : 1;
    const float halfLength = 0.35f + 0.05f * static_cast<float>(gun);
    const float r = gun == 3 ? 0.24f : 0.1f;
    for (int b = 0; b < count; ++b) {
        glm::vec3 at{0.0f};
        if (count == 2) at.x = b == 0 ? -0.07f : 0.07f;
        if (count == 4) at = {b % 2 == 0 ? -0.07f : 0.07f, 0.0f, b < 2 ? -0.07f : 0.07f};
        part(scene, "Barrel" + std::to_string(b), barrels, PrimitiveShape::Cylinder, at, {r, halfLength, r}, kDark);
    }
    // Where the rounds leave: just past the barrels' end.
    Object& muzzle = scene.createObject("Muzzle", &g);
    muzzle.transform().setLocalPosition({0.0f, 0.04f, barrelZ + halfLength + 0.05f});
    if (gun == 2 || gun == 4) {
        part(scene, "Coil", g, PrimitiveShape::Cylinder, {0.0f, 0.0f, 0.2f}, {0.4f, 0.12f, 0.4f}, kCoil, {90, 0, 0});
    }
    if (gun >= 3) part(scene, "Magazine", g, PrimitiveShape::Box, {0.0f, -0.3f, 0.1f}, {0.18f, 0.35f, 0.3f}, kDark);
    return {&g, &barrels, &muzzle};
}

}  // namespace content
