#pragma once

namespace platform {
class Scene;
}
class GameManager;

// The player's forms in the gameplay scene: the robots, the cars by skin,
// the transformation models, the helicopter and the dragon, their cameras,
// canvases and sounds, handed to the level manager.
void buildForms(platform::Scene& scene, GameManager& gm);
