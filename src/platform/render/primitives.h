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
// winds so that cross(b - a, c - a) points out of the surface.
MeshData makePrimitive(PrimitiveShape shape);

// The procedural patterns a material's main texture may name, and their
// pixels: size × size RGBA, rows from the bottom. Unknown names give an empty vector.
const std::vector<std::string>& proceduralTextureNames();
std::vector<uint8_t> proceduralTexture(std::string_view name, int size);

}  // namespace platform
