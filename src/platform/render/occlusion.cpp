#include "platform/render/occlusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace platform {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Half the side the slab test uses: a hair inside the drawn box, so a ray
// grazing an edge in float arithmetic cannot count as covered when the GPU's
// rasteriser would miss it; the entry it finds is then a hair deeper, which
// also errs the safe way.
constexpr float kHalf = 0.4999f;
// What a sphere must lie beyond a cell's depth by to count as hidden: more
// than a 24-bit depth buffer resolves at any distance a camera here draws,
// so nothing z-fights through a wall that the grid called solid.
constexpr float kRelativeMargin = 2e-3f;
constexpr float kMargin = 0.01f;

// Where a ray from `origin` along `dir` enters the box, in units of `dir`;
// infinity when it misses or starts inside.
float entry(const glm::vec3& origin, const glm::vec3& dir) {
    float near = -kInf, far = kInf;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(dir[k]) < 1e-12f) {
            if (origin[k] < -kHalf || origin[k] > kHalf) return kInf;
            continue;
        }
        float a = (-kHalf - origin[k]) / dir[k], b = (kHalf - origin[k]) / dir[k];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
    }
    return near <= far && near > 0.0f ? near : kInf;
}

}  // namespace

void OcclusionGrid::begin(const glm::mat4& view, const glm::mat4& projection, float aspect) {
    m_view = view;
    m_projection = projection;
    m_viewProj = projection * view;
    m_eye = glm::vec3(glm::inverse(view)[3]);
    const float a = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
    m_rows = std::clamp(static_cast<int>(std::lround(static_cast<float>(kColumns) / a)), 8, 64);
    m_depth.assign(static_cast<size_t>(kColumns * m_rows), kInf);
    m_any = false;

    // Clip w grows along a ray from the eye at the rate the ray's direction
    // dotted with this row; scaled to one, a ray's parameter is its depth.
    const glm::vec3 depthRow{m_viewProj[0][3], m_viewProj[1][3], m_viewProj[2][3]};
    const glm::mat4 unproject = glm::inverse(m_viewProj);
    m_rays.resize(static_cast<size_t>((kColumns + 1) * (m_rows + 1)));
    for (int y = 0; y <= m_rows; ++y) {
        for (int x = 0; x <= kColumns; ++x) {
            const float nx = -1.0f + 2.0f * static_cast<float>(x) / kColumns;
            const float ny = -1.0f + 2.0f * static_cast<float>(y) / static_cast<float>(m_rows);
            const glm::vec4 far = unproject * glm::vec4(nx, ny, 1.0f, 1.0f);
            glm::vec3 d = glm::vec3(far) / far.w - m_eye;
            const float rate = glm::dot(depthRow, d);
            m_rays[static_cast<size_t>(y * (kColumns + 1) + x)] = rate > 0.0f ? d / rate : glm::vec3(0.0f);
        }
    }
}

void OcclusionGrid::addBox(const glm::mat4& model) {
    if (m_depth.empty()) return;
    const glm::mat4 toClip = m_viewProj * model;
    glm::vec2 lo{kInf}, hi{-kInf};
    for (int c = 0; c < 8; ++c) {
        const glm::vec4 corner{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1.0f};
        const glm::vec4 clip = toClip * corner;
        if (!(clip.w > 0.0f) || clip.z < -clip.w || clip.z > clip.w) return;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // The cell corners inside the box's outline on screen.
    const int rows = m_rows;
    const int x0 = std::max(0, static_cast<int>(std::ceil((lo.x + 1.0f) * 0.5f * kColumns)));
    const int x1 = std::min(kColumns, static_cast<int>(std::floor((hi.x + 1.0f) * 0.5f * kColumns)));
    const int y0 = std::max(0, static_cast<int>(std::ceil((lo.y + 1.0f) * 0.5f * static_cast<float>(rows))));
    const int y1 = std::min(rows, static_cast<int>(std::floor((hi.y + 1.0f) * 0.5f * static_cast<float>(rows))));
    if (x1 - x0 < 1 || y1 - y0 < 1) return;

    const glm::mat4 toLocal = glm::inverse(model);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(m_eye, 1.0f));
    const glm::mat3 turn(toLocal);
    const int span = x1 - x0 + 1;
    m_entry.resize(static_cast<size_t>(span * (y1 - y0 + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec3& ray = m_rays[static_cast<size_t>(y * (kColumns + 1) + x)];
            m_entry[static_cast<size_t>((y - y0) * span + (x - x0))] = entry(origin, turn * ray);
        }
    }
    // A box's front is the farthest of its facing planes along each ray, and
    // over a cell each plane's depth is greatest at a corner, so the deepest
    // corner bounds the front over the whole cell.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i = static_cast<size_t>((y - y0) * span + (x - x0));
            const float deepest = std::max({m_entry[i], m_entry[i + 1], m_entry[i + static_cast<size_t>(span)],
                                            m_entry[i + static_cast<size_t>(span) + 1]});
            if (deepest == kInf) continue;
            float& d = cell(x, y);
            if (deepest < d) {
                d = deepest;
                m_any = true;
            }
        }
    }
}

bool OcclusionGrid::hides(const glm::vec3& centre, float radius) const {
    if (!m_any || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    // The cube round the sphere, square to the camera: its corners' outline
    // on screen and their nearest depth bound the sphere's.
    const glm::vec3 c = glm::vec3(m_view * glm::vec4(centre, 1.0f));
    glm::vec2 lo{kInf}, hi{-kInf};
    float nearest = kInf;
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner = c + radius * glm::vec3(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, k & 4 ? 1.0f : -1.0f);
        const glm::vec4 clip = m_projection * glm::vec4(corner, 1.0f);
        if (!(clip.w > 0.0f) || clip.z < -clip.w) return false;
        nearest = std::min(nearest, clip.w);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    if (hi.x <= -1.0f || lo.x >= 1.0f || hi.y <= -1.0f || lo.y >= 1.0f) return false;
    const int rows = m_rows;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x + 1.0f) * 0.5f * kColumns)));
    const int x1 = std::min(kColumns - 1, static_cast<int>(std::ceil((hi.x + 1.0f) * 0.5f * kColumns)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((lo.y + 1.0f) * 0.5f * static_cast<float>(rows))));
    const int y1 = std::min(rows - 1, static_cast<int>(std::ceil((hi.y + 1.0f) * 0.5f * static_cast<float>(rows))) - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (cell(x, y) * (1.0f + kRelativeMargin) + kMargin >= nearest) return false;
        }
    }
    return x0 <= x1 && y0 <= y1;
}

int OcclusionGrid::coveredCells() const {
    return static_cast<int>(std::count_if(m_depth.begin(), m_depth.end(), [](float d) { return d < kInf; }));
}

}  // namespace platform
