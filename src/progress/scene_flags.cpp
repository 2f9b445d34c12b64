/*
 * Defines the single copy of each flag that all includers share.
 */
#include "progress/scene_flags.h"

namespace progress {

bool SceneFlags::mode_selection_on = false;
bool SceneFlags::cutSceneState = false;

}  // namespace progress
