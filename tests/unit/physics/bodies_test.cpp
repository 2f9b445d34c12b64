/*
 * Checks rigid bodies from the outside: a test places boxes and balls, advances the world in fixed
 * steps of 0.02 s, and reads the pose and velocity that come back. Most bounds come from free-fall
 * arithmetic under gravity of 9.8, so they depend on the step count as well as the starting
 * height. Where a test loops over cases, it destroys the objects and takes one more step before
 * the next case starts. The determinism test stands apart, running whole engines of its own and
 * comparing their state hashes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/log.h"
#include "unit/physics/physics_fixture.h"

namespace mdtest {
namespace {

using namespace platform;

using BodyTest = PhysicsTest;

TEST_F(BodyTest, FallingBoxComesToRestOnTheGroundAndSleeps) {
    ground();
    auto& crate = box("Crate", {0, 5, 0}, glm::vec3(1.0f), 2.0f);
    // After 0.5 s of falling the crate has dropped about 1.2 m and is still well clear of the
    // ground.
    steps(25);
    EXPECT_LT(crate.transform().position().y, 5.0f) << "the step writes the body's pose back";
    // Leaves 5.5 s in total to land, settle and fall asleep.
    steps(250);
    const auto& rb = body(crate);
    // The ground's top is at y = 0, so a 1 m crate rests with its centre at half its height.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(rb.velocity), 0.0f, 0.05f);
    EXPECT_TRUE(rb.isSleeping());
    // Exact on purpose: the transform and the body must agree on the pose, not merely come close.
    EXPECT_EQ(crate.transform().position(), rb.position());
}

TEST_F(BodyTest, TimeScaleZeroStopsTheSimulation) {
    auto& crate = box("Crate", {0, 5, 0}, glm::vec3(1.0f), 1.0f);
    steps(5);
    const glm::vec3 before = crate.transform().position();
    engine.time().setTimeScale(0.0f);
    steps(20);
    // Exact equality, since even one step slipping through at time scale 0 would move a falling
    // crate.
    EXPECT_EQ(crate.transform().position(), before);
    engine.time().setTimeScale(1.0f);
    steps(5);
    EXPECT_LT(crate.transform().position().y, before.y);
}

// One step of 0.02 s after each kind of push on a 2 kg body floating free.
TEST_F(BodyTest, ForceModesChangeVelocityAsDefined) {
    struct Case {
        ForceMode mode;
        float expectedVx;
    };
    // Force and Acceleration act over the step, while Impulse and VelocityChange act at once;
    // Force and Impulse are also divided by the mass. A push of 10 on 2 kg thus gives 0.1, 0.2, 5
    // and 10 m/s.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        auto& o = box("Floater", {0, 0, 0}, glm::vec3(1.0f), 2.0f);
        auto& rb = body(o);
        rb.useGravity = false;
        rb.angularDrag = 0.0f;
        rb.addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity.x, c.expectedVx, 1e-3f) << "mode " << static_cast<int>(c.mode);
        // The next floater appears at the same spot, so this one has to be gone first or the two
        // would overlap and push each other.
        scene().destroy(o);
        steps(1);
    }
}

TEST_F(BodyTest, ConstraintsFreezeAxesAndGravityCanBeTurnedOffOrChanged) {
    auto& frozen = box("Frozen", {0, 10, 0}, glm::vec3(1.0f), 1.0f);
    body(frozen).constraints = FreezePositionX | FreezeRotation;
    auto& floating = box("Floating", {5, 10, 0}, glm::vec3(1.0f), 1.0f);
    body(floating).useGravity = false;
    steps(1);
    // Unfrozen, this would send the 1 kg box off at 50 m/s, 10 m in the ten steps that follow.
    body(frozen).addForce({50, 0, 0}, ForceMode::Impulse);
    body(frozen).addTorque({0, 50, 0}, ForceMode::Impulse);
    steps(10);
    EXPECT_FLOAT_EQ(frozen.transform().position().x, 0.0f);
    EXPECT_LT(frozen.transform().position().y, 10.0f);
    EXPECT_NEAR(glm::length(body(frozen).angularVelocity), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10.0f);

    world().setGravity({0, 9.8f, 0});
    const float y = frozen.transform().position().y;
    // The box is already falling at about 2.2 m/s after 11 steps, so it first has to slow down.
    // Over 0.6 s it sinks 1.3 m from that speed and gains 1.8 m from the reversed gravity, ending
    // about 0.5 m higher.
    steps(30);
    EXPECT_GT(frozen.transform().position().y, y) << "a changed gravity reaches existing bodies";
    EXPECT_FLOAT_EQ(floating.transform().position().y, 10.0f);
}

TEST_F(BodyTest, TeleportingADynamicBodyMovesItAndKeepsItsVelocity) {
    auto& crate = box("Crate", {0, 50, 0}, glm::vec3(1.0f), 1.0f);
    steps(10);
    const float vy = body(crate).velocity.y;
    crate.transform().setPosition({20, 100, 0});
    steps(1);
    EXPECT_NEAR(crate.transform().position().x, 20.0f, 1e-4f);
    // Velocity is updated before position, so the step moves the body by its new velocity. With vy
    // near -1.96 that is (-1.96 - 0.196) * 0.02, which puts the crate near 99.957.
    EXPECT_NEAR(crate.transform().position().y, 100.0f + (vy - 9.8f * 0.02f) * 0.02f, 1e-3f);
    EXPECT_LT(body(crate).velocity.y, vy);
}

// A behaviour sliding a kinematic paddle along +X every physics step.
class Slider : public Behaviour {
protected:
    // Moves the transform at 2 m/s without touching the body's velocity, so the physics step has
    // to pick the motion up from the pose.
    void onPhysicsStep(const Frame& step) override {
        transform().setPosition(transform().position() + glm::vec3(2.0f * step.dt, 0, 0));
    }
};

TEST_F(BodyTest, KinematicBodyMovedByABehaviourPushesADynamicOne) {
    ground();
    auto& crate = box("Crate", {0, 0.5f, 0}, glm::vec3(1.0f), 1.0f);
    // The paddle's underside is at 0.1, clear of the ground, so only the crate is in its way.
    auto& paddle = box("Paddle", {-2, 0.6f, 0}, {1, 1, 3}, 1.0f);
    body(paddle).isKinematic = true;
    paddle.addComponent<Slider>();
    // 150 steps of 0.04 m carry the paddle 6 m, from x = -2 to 4.
    steps(150);
    EXPECT_GT(paddle.transform().position().x, 3.5f);
    EXPECT_GT(crate.transform().position().x, paddle.transform().position().x + 0.4f)
        << "the crate was pushed ahead of the paddle";
    EXPECT_NEAR(paddle.transform().position().y, 0.6f, 1e-5f) << "nothing pushes a kinematic body back";
}

TEST_F(BodyTest, BouncinessComesFromTheMaterialAndGoesWithIt) {
    // Drops a ball and returns the greatest height it reaches after first coming near the ground.
    // Each call builds its own ground and ball and removes both, so the second run starts from an
    // empty scene.
    auto peak = [&](bool bouncy) {
        ground();
        auto& ball = this->ball("Ball", {0, 3, 0}, 0.5f, 1.0f);
        // Maximum wins over the plain ground's average: the ball's 0.9 counts whole.
        ball.getComponent<SphereCollider>()->setMaterial({0.5f, 0.9f, MaterialCombine::Average, MaterialCombine::Maximum});
        // The material is set first and then taken off, so the dull run tests removal rather than
        // a ball that never had one.
        if (!bouncy) ball.getComponent<SphereCollider>()->removeMaterial();
        float lowest = 10.0f, after = 0.0f;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            const float y = ball.transform().position().y;
            lowest = std::min(lowest, y);
            // The ball's centre rests at 0.5, so below 0.6 means it has landed. Until then nothing
            // is recorded, or the 3 m starting height would win.
            if (lowest < 0.6f) after = std::max(after, y);
        }
        scene().destroy(ball);
        scene().destroy(*scene().find("Ground"));
        steps(1);
        return after;
    };
    // A 2.5 m fall with a bounciness of 0.9 rebounds by 0.81 of that, to a centre height of about
    // 2.5 m. The bound leaves room for losses in the solver.
    EXPECT_GT(peak(true), 1.8f);
    EXPECT_LT(peak(false), 0.7f);
}

TEST_F(BodyTest, BodyBelowKillHeightIsReportedOnceAndStopped) {
    world().setKillHeight(-20.0f);
    auto& crate = box("Lost", {0, 0, 0}, glm::vec3(1.0f), 1.0f);
    // Falling 20 m takes about 2 s, or 101 steps, so the body is stopped well within these 200.
    steps(200);
    const auto& rb = body(crate);
    EXPECT_TRUE(rb.fellOut());
    const glm::vec3 stopped = crate.transform().position();
    EXPECT_LT(stopped.y, -20.0f);
    steps(50);
    EXPECT_EQ(crate.transform().position(), stopped);
    int reports = 0;
    // A bool adds 1 for a line that matches, so the sum is the number of reports.
    for (const auto& line : Log::recent()) reports += line.find("\"Lost\" fell below the kill height") != std::string::npos;
    EXPECT_EQ(reports, 1);

    // Uses the ordinary transform setter: a fallen body needs no separate call to rejoin the
    // simulation.
    crate.transform().setPosition({0, 10, 0});
    steps(5);
    EXPECT_FALSE(rb.fellOut()) << "a teleport back brings it back";
    EXPECT_LT(crate.transform().position().y, 10.0f);
}

// Same scene, same seed: the same states step by step; another seed differs.
std::vector<uint64_t> runPile(uint32_t seed) {
    SceneCatalog catalog;
    catalog.add("Pile", 0, [](Scene& scene) {
        auto& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {30, 1, 30};
        Random& random = scene.random();
        for (int i = 0; i < 40; ++i) {
            auto& o = scene.createObject("Crate" + std::to_string(i));
            // The values in a braced list are evaluated left to right, so x is always drawn before
            // z and the seed gives the same layout with any compiler. Adding or reordering a draw
            // in this loop changes the crates after it.
            o.transform().setPosition({random.range(-3.0f, 3.0f), 2.0f + i * 0.8f, random.range(-3.0f, 3.0f)});
            o.transform().setRotation(random.rotation());
            if (i % 2) o.addComponent<SphereCollider>().radius = random.range(0.3f, 0.6f);
            else o.addComponent<BoxCollider>().size = glm::vec3(random.range(0.5f, 1.2f));
            o.addComponent<Rigidbody>().mass = random.range(0.5f, 3.0f);
        }
    });
    Engine engine(catalog);
    // Must come before loadScene, because the scene's build function draws its random numbers
    // while loading.
    engine.random().seed(seed);
    engine.loadScene("Pile");
    std::vector<uint64_t> hashes;
    for (int i = 0; i < 150; ++i) {
        engine.step(Time::kFixedStep);
        // One hash per step, so a mismatch between two runs shows the step at which they parted.
        hashes.push_back(PhysicsWorld::of(engine).stateHash());
    }
    return hashes;
}

TEST(PhysicsDeterminism, SameSceneAndSeedGiveTheSameStateHashEveryStep) {
    Log::setEcho(false);
    const auto a = runPile(7);
    const auto b = runPile(7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.back(), runPile(8).back());
    EXPECT_NE(a.front(), a.back()) << "the pile moved";
    Log::setEcho(true);
}

// Bad input: each case is logged in words, nothing crashes and no NaN
// reaches this body or a neighbour falling beside it.
TEST_F(BodyTest, BadInputIsLoggedAndContained) {
    struct Case {
        const char* name;
        // A std::function, since the world queries capture the fixture and a plain function
        // pointer could not hold them.
        std::function<void(Object& subject)> act;
        const char* logged;
    };
    const Case cases[] = {
        {"zero box size", [](Object& o) { o.getComponent<BoxCollider>()->size = {0, 1, 1}; o.getComponent<BoxCollider>()->refresh(); },
         "must be above 0 on every axis"},
        {"negative box size", [](Object& o) { o.getComponent<BoxCollider>()->size = {1, -2, 1}; o.getComponent<BoxCollider>()->refresh(); },
         "must be above 0 on every axis"},
        {"NaN position", [](Object& o) { o.transform().setPosition({NAN, 0, 0}); }, "not a number; put back"},
        {"NaN velocity", [](Object& o) { o.getComponent<Rigidbody>()->velocity = {0, NAN, 0}; }, "velocity set to a value"},
        {"NaN set velocity", [](Object& o) { o.getComponent<Rigidbody>()->setVelocity({INFINITY, 0, 0}); },
         "velocity is not a number"},
        {"mass zero", [](Object& o) { o.getComponent<Rigidbody>()->mass = 0.0f; }, "mass must be above 0"},
        {"negative drag", [](Object& o) { o.getComponent<Rigidbody>()->drag = -1.0f; }, "drag must be 0 or more"},
        {"NaN force", [](Object& o) { o.getComponent<Rigidbody>()->addForce({NAN, 0, 0}, ForceMode::Impulse); },
         "force is not a number"},
        {"NaN explosion", [](Object& o) { o.getComponent<Rigidbody>()->addExplosionForce(NAN, {0, 0, 0}, 5.0f); },
         "explosion needs"},
        {"zero ray direction", [this](Object&) { EXPECT_FALSE(world().raycast({{0, 0, 0}, {0, 0, 0}})); },
         "direction is zero"},
        {"NaN ray distance", [this](Object&) { EXPECT_FALSE(world().raycast({{0, 0, 0}, {0, -1, 0}}, NAN)); },
         "max distance must be above 0"},
        {"zero overlap radius", [this](Object&) { EXPECT_TRUE(world().overlapSphere({0, 0, 0}, 0.0f).empty()); },
         "radius above 0"},
        {"NaN gravity", [this](Object&) { world().setGravity({NAN, 0, 0}); }, "gravity must be a finite vector"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases expect the same words, as the first two do, so an earlier case's line must
        // not satisfy this one.
        Log::clearRecent();
        auto& subject = box("Subject", {0, 3, 0}, glm::vec3(1.0f), 1.0f);
        // Starts 0.2 m above the subject and overlaps it in x, so a bad pose or velocity in the
        // subject could spread to it through a contact.
        auto& neighbour = box("Neighbour", {0.5f, 4.2f, 0}, glm::vec3(1.0f), 1.0f);
        steps(2);
        c.act(subject);
        steps(30);
        EXPECT_TRUE(Log::contains(c.logged));
        for (Object* o : {&subject, &neighbour}) {
            EXPECT_TRUE(finite(o->transform().position()));
            EXPECT_TRUE(finite(body(*o).velocity));
        }
        // The subject was made with mass 1 and must still have it, also after the case that writes
        // 0.
        EXPECT_FLOAT_EQ(body(subject).mass, 1.0f);
        scene().destroy(subject);
        scene().destroy(neighbour);
        steps(1);
    }
}

}  // namespace
}  // namespace mdtest
