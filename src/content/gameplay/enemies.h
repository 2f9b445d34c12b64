#pragma once

namespace platform {
class Scene;
}
class GameManager;

// The enemies of the gameplay scene: the enemy-count singleton with every
// enemy template (robots, crocodiles, tanks, helicopters, enemy cars, their
// bullets, wrecks and explosions), the director on the player's cameras,
// and the point levels' patrol points and flying path.
void buildEnemies(platform::Scene& scene, GameManager& gm);
