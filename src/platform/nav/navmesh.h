#pragma once

// Navigation on Recast/Detour: a tiled mesh built from the scene's static
// colliders, point sampling, paths, and agents that walk objects along it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/physics/physics.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

struct dtCrowdAgentParams;

namespace platform {

class NavMeshAgent;

struct NavBuildSettings {
    float cellSize = 0.5f;     // voxel width; smaller is finer and slower
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;  // walls are kept this far away
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.45f;
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 128;           // cells per tile side
    int maxAgents = 512;
};

struct NavMeshHit {
    glm::vec3 position{0.0f};  // the nearest point on the mesh
    float distance = 0.0f;     // from the point asked about
};

class NavMesh : public System {
public:
    NavMesh();
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& of(Engine& engine);
    static NavMesh& of(Scene& scene);

    // Builds from the static, solid colliders the scene's physics world holds.
    // False (and a log line) when there is nothing to walk on. Agents are
    // put back on the new mesh at the next step, keeping their destinations.
    bool build(Scene& scene, const NavBuildSettings& settings = {});
    bool built() const { return m_mesh != nullptr; }
    void clear();
    const NavBuildSettings& settings() const { return m_settings; }
    // When set (the default), the first agent or query in a scene without a
    // mesh builds one from that scene.
    bool autoBuild = true;

    // The nearest point of the mesh within `maxDistance` of `point` (any
    // area); nullopt means not found.
    std::optional<NavMeshHit> samplePosition(const glm::vec3& point, float maxDistance);
    // Corner points from `from` to `to` (both snapped onto the mesh); false when
    // either end is off the mesh or no path exists. A partial path to the
    // nearest reachable point counts as a path.
    bool findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners);

    void debugLines(std::vector<DebugLine>& out) const;  // every polygon's edges
    int polygonCount() const;
    int tileCount() const;
    size_t agentCount() const { return m_agents.size(); }
    // Detour's own mesh and crowd, for code that drives Detour directly on
    // the same data (the benchmarks' floor); nullptr until built.
    dtNavMesh* detourMesh() const { return m_mesh.get(); }
    dtCrowd* detourCrowd() const { return m_crowd.get(); }

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void physicsStep(Scene& scene, const Frame& step) override;

private:
    friend class NavMeshAgent;
    bool ensureBuilt();
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    dtNavMeshQuery* query() const { return m_query.get(); }
    dtCrowd* crowd() const { return m_crowd.get(); }
    const dtQueryFilter& filter() const;

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> m_mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;
    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    std::unique_ptr<dtQueryFilter> m_filter;
    NavBuildSettings m_settings;
    Scene* m_scene = nullptr;
    bool m_buildFailed = false;
    std::vector<NavMeshAgent*> m_agents;
};

// Walks its object along the mesh. Fields may be written at any time and are
// taken in at the next physics step; setDestination acts at once.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second when turning to face where it goes
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // How hard (m/s per neighbour, at most) it is pushed away from agents
    // close by, even when no collision is coming; 0 leaves only steering.
    float separationWeight = 2.0f;
    bool isStopped = false;
    bool updatePosition = true;  // write the walked position to the transform
    bool updateRotation = true;  // turn the transform to face the way it walks
    glm::vec3 destination{0.0f};

    // Read back after every step.
    float remainingDistance = 0.0f;  // along the path's next corners to the destination
    bool hasPath = false;
    bool pathPending = false;
    glm::vec3 velocity{0.0f};

    // False (and a log line) when the point is not near the mesh.
    bool setDestination(const glm::vec3& target);
    void resetPath();
    // Moves the agent to a point on the mesh without walking there.
    bool warp(const glm::vec3& position);
    bool isOnNavMesh() const { return m_crowdIndex >= 0; }
    // Where the simulation has the agent (differs from the transform when
    // updatePosition is off).
    glm::vec3 nextPosition() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavMesh;
    void beforeStep();
    void afterStep(float dt);
    bool place(const glm::vec3& position);
    void leaveCrowd();
    bool requestTarget();
    void applyParams();
    dtCrowdAgentParams crowdParams();

    NavMesh* m_nav = nullptr;
    int m_crowdIndex = -1;
    bool m_wantsDestination = false;
    bool m_stoppedApplied = false;
    glm::vec3 m_requested{0.0f};
    glm::vec3 m_seenPosition{0.0f};
    bool m_reportedOffMesh = false;
    float m_appliedSpeed = -1.0f, m_appliedAcceleration = -1.0f, m_appliedRadius = -1.0f, m_appliedHeight = -1.0f;
    float m_appliedSeparation = -1.0f;
};

}  // namespace platform
