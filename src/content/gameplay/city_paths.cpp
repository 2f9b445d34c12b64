/*
 * Measures walking distances on the navigation mesh and feeds them to the level generator.
 * generateCityLevels builds the city in a temporary engine, which must live until the generator
 * returns because the length function refers to its mesh. If the scene or the mesh fails, the
 * result is an empty set.
 */
#include "content/gameplay/city_paths.h"

#include <cmath>

#include "content/gameplay/city.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/scene.h"

namespace content {

namespace {
constexpr float kArrived = 2.0f;  // how near the path's end must come to the goal, across the ground
}

PathLength navPathLength(platform::NavMesh& nav) {
    return [&nav](const glm::vec3& from, const glm::vec3& to) -> std::optional<float> {
        std::vector<glm::vec3> corners;
        if (!nav.findPath(from, to, corners) || corners.empty()) return std::nullopt;
        const glm::vec3& end = corners.back();
        if (std::hypot(end.x - to.x, end.z - to.z) > kArrived) return std::nullopt;
        // Adds up the legs between corners, climbs included; a path of one corner has length 0.
        float length = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) {
            const glm::vec3 d = corners[i] - corners[i - 1];
            length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        return length;
    };
}

LevelSet generateCityLevels() {
    platform::SceneCatalog catalog;
    catalog.add("CityLayout", 0, [](platform::Scene& scene) { buildCity(scene); });
    platform::Engine engine(catalog);
    if (!engine.loadScene("CityLayout")) return {};
    // One step lets the city's components start; the check below builds the mesh if none exists by
    // then.
    engine.step(1.0 / 60.0);
    platform::NavMesh& nav = platform::NavMesh::of(engine);
    if (!nav.built() && !nav.build(*engine.activeScene())) {
        platform::Log::error("levels: the city has no navigation mesh");
        return {};
    }
    return generateLevels(cityPlan(), navPathLength(nav));
}

}  // namespace content
