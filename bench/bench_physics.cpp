// Our physics step against a bare Bullet world holding the same bodies, and
// the sphere sweep the super power runs.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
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

// 500 static boxes (four walls round a field of pillars) on a ground, and 50
// balls under gravity, with no friction and bouncy, on the ground and off
// the pillars. (Perfectly bouncy balls gain energy in Bullet's solver until
// they fall through the ground; these lose some, and the bench gives them
// their speed back now and then.)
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

    Layout() {
        Random r(11);
        boxes.push_back({{0, 2, 101}, {204, 4, 2}});
        boxes.push_back({{0, 2, -101}, {204, 4, 2}});
        boxes.push_back({{101, 2, 0}, {2, 4, 200}});
        boxes.push_back({{-101, 2, 0}, {2, 4, 200}});
        while (boxes.size() < 500) {
            const glm::vec3 p(r.range(-95.0f, 95.0f), 2.0f, r.range(-95.0f, 95.0f));
            boxes.push_back({p, {r.range(1.0f, 4.0f), 4.0f, r.range(1.0f, 4.0f)}});
        }
        for (int i = 0; i < 50; ++i) {
            const glm::vec2 d = r.insideUnitCircle();
            glm::vec3 p{-90.0f + 3.6f * i, 2.0f, 98.0f - 3.0f * (i % 7)};
            // Not inside a pillar: under gravity it would be thrown out through the ground.
            while (insideABox(p, 0.6f)) p.x += 0.7f;
            balls.push_back({p, glm::vec3(d.x, 0, d.y) * 12.0f + glm::vec3(1, 0, -8)});
        }
    }
    bool insideABox(const glm::vec3& p, float margin) const {
        for (const auto& b : boxes) {
            const glm::vec3 d = glm::abs(p - b.position) - b.size * 0.5f;
            if (d.x < margin && d.y < margin && d.z < margin) return true;
        }
        return false;
    }
};

// Built on the first call and then shared, so both worlds read the same boxes and balls.
const Layout& layout() {
    static const Layout l;
    return l;
}

const glm::vec3 kGroundCentre{0.0f, -10.0f, 0.0f}, kGroundSize{220.0f, 20.0f, 220.0f};
constexpr float kBallBounce = 0.9f;

// The game's rule for the floor's contacts: a ball's material asks for the
// lesser friction and the greater bounciness of the two (Bullet would
// multiply both). The floor's bodies keep their material in Bullet's own fields.
bool floorContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1, int, int) {
    const btCollisionObject* a = w0->getCollisionObject();
    const btCollisionObject* b = w1->getCollisionObject();
    cp.m_combinedFriction = std::min(a->getFriction(), b->getFriction());
    cp.m_combinedRestitution = std::max(a->getRestitution(), b->getRestitution());
    return true;
}

struct OurWorld {
    SceneCatalog catalog;
    std::unique_ptr<Engine> engine;

    OurWorld() {
        Log::setEcho(false);
        catalog.add("Arena", 0, [](Scene& scene) {
            auto& ground = scene.createObject("Ground");
            ground.transform().setPosition(kGroundCentre);
            ground.addComponent<BoxCollider>().size = kGroundSize;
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
                c.setMaterial({0.0f, kBallBounce, MaterialCombine::Minimum, MaterialCombine::Maximum});
                auto& rb = o.addComponent<Rigidbody>();
                rb.angularDrag = 0.0f;
                rb.velocity = b.velocity;
            }
        });
        engine = std::make_unique<Engine>(catalog);
        engine->loadScene("Arena");
        for (int i = 0; i < 10; ++i) step();
    }
    void step() { engine->step(Time::kFixedStep); }
};

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        world.setGravity(btVector3(0.0f, -9.8f, 0.0f));
        const PhysicMaterial plain;
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(kGroundSize.x, kGroundSize.y, kGroundSize.z) * 0.5f));
        add(0.0f, shapes.back().get(), kGroundCentre, glm::vec3(0.0f), plain.friction, plain.bounciness);
        for (const auto& b : layout().boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            add(0.0f, shapes.back().get(), b.position, glm::vec3(0.0f), plain.friction, plain.bounciness);
        }
        for (const auto& b : layout().balls) {
            shapes.push_back(std::make_unique<btSphereShape>(0.5f));
            add(1.0f, shapes.back().get(), b.position, b.velocity, 0.0f, kBallBounce);
        }
        for (int i = 0; i < 10; ++i) step();
    }
    void add(float mass, btCollisionShape* shape, glm::vec3 p, glm::vec3 v, float friction, float restitution) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_friction = friction;
        info.m_restitution = restitution;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setLinearVelocity(btVector3(v.x, v.y, v.z));
        body->setSleepingThresholds(0.2f, 0.2f);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        world.addRigidBody(body);
    }
    // The contact callback is one global of Bullet's: each world puts its own in for its step.
    void step() {
        ContactAddedCallback ours = gContactAddedCallback;
        gContactAddedCallback = &floorContactAdded;
        world.stepSimulation(Time::kFixedStep, 0);
        gContactAddedCallback = ours;
    }
    size_t touchingPairs() {
        size_t n = 0;
        btDispatcher* d = world.getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) n += d->getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        return n;
    }
    // Each ball off again at its first speed along the ground.
    void kick() {
        size_t i = 0;
        for (auto& b : bodies) {
            if (b->getInvMass() <= 0.0f) continue;
            const glm::vec3 v = layout().balls[i++].velocity;
            const btVector3 now = b->getLinearVelocity();
            b->setLinearVelocity(btVector3(v.x, now.y(), v.z));
            b->activate(true);
        }
    }
    // The balls' heights and speeds, in the order they were added.
    std::vector<glm::vec2> ballStates() const {
        std::vector<glm::vec2> out;
        for (const auto& b : bodies) {
            if (b->getInvMass() <= 0.0f) continue;
            out.emplace_back(b->getCenterOfMassPosition().y(), b->getLinearVelocity().length());
        }
        return out;
    }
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
    state.counters["touching"] = static_cast<double>(raw.touchingPairs());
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
    std::vector<Rigidbody*> balls = scene.findAll<Rigidbody>();
    int turn = 0;
    for (auto _ : state) {
        // Untimed, the same kick on both sides.
        if (++turn % 120 == 0) {
            for (size_t i = 0; i < balls.size(); ++i) {
                const glm::vec3 v = layout().balls[i].velocity;
                balls[i]->velocity = {v.x, balls[i]->velocity.y, v.z};
            }
            raw.kick();
        }
        ratio.turn([&] { world.simulate(scene, Time::kFixedStep); }, [&] { raw.step(); });
    }
    // The same work or no figure: as many bodies touching, the balls still
    // bouncing about as high and as fast on both sides.
    const size_t oursTouching = world.touchingPairs(), floorTouching = raw.touchingPairs();
    state.counters["touching"] = static_cast<double>(oursTouching);
    state.counters["floor_touching"] = static_cast<double>(floorTouching);
    // Medians: a ball squeezed out between two pillars may leave either world.
    const auto floorBalls = raw.ballStates();
    if (balls.empty() || floorBalls.size() != balls.size()) {
        state.SkipWithError("the two worlds do not hold the same balls");
        return;
    }
    std::vector<glm::vec2> oursBalls;
    for (Rigidbody* rb : balls) oursBalls.emplace_back(rb->transform().position().y, glm::length(rb->velocity));
    const auto median = [](const std::vector<glm::vec2>& v, int axis) {
        std::vector<float> xs;
        for (const glm::vec2& b : v) xs.push_back(b[axis]);
        std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
        return xs[xs.size() / 2];
    };
    const glm::vec2 oursMean(median(oursBalls, 0), median(oursBalls, 1)), floorMean(median(floorBalls, 0), median(floorBalls, 1));
    state.counters["median_height"] = oursMean.x;
    state.counters["floor_median_height"] = floorMean.x;
    state.counters["median_speed"] = oursMean.y;
    state.counters["floor_median_speed"] = floorMean.y;
    const auto near = [](float a, float b) { return std::abs(a - b) <= 0.25f * std::max(std::abs(a), std::abs(b)) + 0.2f; };
    const auto pairsNear = [](size_t a, size_t b) { return std::abs(static_cast<double>(a) - static_cast<double>(b)) <= 0.2 * static_cast<double>(std::max(a, b)) + 3.0; };
    if (!pairsNear(oursTouching, floorTouching) || !near(oursMean.x, floorMean.x) || !near(oursMean.y, floorMean.y)) {
        std::fprintf(stderr, "ours: %zu touching, median height %.2f m, median speed %.2f m/s; floor: %zu, %.2f m, %.2f m/s\n", oursTouching,
                     oursMean.x, oursMean.y, floorTouching, floorMean.x, floorMean.y);
        state.SkipWithError("the floor's world went another way than ours: not the same work");
        return;
    }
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
