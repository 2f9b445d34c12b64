/*
 * Tests a dragon that switches between flying and walking, attacks in both states and leaves
 * footprints. The fixture wires one controller to an animator, a rigidbody, a flight kit and its
 * panel, and some HUD objects. A change of state has to reach all of them together, so
 * expectFlying checks them in one go. Time is driven by hand through frames and seconds, and the
 * tests call the controller's methods directly, in place of buttons and animation events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "kits/flight/flight.h"
#include "platform/animation/animation.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"
#include "vehicles/dragon_fly_controller.h"

namespace mdtest {
namespace {

using namespace platform;

// The builder can be empty because prints() finds the copies by their name alone.
const Template kPrint{"Print", [](Object&) {}};

// Layers are numbered in the order they are added: Base 0, Flight 1, GroundAttack 2. The tests
// address them by those numbers, so a layer put in between would break them. Both attack layers
// start at weight 0, so a weight of 1 seen later was set by the controller.
std::shared_ptr<const AnimatorController> layers() {
    AnimatorController c;
    c.addBool("Fly").addBool("Walk").addTrigger("fire").addTrigger("flyfire");
    c.addLayer("Base").addState("Stand", 1.0f, true);
    AnimLayer& air = c.addLayer("Flight", 0.0f);
    air.addState("Fly", 1.0f, true);
    air.addState("flyfire", 1.0f);
    air.addAnyStateTransition("flyfire").when("flyfire");
    AnimLayer& ground = c.addLayer("GroundAttack", 0.0f);
    ground.addState("Rest", 1.0f, true);
    ground.addState("fire", 1.0f);
    ground.addAnyStateTransition("fire").when("fire");
    return std::make_shared<const AnimatorController>(std::move(c));
}

// The dragon as the gameplay scene builds it, with its HUD objects loose.
class DragonTest : public EngineTest {
protected:
    DragonTest() {
        load([this](Scene& s) {
            auto& ground = s.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().size = {1000, 1, 1000};
            dragon = &s.createObject("Dragon");
            dragon->transform().setPosition({0, 5, 0});
            dragon->addComponent<BoxCollider>().size = {1.2f, 1.6f, 4.0f};
            auto& body = dragon->addComponent<Rigidbody>();
            body.mass = 900.0f;
            anim = &dragon->addComponent<Animator>();
            anim->setController(layers());
            flight = &dragon->addComponent<kits::HoverFlightController>();
            panel = &dragon->addComponent<kits::HoverControlPanel>();
            stick = &s.createObject("Stick");
            panel->stick = Ref<Object>(stick);
            panel->controller = Ref<kits::HoverFlightController>(flight);
            flyButton = &s.createObject("FlyButton");
            hud = &s.createObject("FlyHud");
            airFire = &s.createObject("AirFire");
            breath = &s.createObject("Breath", dragon);
            c = &dragon->addComponent<DragonFlyController>();
            c->dragonanim = Ref<Animator>(anim);
            c->dragonrigidbody = Ref<Rigidbody>(&body);
            c->helicontroller = Ref<kits::HoverFlightController>(flight);
            c->helicontrolpanel = Ref<kits::HoverControlPanel>(panel);
            c->flyButton = Ref<Object>(flyButton);
            c->flycontrol = {Ref<Object>(hud)};
            c->Flyfire = Ref<Object>(airFire);
            c->fireVolume = Ref<Object>(breath);
            c->footStepTemplate = &kPrint;
            c->footStepSeconds = 2.0f;
            for (int i = 0; i < 4; ++i) {
                Object& foot = s.createObject("Foot" + std::to_string(i), dragon);
                // Index 0 is front left, 1 front right, 2 back left and 3 back right: odd is the
                // right side, and the first two are ahead.
                foot.transform().setLocalPosition({i % 2 ? 0.5f : -0.5f, -0.8f, i < 2 ? 1.0f : -1.0f});
                c->FootStep.emplace_back(&foot);
            }
            breath->setActive(false);
        });
    }
    // The cast drops a part step, so the run can be up to one step short of s.
    void seconds(float s) { frames(static_cast<int>(s / Time::kFixedStep), Time::kFixedStep); }
    Rigidbody& body() { return *dragon->getComponent<Rigidbody>(); }
    // Only roots are counted, so a print made as a child of the foot would be missed.
    size_t prints() {
        size_t n = 0;
        for (const auto& root : scene().roots()) n += root->name() == "Print" ? 1 : 0;
        return n;
    }
    // What flying means, all of it at once.
    void expectFlying(bool flying) {
        EXPECT_EQ(anim->getBool("Fly"), flying);
        EXPECT_FLOAT_EQ(anim->getLayerWeight(1), flying ? 1.0f : 0.0f);
        EXPECT_EQ(flight->enabled(), flying);
        EXPECT_EQ(panel->enabled(), flying);
        EXPECT_EQ(stick->activeSelf(), flying) << "the panel's stick shows with it";
        EXPECT_EQ(flyButton->activeSelf(), !flying);
        EXPECT_EQ(hud->activeSelf(), flying);
        EXPECT_EQ(airFire->activeSelf(), flying);
        EXPECT_FLOAT_EQ(body().drag, flying ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(body().angularDrag, flying ? 4.0f : 0.05f);
        // In the air yaw is left free for turning while pitch and roll are frozen; on the ground
        // all rotation is frozen.
        EXPECT_EQ(body().constraints, flying ? (FreezeRotationX | FreezeRotationZ) : int(FreezeRotation));
    }

    Object* dragon = nullptr;
    Animator* anim = nullptr;
    kits::HoverFlightController* flight = nullptr;
    kits::HoverControlPanel* panel = nullptr;
    Object *stick = nullptr, *flyButton = nullptr, *hud = nullptr, *airFire = nullptr, *breath = nullptr;
    DragonFlyController* c = nullptr;
};

TEST_F(DragonTest, FliesOnEveryEnableAndWalksUntilTheFlyButton) {
    frames(2);
    expectFlying(true);
    c->WalkDragon();
    expectFlying(false);
    seconds(2.0f);
    // The floor's top is at 0 and the box is 1.6 m high, so at rest its centre is near 0.8, down
    // from a start at 5.
    EXPECT_LT(dragon->transform().position().y, 1.5f) << "walking, it comes down to the ground";
    // Both ways of enabling are tried, the whole object and then the component alone, each from
    // the walking state.
    dragon->setActive(false);
    dragon->setActive(true);
    expectFlying(true);
    c->WalkDragon();
    c->setEnabled(false);
    c->setEnabled(true);
    expectFlying(true);
}

TEST_F(DragonTest, AttacksWeightTheirLayerAndTheGroundAttackLetsGoAfterASecondAndAHalf) {
    frames(2);
    c->WalkDragon();
    c->GroundAttack();
    EXPECT_FLOAT_EQ(anim->getLayerWeight(2), 1.0f);
    EXPECT_TRUE(breath->activeSelf()) << "the breath hurts while it plays";
    frames(2);
    EXPECT_EQ(anim->currentStateName(2), "fire");
    // Two frames and 1.4 s come to about 1.43 s, short of the 1.5 s hold; the 0.2 s after that
    // passes it.
    seconds(1.4f);
    EXPECT_FLOAT_EQ(anim->getLayerWeight(2), 1.0f);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(anim->getLayerWeight(2), 0.0f);
    EXPECT_FALSE(breath->activeSelf());

    c->FlyingDragon();
    // The air attack plays on layer 1, whose weight flying already holds at 1, so when the attack
    // ends only the breath may go off.
    c->GroundAttack_2();
    EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 1.0f);
    frames(2);
    EXPECT_EQ(anim->currentStateName(1), "flyfire");
    seconds(1.6f);
    EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 1.0f) << "the flight layer stays on in the air";
    EXPECT_FALSE(breath->activeSelf());
}

TEST_F(DragonTest, EachFootLeavesAPrintAtItsMarkerThatIsClearedAway) {
    frames(2);
    c->FrontLeftLeg();
    c->FrontRightLeg();
    c->BackLeftLeg();
    c->BackRightLeg();
    EXPECT_EQ(prints(), 4u);
    EXPECT_EQ(c->footStepsMade, 4);
    // Takes the first print in root order, which belongs to the front left foot because its method
    // was called first.
    Object* first = nullptr;
    for (const auto& root : scene().roots()) {
        if (root->name() == "Print" && !first) first = root.get();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_LT(glm::length(first->transform().position() - c->FootStep[0]->transform().position()), 1e-3f);
    // The fifth print is made 1 s after the four. At 2.1 s the four are past their 2 s while the
    // fifth is 1.1 s old; at 3.1 s it is gone too.
    seconds(1.0f);
    c->FrontLeftLeg();
    EXPECT_EQ(prints(), 5u);
    seconds(1.1f);
    EXPECT_EQ(prints(), 1u) << "the first four went after their two seconds";
    seconds(1.0f);
    EXPECT_EQ(prints(), 0u);
}

TEST_F(DragonTest, WalkingTheStickMovesAndTurnsItOnTheGround) {
    frames(2);
    c->WalkDragon();
    seconds(2.0f);
    Input& in = engine.input();
    in.setVirtualAxis("Vertical", 1.0f);
    const glm::vec3 start = dragon->transform().position();
    seconds(2.0f);
    EXPECT_GT(dragon->transform().position().z - start.z, 0.8f * 2.0f * c->walkSpeed);
    EXPECT_TRUE(anim->getBool("Walk"));
    in.setVirtualAxis("Vertical", 0.0f);
    in.setVirtualAxis("Horizontal", 1.0f);
    seconds(1.0f);
    // It starts out facing 0, so one second at full stick leaves a heading equal to the turn speed
    // in degrees a second.
    EXPECT_NEAR(dragon->transform().eulerAngles().y, c->walkTurnSpeed, 3.0f);
    // A stick reading of NaN must count as no input: the heading stays finite and the walk
    // animation stops.
    in.setVirtualAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    seconds(0.5f);
    EXPECT_TRUE(std::isfinite(dragon->transform().eulerAngles().y));
    EXPECT_FALSE(anim->getBool("Walk"));
}

TEST_F(DragonTest, LookAtDragonTurnsItsObjectToTheTarget) {
    Object& cam = scene().createObject("Cam");
    cam.transform().setPosition({0.0f, 10.0f, -20.0f});
    cam.addComponent<LookAtDragon>().target = Ref<Object>(dragon);
    frames(1);
    const glm::vec3 to = glm::normalize(dragon->transform().position() - cam.transform().position());
    // A dot product of 0.999 allows about 2.6 degrees between the two directions.
    EXPECT_GT(glm::dot(cam.transform().forward(), to), 0.999f);
}

}  // namespace
}  // namespace mdtest
