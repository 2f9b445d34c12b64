#pragma once

// The animation service: animator state machines, the clip player and
// the pass that advances both once a frame.
#include "platform/animation/animator.h"
#include "platform/animation/clip.h"
#include "platform/animation/controller.h"
#include "platform/animation/clip_player.h"
#include "platform/animation/system.h"
#include "platform/animation/two_bone_ik.h"
