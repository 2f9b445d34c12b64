#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/components.h"

namespace platform {

struct MeshData {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// The unit primitive of a shape (see MeshRenderer for sizes). Every triangle
// winds so that cross(b - a, c - a) points out of the surface. Round shapes
// come in levels of detail, 0 the finest; a level past the last gives the last.
MeshData makePrimitive(PrimitiveShape shape, int detail = 0);
int detailLevels(PrimitiveShape shape);
// The coarsest level whose outline strays under a pixel from the true shape's
// for a shape whose bounding sphere covers `radiusPixels` on the screen.
int detailForScreenRadius(PrimitiveShape shape, float radiusPixels);

// The procedural patterns a material's main texture may name, and their
// pixels: size × size RGBA, rows from the bottom. Unknown names give an empty vector.
const std::vector<std::string>& proceduralTextureNames();
std::vector<uint8_t> proceduralTexture(std::string_view name, int size);

}  // namespace platform
