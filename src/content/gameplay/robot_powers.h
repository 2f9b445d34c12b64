#pragma once

namespace platform {
class Scene;
struct Template;
}
class GameManager;

// The robot's special moves as content: the effects they spawn (blast,
// spikes, crouch burst, ball), the robot's animator with a clip per move
// whose events call SuperPowerScript, the hit objects, the move buttons on
// the robot HUD and their keys and pad buttons (docs/controls.md).
void buildRobotPowers(platform::Scene& scene, GameManager& gm);

// The supersonic blast the robot throws out ahead of it.
const platform::Template& superSonicBlastTemplate();
