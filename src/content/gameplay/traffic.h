#pragma once

#include <glm/vec3.hpp>

namespace platform {
class Object;
class Scene;
struct Template;
}  // namespace platform

// The city's neutral life: coloured cars with lamps that drive loops round
// the blocks, people who walk the pavements and plazas, dogs in the parks, a
// sweeper and a guitar player, and the rooster group of career level 14.
// A career level from 1 on gets its share round where it starts (`start`);
// what each level gets comes from assets/traffic.json. `startYaw` is the way
// the player faces there (0 = +Z): the story characters and a dog stand on
// the pavement ahead.
void buildLevelTraffic(platform::Scene& scene, platform::Object& level, int careerLevel, const glm::vec3& start,
                       float startYaw);

// The roosters, shown by their enabler on career level 14 only, in the park
// nearest where that level starts.
void buildRoosters(platform::Scene& scene, const glm::vec3& levelStart);

// The hen a dying shooter character leaves behind.
const platform::Template& henTemplate();
