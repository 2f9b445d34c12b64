// Our physics step against a bare Bullet world holding the same bodies, and
// the sphere sweep the super power runs.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/random.h"
#include "platform/scene.h"

#include "bench/floor_ratio.h"

using namespace platform;

namespace {

// 500 static boxes (four walls round a field of pillars) and 50 balls that
// never stop: no gravity, no friction, perfectly bouncy.
struct Layout {
    // The position is the centre and the size is full edge lengths, which RawWorld halves because
    // Bullet's box takes half extents.
    struct Box {
        glm::vec3 position, size;
    };
    struct Ball {
        glm::vec3 position, velocity;
    };
    std::vector<Box> boxes;
    std::vector<Ball> balls;

    // The fixed seed gives the same arena on every run. All draws come from one sequence, so
    // adding one shifts every pillar and ball after it.
    Layout() {
        Random r(11);
        // Inner faces stand at 100 (101 less half of 2). The 204 m walls reach 102 each way, past
        // the side walls, which closes the corners.
        boxes.push_back({{0, 2, 101}, {204, 4, 2}});
        boxes.push_back({{0, 2, -101}, {204, 4, 2}});
        boxes.push_back({{101, 2, 0}, {2, 4, 200}});
        boxes.push_back({{-101, 2, 0}, {2, 4, 200}});
        // The four walls count towards the 500, so 496 pillars are added; they may overlap.
        while (boxes.size() < 500) {
            const glm::vec3 p(r.range(-95.0f, 95.0f), 2.0f, r.range(-95.0f, 95.0f));
            boxes.push_back({p, {r.range(1.0f, 4.0f), 4.0f, r.range(1.0f, 4.0f)}});
        }
        for (int i = 0; i < 50; ++i) {
            const glm::vec2 d = r.insideUnitCircle();
            // Ball 10 starts at x = -90 + 36 = -54 and z = 98 - 3 * 3 = 89. The random part is at
            // most 12 long, so with the drift of -8 the z speed lies between -20 and 4.
            balls.push_back({{-90.0f + 3.6f * i, 2.0f, 98.0f - 3.0f * (i % 7)}, glm::vec3(d.x, 0, d.y) * 12.0f + glm::vec3(1, 0, -8)});
        }
    }
};

// Built on the first call and then shared, so both worlds read the same boxes and balls.
const Layout& layout() {
    static const Layout l;
    return l;
}

struct OurWorld {
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;

    OurWorld() {
        Log::setEcho(false);
        catalog.add("Arena", 0, [](Scene& scene) {
            for (const auto& b : layout().boxes) {
                auto& o = scene.createObject("Pillar");
                o.transform().setPosition(b.position);
                o.addComponent<BoxCollider>().size = b.size;
            }
            for (const auto& b : layout().balls) {
                auto& o = scene.createObject("Ball");
                o.transform().setPosition(b.position);
                auto& c = o.addComponent<SphereCollider>();
                c.radius = 0.5f;
                // The boxes set no material of their own, so the ball's has to win: Minimum holds
                // friction at its 0, and Maximum keeps the bounce from falling below its 1.
                c.setMaterial({0.0f, 1.0f, MaterialCombine::Minimum, MaterialCombine::Maximum});
                auto& rb = o.addComponent<Rigidbody>();
                rb.useGravity = false;
                rb.angularDrag = 0.0f;
                rb.velocity = b.velocity;
            }
        });
        engine = std::make_unique<Engine>(catalog);
        engine->loadScene("Arena");
        // Ten steps before any timing, matched in RawWorld so both worlds enter the loop equally
        // far along.
        for (int i = 0; i < 10; ++i) step();
    }
    void step() { engine->step(Time::kFixedStep); }
};

// Declaration order matters: the world points at the four objects above it, which must outlive it,
// and bodies go before the shapes they use.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        world.setGravity(btVector3(0, 0, 0));
        for (const auto& b : layout().boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            add(0.0f, shapes.back().get(), b.position, glm::vec3(0.0f));
        }
        for (const auto& b : layout().balls) {
            shapes.push_back(std::make_unique<btSphereShape>(0.5f));
            add(1.0f, shapes.back().get(), b.position, b.velocity);
        }
        for (int i = 0; i < 10; ++i) step();
    }
    // Mass 0 makes a body static in Bullet, so it needs no inertia. With no motion state, the
    // start transform alone places it.
    void add(float mass, btCollisionShape* shape, glm::vec3 p, glm::vec3 v) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_friction = 0.0f;
        // Bullet multiplies the restitution of the two bodies, so the boxes need 1 as well: a box
        // at 0 would give 1 * 0 = 0 and no bounce.
        info.m_restitution = 1.0f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setLinearVelocity(btVector3(v.x, v.y, v.z));
        bodies.back()->setSleepingThresholds(0.2f, 0.2f);
        world.addRigidBody(bodies.back().get());
    }
    // With 0 substeps Bullet takes one step of exactly the given length and carries no time over.
    void step() { world.stepSimulation(Time::kFixedStep, 0); }
    // The bodies are destroyed before the world, being declared after it, so they leave it first;
    // otherwise its destructor would reach freed bodies.
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_OurPhysicsStep(benchmark::State& state) {
    // This loop times a whole engine frame, unlike the ratio benchmark, which calls the physics
    // world directly.
    OurWorld ours;
    for (auto _ : state) ours.step();
    state.counters["touching"] = static_cast<double>(PhysicsWorld::of(*ours.engine).touchingPairs());
}
BENCHMARK(BM_OurPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    RawWorld raw;
    for (auto _ : state) raw.step();
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// One physics step of ours (sync in, Bullet's step, sync out, contacts)
// against the bare world's step, in turns. Ours is stepped through the world
// rather than the engine's frame so both sides take exactly one Bullet step.
void BM_PhysicsStepOverFloor(benchmark::State& state) {
    OurWorld ours;
    RawWorld raw;
    PhysicsWorld& world = PhysicsWorld::of(*ours.engine);
    Scene& scene = *ours.engine->activeScene();
    bench::FloorRatio ratio("physics.step");
    for (auto _ : state) {
        ratio.turn([&] { world.simulate(scene, Time::kFixedStep); }, [&] { raw.step(); });
    }
    state.counters["touching"] = static_cast<double>(world.touchingPairs());
    ratio.report(state);
}
BENCHMARK(BM_PhysicsStepOverFloor)->Unit(benchmark::kMillisecond)->Iterations(3000);

void BM_OverlapSphere1000(benchmark::State& state) {
    OurWorld ours;
    PhysicsWorld& world = PhysicsWorld::of(*ours.engine);
    // The centres are drawn before timing and the world is not stepped in the loop, so every
    // iteration repeats the same 1000 queries.
    Random r(5);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 1000; ++i) centres.emplace_back(r.range(-90.0f, 90.0f), 2.0f, r.range(-90.0f, 90.0f));
    std::vector<Collider*> found;
    size_t total = 0;
    for (auto _ : state) {
        for (const auto& c : centres) total += world.overlapSphere(c, 35.0f, found);
    }
    state.counters["found_per_query"] =
        static_cast<double>(total) / (static_cast<double>(state.iterations()) * 1000.0);
}
// One iteration is 1000 queries, so the milliseconds reported read directly as microseconds per
// query.
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runWithRatios(argc, argv); }
