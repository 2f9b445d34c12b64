#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

// A limb of two bones in world space: the root joint (shoulder, hip), the
// middle joint (elbow, knee) and the end (wrist, ankle).
struct TwoBoneChain {
    glm::vec3 root{0.0f};
    glm::vec3 mid{0.0f};
    glm::vec3 end{0.0f};
};

// What a solve asks the two joints to turn by, in world space: the upper
// bone turns by `upper` about the root, then the lower bone (already carried
// by the upper's turn) by `lower` about the middle joint. Applied to world
// rotations as `upper * rootRotation` and `lower * upper * midRotation`.
struct TwoBoneSolution {
    glm::quat upper{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat lower{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mid{0.0f};  // where the middle joint ends up
    glm::vec3 end{0.0f};  // where the end ends up: on the goal when it is in reach
    bool reached = false; // the end lies on the goal (within a millimetre)
};

// Bends the limb so its end reaches `goal`, keeping both bone lengths. The
// middle joint bends towards `bendHint` (a direction: the side the elbow or
// knee points to); with a hint along the line to the goal it keeps the side
// it bends to now. A goal out of reach straightens the limb along the line to
// it, stopping just short of locked straight; a goal on the root folds it as
// far as the lengths allow. `weight` (0..1) blends from the pose as it is to
// the solved one. Never produces a NaN: a chain or goal that is not finite,
// or a bone of no length, leaves the limb as it is.
TwoBoneSolution solveTwoBone(const TwoBoneChain& chain, const glm::vec3& goal, const glm::vec3& bendHint,
                             float weight = 1.0f);

}  // namespace platform
