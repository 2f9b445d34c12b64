#pragma once

namespace platform {
class Scene;
}
class LiveMainMenu;

namespace content::frontend {

// The show behind the main menu: a road lap on open ground, the standing
// robot, the changing model, the car and the flying car with their paths,
// checkpoints and cameras, all handed to one LiveMainMenu.
LiveMainMenu& buildAttractLoop(platform::Scene& scene);

}  // namespace content::frontend
