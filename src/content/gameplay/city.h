#pragma once

namespace platform {
class Scene;
}

// The city the gameplay levels are played in: ground, streets, buildings,
// the camera, the light and the sky.
void buildCity(platform::Scene& scene);
