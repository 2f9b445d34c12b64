/*
 * Lays out the city as plain data: blocks, the buildings and ramps on them, and names for its
 * districts. The constructor visits the blocks row by row and draws shapes, heights and colours
 * from one random sequence with a fixed seed. The order of the draws is therefore part of the
 * layout: one draw more or less changes everything generated after it. The remaining methods
 * answer questions about positions and ignore height.
 */
#include "content/gameplay/city_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

namespace content {

namespace {

// The city is the same on every run and every machine: its own small
// generator, not the game's seeded one.
class PlanRandom {
public:
    explicit PlanRandom(uint32_t seed) : m_state(seed) {}
    float value() {
        // The multiplication is meant to overflow: unsigned arithmetic wraps at 32 bits.
        m_state = m_state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result can be 0 but never
        // reaches 1.
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }

private:
    uint32_t m_state;
};

struct BlockUse {
    int column, row;
    CityBlock::Use use;
};
// Blocks that do not get buildings, by column and row. One that is not listed keeps the use a
// CityBlock starts with.
constexpr BlockUse kOpenBlocks[] = {
    {2, 5, CityBlock::Use::Park},  {5, 1, CityBlock::Use::Park},  {6, 6, CityBlock::Use::Park},
    {0, 7, CityBlock::Use::Park},  {1, 2, CityBlock::Use::Plaza}, {5, 4, CityBlock::Use::Plaza},
    {7, 0, CityBlock::Use::Plaza},
};

// Facade colours: concrete, sandstone, brick, glass blues and greens.
constexpr std::array<glm::vec4, 8> kFacades{{
    {0.78f, 0.76f, 0.72f, 1.0f},
    {0.86f, 0.74f, 0.56f, 1.0f},
    {0.70f, 0.42f, 0.34f, 1.0f},
    {0.46f, 0.58f, 0.72f, 1.0f},
    {0.52f, 0.66f, 0.64f, 1.0f},
    {0.62f, 0.62f, 0.66f, 1.0f},
    {0.90f, 0.88f, 0.82f, 1.0f},
    {0.56f, 0.50f, 0.62f, 1.0f},
}};

constexpr float kPavementWidth = 3.0f;  // between the kerb and the first facade
constexpr float kLotGap = 2.0f;         // alleys between neighbouring buildings

}  // namespace

CityPlan::CityPlan() {
    PlanRandom rng(20240611u);
    // The distance from the middle of the city to a corner of the grid, so `nearness` below runs
    // from 1 in the middle towards 0 at the corners.
    const float maxCentre = glm::length(glm::vec2(halfExtent()));
    for (int row = 0; row < kBlocks; ++row) {
        for (int column = 0; column < kBlocks; ++column) {
            CityBlock b;
            b.column = column;
            b.row = row;
            b.min = {roadCentre(column) + kRoadWidth * 0.5f, roadCentre(row) + kRoadWidth * 0.5f};
            b.max = b.min + glm::vec2(kBlockSize);
            for (const auto& open : kOpenBlocks) {
                if (open.column == column && open.row == row) b.use = open.use;
            }
            m_blocks.push_back(b);
            const glm::vec2 centre = (b.min + b.max) * 0.5f;
            if (b.use == CityBlock::Use::Plaza) {
                // Two ramps facing each other across the plaza.
                for (const float side : {-1.0f, 1.0f}) {
                    // The pair stands 9 to either side of the middle, with opposite angles of -12
                    // and 12 degrees.
                    m_ramps.push_back({{centre.x + side * 9.0f, 1.05f, centre.y}, {6.0f, 0.6f, 14.0f}, 0.0f, side * 12.0f});
                }
                continue;
            }
            if (b.use != CityBlock::Use::Buildings) continue;

            // Towers crowd the middle; the outer blocks stay low.
            const float nearness = 1.0f - glm::length(centre) / maxCentre;
            // Squaring makes the height fall off quickly: 82 in the very middle, 29.5 halfway out
            // and close to 12 at the corners.
            const float tallest = 12.0f + 70.0f * nearness * nearness;
            // Two lots, the alley and both pavements fill the block exactly. One 40 across would
            // have lots of 16: 3 + 16 + 2 + 16 + 3.
            const float lot = (kBlockSize - 2.0f * kPavementWidth - kLotGap) * 0.5f;
            const glm::vec2 inner = b.min + glm::vec2(kPavementWidth);
            auto building = [&](glm::vec2 lo, glm::vec2 size) {
                // With a tallest of 20 the heights run from 9 to 20 in whole units; where the
                // range starts below 8, the floor of 8 applies. The height is drawn before the
                // colour.
                const float h = std::round(std::max(8.0f, tallest * rng.range(0.45f, 1.0f)));
                const glm::vec4 colour = kFacades[static_cast<size_t>(rng.value() * kFacades.size()) % kFacades.size()];
                const glm::vec2 c = lo + size * 0.5f;
                m_buildings.push_back({{c.x, kPavementHeight, c.y}, {size.x, h, size.y}, colour});
            };
            // About a fifth of the blocks get one building, a quarter two and the rest four. These
            // cases use 3, 6 and 9 draws, this one included.
            const float shape = rng.value();
            if (shape < 0.2f) {
                // One block-wide building.
                building(inner, glm::vec2(2.0f * lot + kLotGap));
            } else if (shape < 0.45f) {
                // Two long ones, split east–west or north–south.
                const bool alongX = rng.value() < 0.5f;
                for (int k = 0; k < 2; ++k) {
                    const float o = static_cast<float>(k) * (lot + kLotGap);
                    if (alongX) {
                        building(inner + glm::vec2(0.0f, o), {2.0f * lot + kLotGap, lot});
                    } else {
                        building(inner + glm::vec2(o, 0.0f), {lot, 2.0f * lot + kLotGap});
                    }
                }
            } else {
                for (int k = 0; k < 4; ++k) {
                    // `k` counts through the lots in x first and then in z; the second of each
                    // starts after one lot and one alley.
                    const glm::vec2 o{static_cast<float>(k % 2) * (lot + kLotGap), static_cast<float>(k / 2) * (lot + kLotGap)};
                    building(inner + o, glm::vec2(lot));
                }
            }
        }
    }
}

// False beyond the grid, so the outskirts never count as road even in line with one.
bool CityPlan::onRoad(const glm::vec3& p) {
    if (std::abs(p.x) > halfExtent() || std::abs(p.z) > halfExtent()) return false;
    auto nearLine = [](float v) {
        const float fromFirst = v - roadCentre(0);
        // Signed distance to the nearest road line. With a pitch of 50, a point 97 from the first
        // line gives 97 - 100 = -3, which is on any road at least 6 wide.
        const float along = fromFirst - kPitch * std::round(fromFirst / kPitch);
        return std::abs(along) <= kRoadWidth * 0.5f;
    };
    return nearLine(p.x) || nearLine(p.z);
}

// Edges count as inside. Null means a road or the outskirts, and the pointer is good only as long
// as the plan.
const CityBlock* CityPlan::blockAt(const glm::vec3& p) const {
    for (const CityBlock& b : m_blocks) {
        if (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.y && p.z <= b.max.y) return &b;
    }
    return nullptr;
}

std::vector<glm::vec3> CityPlan::openGround() const {
    std::vector<glm::vec3> out;
    for (const CityBlock& b : m_blocks) {
        if (b.use == CityBlock::Use::Buildings) continue;
        const glm::vec2 c = (b.min + b.max) * 0.5f;
        // A plaza's middle lies between its ramps; a park's is its lawn.
        out.push_back({c.x, kPavementHeight, c.y});
    }
    return out;
}

namespace {
// `takesIn` tells whether the name needs "in" before it: "in the docks", but plain "downtown".
struct District {
    std::string name;
    bool takesIn;
};
const std::array<District, CityPlan::kDistricts>& districts() {
    // Rows from the south, columns from the west.
    static const std::array<District, CityPlan::kDistricts> d{{
        {"the market", true},
        {"the harbour", true},
        {"the docks", true},
        {"the old town", true},
        {"downtown", false},
        {"the factory district", true},
        {"the heights", true},
        {"uptown", false},
        {"the rail yards", true},
    }};
    return d;
}
}  // namespace

// Cuts the grid into three by three. The middle of the city gives 1 * 3 + 1 = 4, downtown. The far
// edge would give a fourth part, so the clamp puts it, and points outside the grid, into the
// nearest outer one. The name table must keep this order.
int CityPlan::districtOf(const glm::vec3& p) {
    auto third = [](float v) {
        const float t = (v + halfExtent()) / extent();
        return std::clamp(static_cast<int>(std::floor(t * 3.0f)), 0, 2);
    };
    return third(p.z) * 3 + third(p.x);
}

const std::string& CityPlan::districtName(const glm::vec3& p) { return districts()[static_cast<size_t>(districtOf(p))].name; }

std::string CityPlan::inDistrict(const glm::vec3& p) {
    const District& d = districts()[static_cast<size_t>(districtOf(p))];
    return d.takesIn ? "in " + d.name : d.name;
}

// Built on the first call and then shared, so pointers from blockAt on this plan stay good until
// the program ends.
const CityPlan& cityPlan() {
    static const CityPlan plan;
    return plan;
}

}  // namespace content
