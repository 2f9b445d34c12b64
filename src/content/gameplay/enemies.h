#pragma once

namespace platform {
class Object;
class Scene;
struct Template;
}
class GameManager;

// Physics layers of the fight. Enemies and their rounds do not meet, so
// crossfire between enemies passes through; the player's ramming volumes
// let enemy rounds through to the form they ride on.
namespace fight_layers {
inline constexpr int kEnemy = 20;
inline constexpr int kEnemyRound = 21;
inline constexpr int kRam = 22;
}  // namespace fight_layers

// The enemies of the gameplay scene: the enemy-count singleton with every
// enemy template (robots, crocodiles, tanks, helicopters, enemy cars, their
// bullets, wrecks and explosions), the director on the player's cameras,
// and the point levels' patrol points and flying path.
void buildEnemies(platform::Scene& scene, GameManager& gm);

// The zombie and the titan spider the director places in those runs.
const platform::Template& zombieTemplate();
const platform::Template& titanSpiderTemplate();

// A kill objective of a level: no trigger to reach, only its mark on the
// HUD's map, over where the enemies gather, while it is the one to do. The
// level manager steps to the next one on every kill.
void buildKillObjective(platform::Object& goal);

// The enemy helicopter that flies the route it is given (the flying enemies
// of a level's waypoint holders) rather than chasing the player.
const platform::Template& routeHelicopter();
