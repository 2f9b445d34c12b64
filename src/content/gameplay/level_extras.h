#pragma once

namespace platform {
class Object;
class Scene;
}  // namespace platform
class GameManager;

// What every career level but the first adds to the city: a kill zone under
// the whole city and a deadly prop, the flying enemies that come after
// take-off, a lift to a lookout deck and turning signs near the start.
void buildLevelExtras(platform::Scene& scene, GameManager& gm);

// A siren light bar on the roof of a player's car, worked by the F key.
void buildLightBar(platform::Scene& scene, platform::Object& carFrame);
