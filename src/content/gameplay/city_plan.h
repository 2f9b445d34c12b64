#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

// The city's layout as numbers, shared by the scene builder that puts it up
// and the level layout that places spawn points and checkpoints in it: a
// square grid of blocks with a road between every two, the outer ring
// included. World units are metres; the ground is y = 0, the city centred on
// the origin.
namespace content {

struct CityBuilding {
    glm::vec3 centre;  // of the footprint, on the pavement
    glm::vec3 size;    // width, height, depth
    glm::vec4 colour;
};

struct CityBlock {
    enum class Use { Buildings, Park, Plaza };
    int column = 0, row = 0;  // x index, z index
    glm::vec2 min{0.0f}, max{0.0f};
    Use use = Use::Buildings;
};

struct CityRamp {
    glm::vec3 centre;       // of the slab
    glm::vec3 size;         // width, thickness, length
    float yawDegrees = 0.0f;
    float pitchDegrees = 0.0f;  // the rise towards the ramp's far end
};

class CityPlan {
public:
    static constexpr int kBlocks = 8;          // per side
    static constexpr int kRoads = kBlocks + 1;  // road lines per direction
    static constexpr float kBlockSize = 40.0f;
    static constexpr float kRoadWidth = 12.0f;
    static constexpr float kPitch = kBlockSize + kRoadWidth;
    static constexpr float kPavementHeight = 0.15f;
    static constexpr float kLaneOffset = 3.0f;  // a lane's centre from the road's
    // Open ground around the grid, so the city does not end at a cliff.
    static constexpr float kOutskirts = 70.0f;

    CityPlan();

    // Side of the grid from outer road edge to outer road edge.
    static constexpr float extent() { return kBlocks * kPitch + kRoadWidth; }
    static constexpr float halfExtent() { return extent() * 0.5f; }
    // Centre line of road line i (0…kRoads-1), on x for north–south roads
    // and on z for east–west ones (the grid is square).
    static constexpr float roadCentre(int i) { return -halfExtent() + kRoadWidth * 0.5f + static_cast<float>(i) * kPitch; }
    static glm::vec3 intersection(int i, int j) { return {roadCentre(i), 0.0f, roadCentre(j)}; }
    // Whether a ground point lies on a road's carriageway.
    static bool onRoad(const glm::vec3& p);

    const std::vector<CityBlock>& blocks() const { return m_blocks; }
    const std::vector<CityBuilding>& buildings() const { return m_buildings; }
    const std::vector<CityRamp>& ramps() const { return m_ramps; }
    const CityBlock* blockAt(const glm::vec3& p) const;
    // Centres of the blocks left open (parks and plazas): ground a walker
    // or a car can reach off the road.
    std::vector<glm::vec3> openGround() const;

    // The quarter of the city a point is in, as a player reads it in a
    // mission text: "downtown", "the harbour"… (`in` gives "in the harbour").
    static const std::string& districtName(const glm::vec3& p);
    static std::string inDistrict(const glm::vec3& p);
    static int districtOf(const glm::vec3& p);
    static constexpr int kDistricts = 9;

private:
    std::vector<CityBlock> m_blocks;
    std::vector<CityBuilding> m_buildings;
    std::vector<CityRamp> m_ramps;
};

// The one city every level is played in.
const CityPlan& cityPlan();

}  // namespace content
