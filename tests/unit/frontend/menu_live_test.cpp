/*
 * Runs the menu's looping show on simple objects and checks when and by whom each form is handed
 * on. Time alone carries it from the standing robot through the change to the driving car; from
 * there a tagged visitor entering the checkpoints passes it to the flying car and back to the
 * robot. The fixture builds the scene and runs one frame in its constructor, so a test begins with
 * the show already started.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/live_main_menu.h"
#include "frontend/next_checkpoint_enable_menu.h"
#include "kits/car/car_camera.h"
#include "kits/waypoint/waypoint_mover.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// The show with stand-in forms: each a named object, the change model with
// an animator that knows "Robot2Car", the flying car on a path, and two
// checkpoint volumes on the ground a body can be put into.
class LiveMenuTest : public mdtest::EngineTest {
protected:
    // Everything is created inside the load callback and wired by reference. The forms get their
    // active flags first, and the single frame afterwards lets the show start.
    LiveMenuTest() {
        load([this](Scene& s) {
            PhysicsWorld::of(s);
            show = &s.createObject("Show").addComponent<LiveMainMenu>();
            // Makes a root object with the given flag, which is what on() can find later.
            auto form = [&](const char* name, bool on) {
                Object& o = s.createObject(name);
                o.setActive(on);
                return Ref<Object>(&o);
            };
            // Starts hidden, so a test that finds it on after the first frame knows that the show
            // did it.
            show->NewRobo = form("NewRobo", false);
            show->transformer = form("Transformer", false);
            AnimatorController c;
            AnimLayer layer;
            layer.addState("Robot", 1.0f, true);
            // The change lasts 2.5 s. Starting about 2.5 s in, it ends about 5 s in, which the
            // times in the tests bracket.
            layer.addState("Robot2Car", 2.5f);
            c.layers.push_back(std::move(layer));
            show->transformer->addComponent<Animator>().setController(std::move(c));
            show->transformerCamera = form("TransformerCamera", true);
            show->loopCar = form("LoopCar", false);
            show->loopCarCamera = form("LoopCarCamera", false);
            show->flyingCar = form("FlyingCar", false);
            show->flyingCarCamera = form("FlyingCarCamera", false);
            show->positionOfCar = form("CarStart", true);
            show->positionOfCar->transform().setPosition({0, 0, -20});
            show->positionOfJet = form("JetStart", true);
            // Differs from the car's start in x, so a form put back at the wrong start fails the
            // position checks.
            show->positionOfJet->transform().setPosition({-5, 0, -20});
            mover = &show->flyingCar->addComponent<kits::WaypointMover>();
            mover->speed = 16.0f;
            // The mover is idle at the start; its speed of 16 is the value the last checkpoint is
            // expected to restore.
            mover->moving = false;
            follow = &show->flyingCarCamera->addComponent<kits::CarCamera>();
            for (int i = 0; i < 3; ++i) {
                Object& v = s.createObject("Checkpoint" + std::to_string(i));
                // The volumes stand at x = 40, 80 and 120. Each is 4 wide, the first reaching from
                // 38 to 42, so the visitor can never be in two at once.
                v.transform().setPosition({40.0f * static_cast<float>(i + 1), 0, 0});
                auto& box = v.addComponent<BoxCollider>();
                box.size = {4, 4, 4};
                box.isTrigger = true;
                auto& cp = v.addComponent<NextCheckpointEnableMenu>();
                cp.liveMainMenu = Ref<LiveMainMenu>(show);
                cp.checkNum = i;
                cp.waypointMover = Ref<kits::WaypointMover>(mover);
                cp.autoCam = Ref<kits::CarCamera>(follow);
            }
            Object& b = s.createObject("Visitor");
            // Waits 50 units up, far above volumes that reach only 2 units above the ground.
            b.transform().setPosition({0, 50, 0});
            b.addComponent<BoxCollider>().size = {1, 1, 1};
            auto& body = b.addComponent<Rigidbody>();
            // Kinematic and without gravity, the body stays where a test puts it and does not fall
            // into or out of a volume.
            body.isKinematic = true;
            body.useGravity = false;
            visitor = Ref<Object>(&b);
        });
        frames(1);
    }
    // Looks at root objects only, which is enough since all the forms are roots; an unknown name
    // gives false.
    bool on(const char* name) {
        for (const auto& r : scene().roots()) {
            if (r->name() == name) return r->activeInHierarchy();
        }
        return false;
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Puts the visitor, tagged so, into checkpoint i and lets physics see it.
    void visit(const char* tag, int checkpoint) {
        // The tag is set before the move, so it is already right when the checkpoint meets the
        // body.
        visitor->setTag(tag);
        visitor->transform().setPosition({40.0f * static_cast<float>(checkpoint + 1), 0, 0});
        frames(3);
        visitor->transform().setPosition({0, 50, 0});
        // Leaving takes frames of its own, so a later visit counts as a new entry. A whole visit
        // costs 6 frames, 0.1 s of the show's time.
        frames(3);
    }

    // Raw pointers into the loaded scene, good only while that scene stays loaded.
    LiveMainMenu* show = nullptr;
    kits::WaypointMover* mover = nullptr;
    kits::CarCamera* follow = nullptr;
    Ref<Object> visitor;
};

// Each change is caught between two looks. With the constructor's frame counted, the show is at
// about 2.42 s and then 2.62 s around the first change, and at about 4.92 s and 5.12 s around the
// second.
TEST_F(LiveMenuTest, TheRobotStandsChangesAndDrivesOffOnItsTimes) {
    EXPECT_TRUE(on("NewRobo"));
    seconds(2.4);
    EXPECT_FALSE(on("Transformer"));
    seconds(0.2);
    EXPECT_FALSE(on("NewRobo"));
    EXPECT_TRUE(on("Transformer"));
    EXPECT_TRUE(show->transformer->getComponent<Animator>()->isInState("Robot2Car"));
    seconds(2.3);
    EXPECT_FALSE(on("LoopCar"));
    seconds(0.2);
    EXPECT_TRUE(on("LoopCar"));
    EXPECT_TRUE(on("LoopCarCamera"));
    EXPECT_FALSE(on("Transformer"));
    EXPECT_FALSE(on("TransformerCamera"));
}

TEST_F(LiveMenuTest, CheckpointsHandTheShowOnByWhoPassesThem) {
    // Just past the 5 s at which the car takes over, so the visits begin with the driving car on
    // show.
    seconds(5.1);
    visit("Jet", 0);  // only the car counts at the car's checkpoint
    EXPECT_TRUE(on("LoopCar"));
    // Moved off its start on purpose; otherwise the position check below would pass even if
    // nothing put the car back.
    show->loopCar->transform().setPosition({12, 0, 3});
    visit("Player", 0);
    EXPECT_FALSE(on("LoopCar"));
    EXPECT_FALSE(on("LoopCarCamera"));
    EXPECT_TRUE(on("FlyingCar"));
    EXPECT_TRUE(on("FlyingCarCamera"));
    EXPECT_EQ(show->loopCar->transform().position(), glm::vec3(0, 0, -20));

    visit("Jet", 1);
    // The middle checkpoint lets the camera go and speeds the mover up, and leaves the flying car
    // itself on show.
    EXPECT_FALSE(follow->enabled());
    EXPECT_FLOAT_EQ(mover->speed, NextCheckpointEnableMenu::kDashSpeed);
    visit("Player", 2);  // the car never lands the flying car
    EXPECT_TRUE(on("FlyingCar"));
    visit("Jet", 2);
    EXPECT_FALSE(on("FlyingCar"));
    EXPECT_FALSE(on("FlyingCarCamera"));
    EXPECT_TRUE(on("TransformerCamera"));
    EXPECT_TRUE(on("NewRobo"));
    EXPECT_EQ(show->flyingCar->transform().position(), glm::vec3(-5, 0, -20));
    // The next lap flies like the first.
    EXPECT_TRUE(follow->enabled());
    EXPECT_FLOAT_EQ(mover->speed, 16.0f);
    // Landing starts the robot's wait afresh, so 2.6 s later the second lap has reached its
    // change.
    seconds(2.6);
    EXPECT_TRUE(on("Transformer"));
}

}  // namespace
