#pragma once

// The two flags that outlive a scene change beside the preferences store.
// They are plain statics, held in memory only, so every session starts with
// both false. The front end registers them for scripts under the classes
// that set them ("MainMenu.mode_selection_on", "LevelSelection.cutSceneState");
// they live here so the gameplay scene can read and set them without the
// front end's library.
namespace progress {

struct SceneFlags {
    // Set by the gameplay scene's way back to the mode choice; the next start
    // of the front end opens on the mode-selection panel and clears it.
    static bool mode_selection_on;
    // Whether the level selection had been opened before, in this session or
    // an earlier one; the gameplay scene reads it and then marks it true.
    static bool cutSceneState;
};

}  // namespace progress
