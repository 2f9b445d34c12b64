#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace platform {

// Lines drawn over the scene for one frame: collider outlines, the nav mesh,
// paths. Anything may add lines; the renderer draws them and clears the list
// at the end of each rendered frame. While disabled, additions are dropped.
class DebugDraw {
public:
    struct Line {
        glm::vec3 a, b;
        glm::vec4 color;
    };
    static void setEnabled(bool enabled);
    static bool enabled();
    static void line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color);
    static void box(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::quat& rotation, const glm::vec4& color);
    static void sphere(const glm::vec3& centre, float radius, const glm::vec4& color);
    static const std::vector<Line>& lines();
    static void clear();
};

}  // namespace platform
