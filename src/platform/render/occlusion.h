#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace platform {

// A coarse depth picture of the big opaque boxes a camera sees (a city's
// buildings), for leaving out what lies wholly behind them. A software
// rasteriser pays for every triangle it is given, hidden or not, and from
// above a city most of what is in view is behind a nearer block.
//
// It errs one way only: a cell takes a box's depth only where the box
// covers the whole cell, and then the farthest depth of the box's front
// over it, so what it hides the GPU's own depth test would have hidden.
class OcclusionGrid {
public:
    static constexpr int kColumns = 64;

    // Starts a frame: clears the picture for this camera (a perspective
    // view and projection, as GL takes them); the rows follow the aspect.
    void begin(const glm::mat4& view, const glm::mat4& projection, float aspect);
    // A drawn, opaque unit box (-0.5 to 0.5 on each axis) under `model`.
    // Boxes that reach behind the near plane or past the far one are left
    // out, since the GPU clips them open there.
    void addBox(const glm::mat4& model);
    // True when no point of the sphere can show past the boxes added so far.
    bool hides(const glm::vec3& centre, float radius) const;

    int columns() const { return kColumns; }
    int rows() const { return m_rows; }
    // Cells that some box covers whole.
    int coveredCells() const;

private:
    float& cell(int x, int y) { return m_depth[static_cast<size_t>(y * kColumns + x)]; }
    float cell(int x, int y) const { return m_depth[static_cast<size_t>(y * kColumns + x)]; }

    glm::mat4 m_view{1.0f}, m_projection{1.0f}, m_viewProj{1.0f};
    glm::vec3 m_eye{0.0f};
    int m_rows = 36;
    bool m_any = false;
    // One ray per cell corner, (columns + 1) × (rows + 1), scaled so that a
    // point t along it lies at depth t (clip w) in front of the eye.
    std::vector<glm::vec3> m_rays;
    // Per cell: the farthest depth the nearest covering box can have there;
    // infinity where none covers it whole.
    std::vector<float> m_depth;
    std::vector<float> m_entry;  // one box's entry depth at each corner it spans
};

}  // namespace platform
