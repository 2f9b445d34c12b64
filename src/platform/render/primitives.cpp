/*
 * Builds the vertex and index data of the unit shapes and the grey pixel patterns that materials
 * name. Each builder appends triangles in whatever order comes easily, and makePrimitive passes
 * the result through orient, which relies on the vertex normals being outward already. Round
 * shapes take their segment counts from the detail tables, which detailLevels and
 * detailForScreenRadius read as well, so one edit there changes all three. proceduralTexture
 * computes its pixels from the pattern name and size alone, so the same call gives the same
 * picture.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <glm/geometric.hpp>

namespace platform {

namespace {

constexpr float kPi = 3.14159265f;

// The corners run origin, +u, +u+v, +v, so the winding follows cross(u, v), whatever n says. Each
// face gets its own four vertices, since corners shared with a neighbour could not hold two
// normals.
void quad(MeshData& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, n, {0, 0}});
    m.vertices.push_back({origin + u, n, {1, 0}});
    m.vertices.push_back({origin + u + v, n, {1, 1}});
    m.vertices.push_back({origin + v, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * sign;
            // Taking the next two axes cyclically makes cross(u, v) equal the positive axis. The
            // three negative faces therefore start out wound inwards and depend on orient.
            const glm::vec3 u = axes[(a + 1) % 3];
            const glm::vec3 v = axes[(a + 2) % 3];
            quad(m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
        }
    }
    return m;
}

// A surface of revolution around Y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;  // (outward, up)
    float v;
};

// Each ring has segments + 1 vertices: the last repeats the first position with u = 1 instead of
// 0, so the texture does not run backwards across the seam. Profile points go from bottom to top,
// and neighbouring points are joined by a band of quads. A 24 by 16 sphere gets 17 × 25 = 425
// vertices and 768 triangles.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const auto& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                                  glm::normalize(glm::vec3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
                                  {static_cast<float>(s) / static_cast<float>(segments), p.v}});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

// A fan around its own centre vertex. The rim is not shared with the side it closes, which keeps
// the edge hard; up is 1 or -1 and sets the normal. The fan winds downwards, so orient turns the
// upper one.
void disc(MeshData& m, float y, float radius, float up, int segments) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 n{0, up, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

MeshData sphere(float radius, int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // The angle runs from -90 to 90 degrees, south pole first. On a sphere the same cosine and
        // sine give both the position and the normal.
        const float t = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi / 2;
        profile.push_back({radius * std::cos(t), radius * std::sin(t), {std::cos(t), std::sin(t)},
                           static_cast<float>(r) / static_cast<float>(rings)});
    }
    revolve(m, profile, segments);
    return m;
}

MeshData cylinder() {
    MeshData m;
    // Two profile points suffice for the straight side: radius 0.5 and y from -1 to 1, so the
    // cylinder is two units tall.
    revolve(m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, 24);
    disc(m, 1.0f, 0.5f, 1.0f, 24);
    disc(m, -1.0f, 0.5f, -1.0f, 24);
    return m;
}

// Both hemispheres contribute their equator ring, at y = -0.5 and y = 0.5, and revolve joins these
// two into the straight side. Along v the caps take a quarter each and the side the middle half.
MeshData capsule(int segments, int cap) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= cap; ++r) {  // bottom hemisphere, centre at y = -0.5
        const float t = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / cap;
        profile.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}, 0.25f * r / cap});
    }
    for (int r = 0; r <= cap; ++r) {  // top hemisphere, centre at y = 0.5
        const float t = (kPi / 2) * static_cast<float>(r) / cap;
        profile.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}, 0.75f + 0.25f * r / cap});
    }
    revolve(m, profile, segments);
    return m;
}

MeshData plane() {
    MeshData m;
    // Subdivided so per-vertex fog and lighting stay smooth over its 10 units.
    const int n = 10;
    // There are 11 × 11 vertices for 10 × 10 cells, hence the stride of n + 1 between rows below.
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            m.vertices.push_back({{-5.0f + static_cast<float>(x), 0.0f, -5.0f + static_cast<float>(z)},
                                  {0, 1, 0},
                                  {static_cast<float>(x) / n, static_cast<float>(z) / n}});
        }
    }
    for (uint32_t z = 0; z < n; ++z) {
        for (uint32_t x = 0; x < n; ++x) {
            const uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
    return m;
}

// Makes every triangle wind outwards, whatever order the builders above used.
void orient(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The summed normals stand for the outward side. Swapping two corners reverses the winding
        // without touching the vertices; a triangle collapsed at a pole has almost no face vector,
        // and its order does not matter.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Segments round and rings (or cap rings) along, finest first. A polygon of
// n sides strays r·(1 − cos(π/n)) from its circle; the screen radii below
// which each level is chosen keep that under about 0.75 px. Segments a
// multiple of four and even rings keep every level's extremes on the axes,
// so each is as wide and as tall as the finest.
struct Detail {
    int segments, rings;
    float belowPixels;  // chosen when the bounding radius is under this
};
// The limits must fall from entry to entry, because detailForScreenRadius keeps the last one that
// matches. The first entry's limit is not consulted, as level 0 is the starting choice.
constexpr Detail kSphereDetail[] = {{24, 16, 1e30f}, {16, 10, 40.0f}, {12, 6, 22.0f}, {8, 4, 10.0f}};
// A capsule's round part is half its bounding radius.
constexpr Detail kCapsuleDetail[] = {{20, 6, 1e30f}, {12, 4, 44.0f}, {8, 2, 20.0f}};

}  // namespace

int detailLevels(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Sphere: return static_cast<int>(std::size(kSphereDetail));
        case PrimitiveShape::Capsule: return static_cast<int>(std::size(kCapsuleDetail));
        default: return 1;
    }
}

int detailForScreenRadius(PrimitiveShape shape, float radiusPixels) {
    const Detail* levels = shape == PrimitiveShape::Sphere ? kSphereDetail : shape == PrimitiveShape::Capsule ? kCapsuleDetail : nullptr;
    // Shapes without a table have a single level.
    if (!levels) return 0;
    int chosen = 0;
    for (int i = 1; i < detailLevels(shape); ++i) {
        // A sphere of 15 pixels passes the limits 40 and 22 but not 10, so it gets level 2, with
        // 12 segments.
        if (radiusPixels < levels[i].belowPixels) chosen = i;
    }
    return chosen;
}

MeshData makePrimitive(PrimitiveShape shape, int detail) {
    // Shapes with one level clamp to 0, and negative levels also become 0.
    const int level = std::clamp(detail, 0, detailLevels(shape) - 1);
    MeshData m;
    switch (shape) {
        case PrimitiveShape::Box: m = box(); break;
        case PrimitiveShape::Sphere: m = sphere(0.5f, kSphereDetail[level].segments, kSphereDetail[level].rings); break;
        case PrimitiveShape::Cylinder: m = cylinder(); break;
        case PrimitiveShape::Capsule: m = capsule(kCapsuleDetail[level].segments, kCapsuleDetail[level].rings); break;
        case PrimitiveShape::Plane: m = plane(); break;
    }
    orient(m);
    return m;
}

const std::vector<std::string>& proceduralTextureNames() {
    static const std::vector<std::string> names{"Checker", "Stripes", "Grid", "Bricks", "Noise", "Windows"};
    return names;
}

std::vector<uint8_t> proceduralTexture(std::string_view name, int size) {
    const auto& names = proceduralTextureNames();
    // The order of the names doubles as the layer order of the renderer's texture array, but here
    // a name is only checked for being known.
    if (size <= 0 || std::find(names.begin(), names.end(), name) == names.end()) return {};
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    uint32_t seed = 12345u;
    // A line `width` of a cell wide, but never thinner than one pixel.
    auto edge = [size](float fraction, float cells, float width) {
        const float cellPixels = static_cast<float>(size) / cells;
        // At 64 pixels and 8 cells a cell is 8 pixels, and a width of 0.08 would be 0.64 of a
        // pixel. The floor of 1 keeps the pixel whose centre lies at 0.5 and drops the one at 1.5.
        return fraction * cellPixels < std::max(1.0f, width * cellPixels);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, so u and v stay strictly between 0 and 1 and the cell
            // numbers stay below the cell count.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float l = 1.0f;  // patterns are grey, so the material colour tints them
            if (name == "Checker") {
                l = ((static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2) ? 1.0f : 0.55f;
            } else if (name == "Stripes") {
                l = (static_cast<int>(u * 8) % 2) ? 1.0f : 0.6f;
            } else if (name == "Grid") {
                const float fu = u * 8 - std::floor(u * 8), fv = v * 8 - std::floor(v * 8);
                l = (edge(fu, 8, 0.08f) || edge(fv, 8, 0.08f)) ? 0.35f : 1.0f;
            } else if (name == "Bricks") {
                const float row = v * 8;
                // Odd rows slide by half a brick, so the upright joints alternate.
                const float shift = (static_cast<int>(row) % 2) ? 0.5f : 0.0f;
                const float fu = u * 4 + shift - std::floor(u * 4 + shift), fv = row - std::floor(row);
                l = (edge(fu, 4, 0.06f) || edge(fv, 8, 0.12f)) ? 0.45f : 0.95f;
            } else if (name == "Noise") {
                // The generator steps once per pixel in row order from a fixed start, with
                // unsigned wraparound. Its top byte is used because the low bits of such a
                // generator repeat after short cycles.
                seed = seed * 1664525u + 1013904223u;
                l = 0.7f + 0.3f * static_cast<float>(seed >> 24) / 255.0f;
            } else if (name == "Windows") {
                const float fu = u * 4 - std::floor(u * 4), fv = v * 6 - std::floor(v * 6);
                l = (fu > 0.2f && fu < 0.8f && fv > 0.25f && fv < 0.75f) ? 0.3f : 1.0f;
            }
            // Adding 0.5 rounds to the nearest step instead of cutting off.
            const auto g = static_cast<uint8_t>(std::clamp(l, 0.0f, 1.0f) * 255.0f + 0.5f);
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    }
    return px;
}

}  // namespace platform
