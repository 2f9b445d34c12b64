/*
 * Builds a tiled walkable mesh from a scene's static colliders with Recast and serves Detour
 * queries and the agent crowd from it. The build gathers triangles, sizes a tile grid, builds
 * tiles on several threads and adds them in order, then creates the query and the crowd. It runs
 * on an explicit call or lazily through ensureBuilt, and a failure is remembered so that it is not
 * retried every step. Agents register themselves and survive a rebuild, but lose their crowd index
 * and are placed again at the next physics step.
 */
#include "platform/nav/navmesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/log.h"
#include "platform/scene.h"

namespace platform {

namespace {

// Detour's filter passes a polygon only when it shares a flag with the filter's include mask, so
// one without flags is never found or crossed.
constexpr unsigned short kWalkFlag = 1;

bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The triangles of one collider and where they lie, so a tile only
// rasterizes what reaches it.
struct Piece {
    // Counted in triangles; the offset into the index list is three times this.
    int firstTri = 0;
    int triCount = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

// Frees a Recast object on every early return of buildTile. Copying is disabled because two owners
// would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// One tile of the mesh: Recast's usual pipeline over the pieces that reach it.
unsigned char* buildTile(rcContext& ctx, const rcConfig& base, int tx, int ty, const float* meshMin,
                         const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<Piece>& pieces,
                         const NavBuildSettings& s, int& dataSize, bool& tooBig) {
    // A private copy, because base is shared by all the worker threads.
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Each tile is built with a border so that it fits its neighbours. With 64 cells of 0.25 and a
    // border of 5, tile 1 covers 16 to 32 and is built from 14.75 to 33.25.
    cfg.bmin[0] = meshMin[0] + static_cast<float>(tx) * tileWorld - pad;
    cfg.bmin[2] = meshMin[2] + static_cast<float>(ty) * tileWorld - pad;
    cfg.bmax[0] = meshMin[0] + static_cast<float>(tx + 1) * tileWorld + pad;
    cfg.bmax[2] = meshMin[2] + static_cast<float>(ty + 1) * tileWorld + pad;

    std::vector<int> local;
    // Keeps triangles of pieces whose box touches the padded tile in x and z. The indices still
    // point into the whole vertex list, so no vertices are copied.
    for (const Piece& p : pieces) {
        if (p.bmax[0] < cfg.bmin[0] || p.bmin[0] > cfg.bmax[0] || p.bmax[2] < cfg.bmin[2] || p.bmin[2] > cfg.bmax[2]) continue;
        local.insert(local.end(), tris.begin() + p.firstTri * 3, tris.begin() + (p.firstTri + p.triCount) * 3);
    }
    // Null without tooBig covers an empty tile as well as a failed step; build passes over both.
    if (local.empty()) return nullptr;
    const int nt = static_cast<int>(local.size() / 3);
    const int nv = static_cast<int>(verts.size() / 3);

    Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    // Zero means not walkable. Triangles that are too steep keep it, yet are still rasterized, so
    // they block what lies under them.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, local.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, local.data(), areas.data(), nt, *hf, cfg.walkableClimb)) return nullptr;
    // This filter can make spans walkable again, so it runs before the ledge filter, whose result
    // it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return nullptr;
    // Shrinks the walkable area by the agent's radius, so a path can treat the agent as a point
    // without its sides cutting into walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    // Region building reads this field, so the order of these two calls is fixed.
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
    if (cset->nconts == 0) return nullptr;
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    if (pmesh->npolys == 0) return nullptr;
    // Detour stores vertex indices in 16 bits. The separate flag lets build report this tile
    // instead of taking it for an empty one.
    if (pmesh->nverts >= 0xffff) {
        tooBig = true;
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flags start out as zero, and without this step every query would skip the polygon.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    // World units here, unlike the cell counts under similar names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Allocated by Detour; the caller owns it until addTile accepts it.
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return nullptr;
    return data;
}

// The smallest number of bits whose power of two reaches n: 1 gives 0, 5 gives 3 and 8 gives 3.
int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

NavBuildSettings checked(const NavBuildSettings& in) {
    NavBuildSettings s = in;
    const NavBuildSettings d;
    auto fix = [](float& v, float fallback, const char* name) {
        // Written as a negated test so that NaN is caught too.
        if (!(std::isfinite(v) && v > 0.0f)) {
            Log::error(std::string("navigation mesh: ") + name + " must be above 0; using the default");
            v = fallback;
        }
    };
    fix(s.cellSize, d.cellSize, "cell size");
    fix(s.cellHeight, d.cellHeight, "cell height");
    fix(s.agentRadius, d.agentRadius, "agent radius");
    fix(s.agentHeight, d.agentHeight, "agent height");
    fix(s.agentMaxSlope, d.agentMaxSlope, "max slope");
    // Zero is valid here, for agents that cannot step up at all, so this value does not go through
    // fix.
    if (!(std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0.0f)) s.agentMaxClimb = d.agentMaxClimb;
    if (s.tileSize < 16) s.tileSize = 16;
    if (s.maxAgents < 1) s.maxAgents = d.maxAgents;
    return s;
}

}  // namespace

// Detour allocates these with its own allocator, so they must go back through its free functions
// and not through delete.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavMesh::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavMesh::NavMesh() : m_filter(std::make_unique<dtQueryFilter>()) {}

// Agents that outlive the system must not reach back into it from onDisable or their destructor.
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : m_agents) {
        a->m_crowdIndex = -1;
        a->m_nav = nullptr;
    }
}

NavMesh& NavMesh::of(Engine& engine) {
    NavMesh& nav = engine.ensureSystem<NavMesh>();
    // Made after its scene loaded: that scene is the one it serves.
    if (!nav.m_scene) nav.m_scene = engine.activeScene();
    return nav;
}
NavMesh& NavMesh::of(Scene& scene) { return of(scene.engine()); }

const dtQueryFilter& NavMesh::filter() const { return *m_filter; }

// The crowd and the query hold pointers to the mesh, so the mesh goes last. Agents stay registered
// with their wanted destinations, and only their places in the crowd are lost.
void NavMesh::clear() {
    for (NavMeshAgent* a : m_agents) a->m_crowdIndex = -1;
    m_crowd.reset();
    m_query.reset();
    m_mesh.reset();
}

// Throws away the old mesh first, so a failed build leaves none. An explicit call tries again even
// after an earlier failure, unlike ensureBuilt.
bool NavMesh::build(Scene& scene, const NavBuildSettings& settings) {
    clear();
    m_scene = &scene;
    m_settings = checked(settings);
    const NavBuildSettings& s = m_settings;

    PhysicsWorld& world = PhysicsWorld::of(scene);
    world.flush();
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<Piece> pieces;
    for (Collider* c : world.staticColliders()) {
        // The number of vertices before this collider, so that its box is measured over its own
        // vertices alone.
        const size_t v0 = verts.size() / 3;
        Piece p;
        p.firstTri = static_cast<int>(tris.size() / 3);
        c->appendTriangles(verts, tris);
        p.triCount = static_cast<int>(tris.size() / 3) - p.firstTri;
        if (p.triCount == 0) continue;
        rcCalcBounds(verts.data() + v0 * 3, static_cast<int>(verts.size() / 3 - v0), p.bmin, p.bmax);
        pieces.push_back(p);
    }
    if (tris.empty()) {
        Log::warning("navigation mesh: scene \"" + scene.name() + "\" has no static colliders to walk on");
        m_buildFailed = true;
        return false;
    }

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), bmin, bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Rounds up so a partly filled last tile is counted: 130 cells at 64 per tile make 3 tiles.
    const int tw = (gw + s.tileSize - 1) / s.tileSize;
    const int th = (gh + s.tileSize - 1) / s.tileSize;
    // A 32-bit Detour reference packs tile, polygon and a salt of at least 10 bits, which leaves
    // 22 to share. 100 tiles take 7 bits and leave 15, or 32768 polygons per tile; the cap of 14
    // keeps at least 256.
    const int tileBits = std::min(bitsFor(tw * th), 14);
    const int polyBits = 22 - tileBits;
    if (tw * th > (1 << tileBits)) {
        Log::error("navigation mesh: the level needs " + std::to_string(tw * th) +
                   " tiles, more than fit; use a bigger tile or cell size");
        m_buildFailed = true;
        return false;
    }

    dtNavMeshParams params{};
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    m_mesh.reset(dtAllocNavMesh());
    if (!m_mesh || dtStatusFailed(m_mesh->init(&params))) {
        Log::error("navigation mesh: Detour could not set up the mesh");
        clear();
        m_buildFailed = true;
        return false;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the mesh never promises more room than
    // the agent has. With cells of 0.25, a radius of 0.6 becomes 3 cells and a climb of 0.6
    // becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: isolated regions under 64 are dropped, and those under 400 are merged into a
    // neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Every tile spans the full height of the level; buildTile fills in only x and z.
    cfg.bmin[1] = bmin[1];
    cfg.bmax[1] = bmax[1];

    // Tiles do not depend on each other: build them on several threads, then
    // add them in a fixed order so the mesh is the same on every run.
    struct Result {
        // One slot per tile, written only by the thread that took its index, so no lock is needed.
        unsigned char* data = nullptr;
        int size = 0;
        bool tooBig = false;
    };
    const int total = tw * th;
    std::vector<Result> results(static_cast<size_t>(total));
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);
        // The shared counter hands out each index once, so a thread that gets easy tiles simply
        // takes more of them. Index 5 in a grid 3 wide is tile 2,1.
        for (int i = next++; i < total; i = next++) {
            Result& r = results[static_cast<size_t>(i)];
            r.data = buildTile(ctx, cfg, i % tw, i / tw, bmin, verts, tris, pieces, s, r.size, r.tooBig);
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread does its
    // share too, so the pool below holds one thread fewer.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(8, total));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // No result may be read, nor the captured locals go away, before every worker is done.
    for (auto& t : pool) t.join();

    int tiles = 0;
    for (int i = 0; i < total; ++i) {
        Result& r = results[static_cast<size_t>(i)];
        if (r.tooBig) {
            Log::error("navigation mesh: tile " + std::to_string(i % tw) + "," + std::to_string(i / tw) +
                       " has too many vertices; left out (use a smaller tile size)");
        }
        if (!r.data) continue;
        // With this flag the mesh frees the data itself once the tile is added. A refused tile
        // stays ours and is freed here.
        if (dtStatusFailed(m_mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(r.data);
            continue;
        }
        ++tiles;
    }
    if (tiles == 0) {
        Log::warning("navigation mesh: nothing in scene \"" + scene.name() + "\" is walkable");
        clear();
        m_buildFailed = true;
        return false;
    }

    m_query.reset(dtAllocNavMeshQuery());
    // The size of the search node pool; a search that uses it up returns a path to the nearest
    // point it reached.
    m_query->init(m_mesh.get(), 4096);
    m_crowd.reset(dtAllocCrowd());
    // The second value is the largest agent radius the crowd plans for: an agent radius of 0.5
    // gives 2, one of 1.5 gives 3.
    m_crowd->init(s.maxAgents, std::max(2.0f, s.agentRadius * 2.0f), m_mesh.get());
    // Cheaper avoidance than Detour's default: enough for street crowds.
    dtObstacleAvoidanceParams avoid = *m_crowd->getObstacleAvoidanceParams(0);
    // Slot 0 is the one NavMeshAgent::crowdParams selects, so this applies to every agent.
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    m_crowd->setObstacleAvoidanceParams(0, &avoid);
    m_buildFailed = false;
    Log::info("navigation mesh: " + std::to_string(tiles) + " tiles, " + std::to_string(polygonCount()) +
              " polygons from " + std::to_string(pieces.size()) + " colliders");
    return true;
}

// After a failed build this keeps returning false until a scene loads or build is called directly,
// so physicsStep does not repeat an expensive build.
bool NavMesh::ensureBuilt() {
    if (m_mesh) return true;
    if (!autoBuild || !m_scene || m_buildFailed) return false;
    return build(*m_scene, m_settings);
}

// Nothing is built yet: the first query or step that needs the mesh does that, using the settings
// of the last build.
void NavMesh::sceneLoaded(Scene& scene) {
    clear();
    m_scene = &scene;
    m_buildFailed = false;
}

void NavMesh::sceneUnloading(Scene&) {
    clear();
    m_scene = nullptr;
}

std::optional<NavMeshHit> NavMesh::samplePosition(const glm::vec3& point, float maxDistance) {
    if (!finite3(point) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) {
        Log::error("samplePosition: needs a finite point and a distance above 0; not found");
        return std::nullopt;
    }
    if (!ensureBuilt()) {
        Log::warning("samplePosition: there is no navigation mesh; not found");
        return std::nullopt;
    }
    // Half sizes of a box, whose corners reach beyond maxDistance: with 1, a point 0.9 away in
    // both x and z is in the box but about 1.27 off.
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be tested
    // too.
    if (dtStatusFailed(m_query->findNearestPoly(&point.x, extents, m_filter.get(), &ref, nearest)) || ref == 0) {
        return std::nullopt;
    }
    const glm::vec3 p(nearest[0], nearest[1], nearest[2]);
    const float d = glm::length(p - point);
    if (d > maxDistance) return std::nullopt;  // inside the search box, outside the sphere
    return NavMeshHit{p, d};
}

// The corners include the start and the end, both moved onto the mesh. A target that cannot be
// reached still gives true, with a path that ends as close as the search came.
bool NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    corners.clear();
    if (!finite3(from) || !finite3(to) || !ensureBuilt()) return false;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    m_query->findNearestPoly(&from.x, extents, m_filter.get(), &a, pa);
    m_query->findNearestPoly(&to.x, extents, m_filter.get(), &b, pb);
    if (!a || !b) return false;
    constexpr int kMaxPolys = 512;
    dtPolyRef path[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(m_query->findPath(a, b, pa, pb, m_filter.get(), path, &count, kMaxPolys)) || count == 0) return false;
    float end[3];
    rcVcopy(end, pb);
    // The last polygon differs from the goal's when the path is partial or was cut at 512
    // polygons. The end then moves onto that polygon, so the corners stay within the path.
    if (path[count - 1] != b) m_query->closestPointOnPoly(path[count - 1], pb, end, nullptr);
    float straight[kMaxPolys * 3];
    int n = 0;
    m_query->findStraightPath(pa, end, path, count, straight, nullptr, nullptr, &n, kMaxPolys);
    for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return n > 0;
}

int NavMesh::polygonCount() const {
    if (!m_mesh) return 0;
    int n = 0;
    const dtNavMesh& mesh = *m_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        // getMaxTiles counts slots, and an unused slot has no header.
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

int NavMesh::tileCount() const {
    if (!m_mesh) return 0;
    int n = 0;
    const dtNavMesh& mesh = *m_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

void NavMesh::debugLines(std::vector<DebugLine>& out) const {
    if (!m_mesh) return;
    const dtNavMesh& mesh = *m_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t || !t->header) continue;
        for (int p = 0; p < t->header->polyCount; ++p) {
            const dtPoly& poly = t->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* a = &t->verts[poly.verts[k] * 3];
                // The remainder closes the outline: in a polygon of 4, corner 3 joins corner 0. An
                // edge shared by two polygons is output once for each.
                const float* b = &t->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
                out.push_back({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}});
            }
        }
    }
}

void NavMesh::addAgent(NavMeshAgent& a) {
    a.m_nav = this;
    m_agents.push_back(&a);
}

void NavMesh::removeAgent(NavMeshAgent& a) {
    // Must come before m_nav is cleared, because leaveCrowd reaches the crowd through it.
    a.leaveCrowd();
    std::erase(m_agents, &a);
    a.m_nav = nullptr;
}

void NavMesh::physicsStep(Scene& scene, const Frame& step) {
    if (m_agents.empty()) return;
    if (!m_scene) m_scene = &scene;
    if (!ensureBuilt()) return;
    // Agents hand over their changes before the crowd moves and read the results after it. An
    // index stays usable if the list grows during a call, where an iterator would not.
    for (size_t i = 0; i < m_agents.size(); ++i) m_agents[i]->beforeStep();
    m_crowd->update(step.dt, nullptr);
    for (size_t i = 0; i < m_agents.size(); ++i) m_agents[i]->afterStep(step.dt);
}

}  // namespace platform
