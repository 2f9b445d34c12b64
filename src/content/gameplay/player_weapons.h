#pragma once

namespace platform {
class Scene;
}
class GameManager;

// The player's weapons in the gameplay scene: the robots' guns under the
// crosshair, the cars' guns by the chosen car gun, the flying car's
// missiles, their fire buttons on the HUDs, and the shots' tracers, flashes,
// impacts and explosions. Built after the forms and their canvases.
void buildPlayerWeapons(platform::Scene& scene, GameManager& gm);
