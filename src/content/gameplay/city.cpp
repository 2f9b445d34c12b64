/*
 * Turns the shared city plan into scene objects: ground, roads, blocks, buildings and ramps under
 * one "City" root. What is seen and what is solid are mostly built apart: the ground, road and
 * block meshes have no colliders, and invisible floor slabs with holes under the buildings carry
 * everything that walks or drives. Buildings and ramps get colliders on their own meshes.
 * Navigation is attached to the root last and builds its mesh when it starts, from the finished
 * scene. The level bounds and the sky's haze are separate helpers.
 */
#include "content/gameplay/city.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/gameplay/city_navigation.h"
#include "content/gameplay/city_plan.h"
#include "content/stage.h"
#include "level/level_data.h"
#include "platform/log.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/render/components.h"

using namespace platform;
using content::CityBlock;
using content::CityPlan;

namespace {

constexpr glm::vec4 kGrass{0.36f, 0.52f, 0.30f, 1.0f};
constexpr glm::vec4 kOutskirts{0.55f, 0.56f, 0.48f, 1.0f};
constexpr glm::vec4 kAsphalt{0.20f, 0.21f, 0.23f, 1.0f};
constexpr glm::vec4 kPavement{0.62f, 0.61f, 0.58f, 1.0f};
constexpr glm::vec4 kPlazaStone{0.74f, 0.70f, 0.62f, 1.0f};
constexpr glm::vec4 kLaneWhite{0.92f, 0.92f, 0.88f, 1.0f};
constexpr glm::vec4 kKerbYellow{0.90f, 0.74f, 0.20f, 1.0f};
constexpr glm::vec4 kRoof{0.30f, 0.30f, 0.33f, 1.0f};
constexpr glm::vec4 kRampColour{0.88f, 0.48f, 0.16f, 1.0f};
constexpr glm::vec4 kLampPost{0.22f, 0.24f, 0.26f, 1.0f};
constexpr glm::vec4 kLampGlass{1.0f, 0.95f, 0.78f, 1.0f};
constexpr glm::vec3 kLampGlow{0.9f, 0.8f, 0.5f};
constexpr glm::vec4 kTrunk{0.42f, 0.30f, 0.20f, 1.0f};
constexpr glm::vec4 kLeaves{0.22f, 0.46f, 0.22f, 1.0f};

// Marks are 0.01 thick and centred here, so they span 0.020 to 0.030 and clear the asphalt's top
// at 0.015; any lower and the two surfaces would flicker.
constexpr float kMarkingHeight = 0.025f;  // paint above the asphalt's top
constexpr float kAsphaltTop = 0.015f;
constexpr float kDash = 3.0f, kDashGap = 3.0f;
constexpr float kFloorHeight = 3.0f;  // of a facade's row of windows

// Takes `at` as a world position but sets the scale locally, so the parent must be an unscaled
// group or the part would be stretched. It adds looks only; a caller that wants it solid adds a
// collider.
Object& part(Scene& scene, Object& parent, const std::string& name, PrimitiveShape shape, const glm::vec4& colour,
             const glm::vec3& at, const glm::vec3& scale) {
    Object& o = scene.createObject(name, &parent);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    content::addMesh(o, shape, colour);
    return o;
}

void solidBox(Object& o, const std::string& tag = {}) {
    o.addComponent<BoxCollider>();  // a unit box, scaled with the object
    if (!tag.empty()) o.setTag(tag);
}

// An invisible solid slab from `lo` to `hi` (x, z) and from y0 to y1.
void groundPiece(Scene& scene, Object& parent, glm::vec2 lo, glm::vec2 hi, float y0, float y1) {
    // Drops slivers under a centimetre on either side, as well as empty or reversed ranges, which
    // would give a collider with no area or a negative scale.
    if (hi.x - lo.x < 0.01f || hi.y - lo.y < 0.01f) return;
    Object& o = scene.createObject("Floor", &parent);
    // The y of `lo` and `hi` is the world's z. A slab from -1 to 0 has its centre at -0.5 and its
    // height 1, leaving the walking surface at y1.
    o.transform().setPosition({(lo.x + hi.x) * 0.5f, (y0 + y1) * 0.5f, (lo.y + hi.y) * 0.5f});
    o.transform().setLocalScale({hi.x - lo.x, y1 - y0, hi.y - lo.y});
    solidBox(o);
}

// The walkable floor leaves out every building's footprint. A floor under a
// building would be walkable ground inside it (the mesh builder sees
// surfaces, not solids) where agents and spawns could land.
void buildFloors(Scene& scene, Object& city, const CityPlan& plan) {
    Object& floors = scene.createObject("Floors", &city);
    // `half` is the edge of the road grid and `far` the edge of the outskirts beyond it.
    const float half = CityPlan::halfExtent(), far = half + CityPlan::kOutskirts;
    // The outskirts as a ring round the grid.
    groundPiece(scene, floors, {-far, -far}, {far, -half}, -1.0f, 0.0f);
    groundPiece(scene, floors, {-far, half}, {far, far}, -1.0f, 0.0f);
    // The side strips run only between -half and half, because the two strips above already take
    // the corners.
    groundPiece(scene, floors, {-far, -half}, {-half, half}, -1.0f, 0.0f);
    groundPiece(scene, floors, {half, -half}, {far, half}, -1.0f, 0.0f);
    for (int i = 0; i < CityPlan::kRoads; ++i) {
        // Road slabs cross at the junctions, which is harmless as both have their top at 0.
        const float c = CityPlan::roadCentre(i), w = CityPlan::kRoadWidth * 0.5f;
        groundPiece(scene, floors, {c - w, -half}, {c + w, half}, -1.0f, 0.0f);
        groundPiece(scene, floors, {-half, c - w}, {half, c + w}, -1.0f, 0.0f);
    }
    // Each block's pavement: the cells of the grid its buildings' edges
    // make that no building covers, merged along each row.
    for (const CityBlock& b : plan.blocks()) {
        std::vector<const content::CityBuilding*> inside;
        // The block's own edges start the lists, so a block without buildings still gives one cell
        // covering all of it.
        std::vector<float> xs{b.min.x, b.max.x}, zs{b.min.y, b.max.y};
        for (const auto& building : plan.buildings()) {
            // Compares addresses, so blockAt has to return a pointer into the same list this loop
            // walks. A building belongs to the block that holds its centre.
            if (plan.blockAt(building.centre) != &b) continue;
            inside.push_back(&building);
            xs.insert(xs.end(), {building.centre.x - building.size.x * 0.5f, building.centre.x + building.size.x * 0.5f});
            zs.insert(zs.end(), {building.centre.z - building.size.z * 0.5f, building.centre.z + building.size.z * 0.5f});
        }
        // Sorting must come first, since unique removes only neighbouring repeats. Buildings lined
        // up on one edge then share a single cut instead of making a cell of no width.
        std::sort(xs.begin(), xs.end());
        std::sort(zs.begin(), zs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
        // Only ever asked about the middle of a cell. As every building edge is a cut, a cell is
        // wholly inside a building or wholly outside it, and one point settles it.
        auto covered = [&](float x, float z) {
            for (const auto* building : inside) {
                if (std::abs(x - building->centre.x) < building->size.x * 0.5f && std::abs(z - building->centre.z) < building->size.z * 0.5f) {
                    return true;
                }
            }
            return false;
        };
        for (size_t zi = 0; zi + 1 < zs.size(); ++zi) {
            size_t runStart = 0;
            bool inRun = false;
            // Runs one step past the last cell, where `open` is false, so a run that reaches the
            // block's edge is closed too. With cuts at 0, 10, 20 and 40 and a building from 10 to
            // 20, the slabs are 0 to 10, closed at xi = 1, and 20 to 40, closed at xi = 3.
            for (size_t xi = 0; xi + 1 <= xs.size(); ++xi) {
                // The bound is tested first, which keeps xs[xi + 1] from being read on that extra
                // step.
                const bool open = xi + 1 < xs.size() && !covered((xs[xi] + xs[xi + 1]) * 0.5f, (zs[zi] + zs[zi + 1]) * 0.5f);
                if (open && !inRun) {
                    runStart = xi;
                    inRun = true;
                } else if (!open && inRun) {
                    // The top is at pavement height, level with the visible block slab, while
                    // roads stay at 0; the difference is the kerb's step.
                    groundPiece(scene, floors, {xs[runStart], zs[zi]}, {xs[xi], zs[zi + 1]}, -1.0f, CityPlan::kPavementHeight);
                    inRun = false;
                }
            }
        }
    }
}

void buildGround(Scene& scene, Object& city) {
    const float side = CityPlan::extent() + 2.0f * CityPlan::kOutskirts;
    // Centred at -0.5 and 1 thick, so its top is at 0, level with the invisible floors. It stays
    // without a collider, because a solid sheet here would also put ground under the buildings.
    Object& ground = part(scene, city, "Ground", PrimitiveShape::Box, kOutskirts, {0.0f, -0.5f, 0.0f}, {side, 1.0f, side});
    ground.getComponent<MeshRenderer>()->material.mainTexture = "Noise";
    ground.getComponent<MeshRenderer>()->material.mainTextureScale = glm::vec2(40.0f);
    // Fields to the horizon, so the fog, not the sky's underside, meets the
    // sky. Nothing stands on them, so they have no collider and the
    // navigation mesh stays the city's size.
    Object& fields = part(scene, city, "Fields", PrimitiveShape::Box, kGrass, {0.0f, -0.52f, 0.0f}, {4000.0f, 1.0f, 4000.0f});
    // The fields' top is at -0.52 + 0.5 = -0.02, just under the ground's, so the ground hides them
    // inside the city and the two don't flicker.
    fields.getComponent<MeshRenderer>()->material.mainTexture = "Noise";
    fields.getComponent<MeshRenderer>()->material.mainTextureScale = glm::vec2(200.0f);
}

void buildRoads(Scene& scene, Object& city) {
    Object& roads = scene.createObject("Roads", &city);
    const float length = CityPlan::extent();
    for (int i = 0; i < CityPlan::kRoads; ++i) {
        const float c = CityPlan::roadCentre(i);
        // One strip per road line; crossing strips share their colour, so
        // their overlap at a junction cannot flicker.
        part(scene, roads, "RoadNS" + std::to_string(i), PrimitiveShape::Box, kAsphalt, {c, kAsphaltTop - 0.01f, 0.0f},
             {CityPlan::kRoadWidth, 0.02f, length});
        part(scene, roads, "RoadEW" + std::to_string(i), PrimitiveShape::Box, kAsphalt, {0.0f, kAsphaltTop - 0.01f, c},
             {length, 0.02f, CityPlan::kRoadWidth});
    }
    // Dashed centre lines between junctions, stop lines before them.
    Object& marks = scene.createObject("Markings", &roads);
    // Half a road's width takes the marks out of the junction, and 1.5 more leaves room for the
    // stop line.
    const float clear = CityPlan::kRoadWidth * 0.5f + 1.5f;
    for (int i = 0; i < CityPlan::kRoads; ++i) {
        // `i` picks a road line and `j` the stretch between two crossings. Each pass paints that
        // stretch on the north-south road and its mirror on the east-west one, which works because
        // both directions use the same road centres.
        for (int j = 0; j + 1 < CityPlan::kRoads; ++j) {
            const float from = CityPlan::roadCentre(j) + clear, to = CityPlan::roadCentre(j + 1) - clear;
            const float c = CityPlan::roadCentre(i);
            // Paints whole dashes only and leaves the remainder bare at the far end. On a stretch
            // from 0 to 20 they start at 0, 6 and 12; one at 18 would end at 21, so it is left
            // out.
            for (float s = from; s + kDash <= to; s += kDash + kDashGap) {
                const float mid = s + kDash * 0.5f;
                part(scene, marks, "Dash", PrimitiveShape::Box, kLaneWhite, {c, kMarkingHeight, mid}, {0.25f, 0.01f, kDash});
                part(scene, marks, "Dash", PrimitiveShape::Box, kLaneWhite, {mid, kMarkingHeight, c}, {kDash, 0.01f, 0.25f});
            }
            // Stop lines on the incoming lane at both ends of the segment.
            const float half = CityPlan::kRoadWidth * 0.5f;
            // `from - 0.6` lies 0.9 beyond the crossing road's edge. The line is centred in its
            // lane and 0.4 narrower than it, leaving 0.2 free on either side. The lane changes
            // side between the two ends, and the signs are swapped on the east-west roads so that
            // traffic keeps to the same hand.
            part(scene, marks, "Stop", PrimitiveShape::Box, kLaneWhite, {c + half * 0.5f, kMarkingHeight, from - 0.6f},
                 {half - 0.4f, 0.01f, 0.5f});
            part(scene, marks, "Stop", PrimitiveShape::Box, kLaneWhite, {c - half * 0.5f, kMarkingHeight, to + 0.6f},
                 {half - 0.4f, 0.01f, 0.5f});
            part(scene, marks, "Stop", PrimitiveShape::Box, kLaneWhite, {from - 0.6f, kMarkingHeight, c - half * 0.5f},
                 {0.5f, 0.01f, half - 0.4f});
            part(scene, marks, "Stop", PrimitiveShape::Box, kLaneWhite, {to + 0.6f, kMarkingHeight, c + half * 0.5f},
                 {0.5f, 0.01f, half - 0.4f});
        }
    }
}

void lamp(Scene& scene, Object& parent, const glm::vec3& at) {
    Object& post = part(scene, parent, "LampPost", PrimitiveShape::Cylinder, kLampPost, at + glm::vec3(0.0f, 3.0f, 0.0f),
                        {0.25f, 3.0f, 0.25f});
    auto& collider = post.addComponent<CylinderCollider>();
    // Radius and height are in the post's own units and scale with it: height 2 times 3 gives a
    // post 6 high, standing on `at` because its centre is raised by 3. The lamp head above has no
    // collider.
    collider.radius = 0.5f;
    collider.height = 2.0f;
    Object& head = part(scene, parent, "LampHead", PrimitiveShape::Sphere, kLampGlass, at + glm::vec3(0.0f, 6.2f, 0.0f),
                        glm::vec3(0.7f));
    head.getComponent<MeshRenderer>()->setEmission(kLampGlow.r, kLampGlow.g, kLampGlow.b);
}

void tree(Scene& scene, Object& parent, const glm::vec3& at, float size) {
    Object& trunk = part(scene, parent, "Trunk", PrimitiveShape::Cylinder, kTrunk, at + glm::vec3(0.0f, 1.5f * size, 0.0f),
                         {0.5f * size, 1.5f * size, 0.5f * size});
    // Only the trunk is solid, so the canopy doesn't block anything. `size` scales heights and
    // widths alike, which keeps the canopy seated on the trunk.
    auto& collider = trunk.addComponent<CylinderCollider>();
    collider.radius = 0.5f;
    collider.height = 2.0f;
    part(scene, parent, "Canopy", PrimitiveShape::Sphere, kLeaves, at + glm::vec3(0.0f, 4.2f * size, 0.0f),
         glm::vec3(4.0f * size, 3.6f * size, 4.0f * size));
}

void buildBlocks(Scene& scene, Object& city, const CityPlan& plan) {
    Object& blocks = scene.createObject("Blocks", &city);
    for (const CityBlock& b : plan.blocks()) {
        // Block corners are 2D, so c.y and size.y here are measured along the world's z.
        const glm::vec2 c = (b.min + b.max) * 0.5f;
        const glm::vec2 size = b.max - b.min;
        const glm::vec4 top = b.use == CityBlock::Use::Park ? kGrass : b.use == CityBlock::Use::Plaza ? kPlazaStone : kPavement;
        Object& slab = part(scene, blocks, "Block" + std::to_string(b.column) + "_" + std::to_string(b.row), PrimitiveShape::Box,
                            top, {c.x, CityPlan::kPavementHeight * 0.5f, c.y},
                            {size.x, CityPlan::kPavementHeight, size.y});
        if (b.use == CityBlock::Use::Plaza) {
            slab.getComponent<MeshRenderer>()->material.mainTexture = "Checker";
            slab.getComponent<MeshRenderer>()->material.mainTextureScale = glm::vec2(4.0f);
        }
        // Yellow kerbs read the block's edge from any height.
        for (int k = 0; k < 4; ++k) {
            // k = 0 and 1 are the edges running along x, at the low and high z; k = 2 and 3 run
            // along z.
            const bool alongX = k < 2;
            const float edge = k % 2 == 0 ? -0.5f : 0.5f;
            // Taking off the kerb's width of 0.3 keeps it inside the block: for a side of 40 the
            // centre is 19.85 out, and the kerb ends exactly at 20.
            const glm::vec3 at = alongX ? glm::vec3(c.x, CityPlan::kPavementHeight + 0.005f, c.y + edge * (size.y - 0.3f))
                                        : glm::vec3(c.x + edge * (size.x - 0.3f), CityPlan::kPavementHeight + 0.005f, c.y);
            part(scene, blocks, "Kerb", PrimitiveShape::Box, kKerbYellow, at,
                 alongX ? glm::vec3(size.x, 0.02f, 0.3f) : glm::vec3(0.3f, 0.02f, size.y));
        }
        const float ground = CityPlan::kPavementHeight;
        if (b.use != CityBlock::Use::Park) {
            // Lamps at the corners of the pavement, facing the junctions.
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the x side and bit 1 the z side, so 0 to 3 visit each corner
                // once, 1.2 in from both edges.
                const glm::vec2 corner{k % 2 ? b.max.x - 1.2f : b.min.x + 1.2f, k / 2 ? b.max.y - 1.2f : b.min.y + 1.2f};
                lamp(scene, blocks, {corner.x, ground, corner.y});
            }
        } else {
            // A loose grove, regular enough to walk between the trunks.
            for (int k = 0; k < 9; ++k) {
                const float fx = static_cast<float>(k % 3) - 1.0f, fz = static_cast<float>(k / 3) - 1.0f;
                // A sine of the tree and block numbers rather than a random draw, so each build
                // gives the same grove. The shift is at most 2 either way, so trees 12 apart in a
                // row stay at least 8 apart.
                const float jitter = std::sin(static_cast<float>(k * 7 + b.column * 3 + b.row)) * 2.0f;
                tree(scene, blocks, {c.x + fx * 12.0f + jitter, ground, c.y + fz * 12.0f - jitter}, 0.8f + 0.1f * static_cast<float>(k % 3));
            }
        }
    }
}

void buildBuildings(Scene& scene, Object& city, const CityPlan& plan) {
    Object& buildings = scene.createObject("Buildings", &city);
    int n = 0;
    for (const auto& b : plan.buildings()) {
        // The plan's centre is at the building's foot, so the box is raised by half its height to
        // stand there.
        Object& body = part(scene, buildings, "Building" + std::to_string(n++), PrimitiveShape::Box, b.colour,
                            b.centre + glm::vec3(0.0f, b.size.y * 0.5f, 0.0f), b.size);
        // The pattern tiles as often across as up, so its rows follow the
        // height: one row of windows a floor.
        MeshRenderer& walls = *body.getComponent<MeshRenderer>();
        // Solid blocks: what stands behind them from the camera is not drawn.
        walls.occludes = true;
        Material& m = walls.material;
        m.mainTexture = "Windows";
        // One repeat of the pattern spans six floors, or 18 units. A height of 36 gives 2 repeats;
        // a height of 5 rounds to 0 and is held at 1, so that low buildings still show windows.
        m.mainTextureScale = glm::vec2(std::max(1.0f, std::round(b.size.y / (6.0f * kFloorHeight))));
        // The only collider of a building; the roof and its plant are looks alone. The footprint
        // must stay the one buildFloors cuts out, or gaps or walkable ground would appear at the
        // walls.
        solidBox(body, "Buildings");
        part(scene, buildings, "Roof", PrimitiveShape::Box, kRoof, b.centre + glm::vec3(0.0f, b.size.y + 0.3f, 0.0f),
             {b.size.x + 0.6f, 0.6f, b.size.z + 0.6f});
        if (b.size.y > 40.0f) {
            // Plant on the roofs of the towers breaks their skyline.
            part(scene, buildings, "RoofPlant", PrimitiveShape::Box, kRoof, b.centre + glm::vec3(b.size.x * 0.15f, b.size.y + 1.6f, -b.size.z * 0.1f),
                 {b.size.x * 0.35f, 2.0f, b.size.z * 0.3f});
        }
    }
}

void buildRamps(Scene& scene, Object& city, const CityPlan& plan) {
    Object& ramps = scene.createObject("Ramps", &city);
    for (const auto& r : plan.ramps()) {
        Object& ramp = part(scene, ramps, "Ramp", PrimitiveShape::Box, kRampColour, r.centre, r.size);
        // Set after the position and scale; the box collider belongs to the same object, so the
        // solid slope tilts with the visible one.
        ramp.transform().setEulerAngles({r.pitchDegrees, r.yawDegrees, 0.0f});
        ramp.getComponent<MeshRenderer>()->material.mainTexture = "Stripes";
        solidBox(ramp);
    }
}

}  // namespace

LevelBounds cityLevelBounds() {
    // The same outer edge as the floors in buildFloors, so the bounds end where the ground does.
    const float half = content::CityPlan::halfExtent() + content::CityPlan::kOutskirts;
    return {{-half, -5.0f, -half}, {half, 150.0f, half}};
}

void buildCity(Scene& scene) {
    const CityPlan& plan = content::cityPlan();
    Object& city = scene.createObject("City");
    buildGround(scene, city);
    buildFloors(scene, city, plan);
    buildRoads(scene, city);
    buildBlocks(scene, city, plan);
    buildBuildings(scene, city, plan);
    buildRamps(scene, city, plan);
    // Added once all the colliders are in place; the mesh itself is built later, in onStart.
    city.addComponent<CityNavigation>();
}

void CityNavigation::onStart() {
    NavMesh& nav = NavMesh::of(scene());
    // A mesh already built for this scene is kept and merely counted. If the build fails, the
    // error is logged and `polygons` keeps its earlier value.
    if (!nav.built() && !nav.build(scene())) {
        Log::error("city: the navigation mesh could not be built");
        return;
    }
    polygons = nav.polygonCount();
}

MECHDRIVE_CLASS(CityNavigation) { cls.field("polygons", &CityNavigation::polygons); }

void hazeSkyIntoFog(Sky& sky) {
    // Read before anything is changed, because the lines below overwrite the settings these
    // colours are resolved from.
    const Sky::Colors day = sky.resolved();
    sky.material = "Custom";
    sky.topColor = day.top;
    sky.horizonColor = day.horizon;
    // The ground half takes the horizon's colour, so below the skyline the sky has the same tone
    // as the haze and shows no dark band.
    sky.groundColor = day.horizon;
    sky.ambientColor = day.ambient;
    sky.fogDensity = day.fog;
}
