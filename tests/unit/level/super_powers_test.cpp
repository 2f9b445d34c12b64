// The robot's moves: the kick's lock and hit window, the spikes, the
// supersonic blast, the camera shake and quake, and the level manager's
// entry points, which act only while the robot is the form out.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "combat/damage/damage_manager.h"
#include "kits/camera_filter/camera_earthquake.h"
#include "kits/shooter/character_health.h"
#include "kits/shooter/character_motor.h"
#include "level/game_manager.h"
#include "level/shake_object.h"
#include "level/super_power_script.h"
#include "level/super_sonic_mode.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "progress/game_modes.h"

using namespace platform;

namespace {

// An empty root is enough here, since the spikes test looks at position, rotation and lifetime
// alone. SuperPowerScript is given the address of both templates, so they live at namespace scope
// and outlast each scene.
const Template kSpikes{"Spikes", [](Object&) {}};
const Template kBlast{"Blast", [](Object& root) {
                          root.addComponent<SphereCollider>().isTrigger = true;
                          root.addComponent<SuperSonicMode>();
                      }};

// Builds a controller whose states last one second. The four flagged moves leave Idle while their
// bool is up and return at the end of the clip, so a flag left up would start the move again.
// Stomp is entered by its trigger, while THAA has no transition leading in and has to be played by
// name. Neither of those two has a way back to Idle.
std::shared_ptr<const AnimatorController> moves() {
    AnimatorController c;
    c.addBool("FlyingKick").addBool("MegaExplosion").addBool("GroundSpikes").addBool("MagicBall").addBool("IsDead");
    c.addTrigger("Stomp");
    AnimLayer& l = c.addLayer("Base");
    l.addState("Idle", 1.0f, true);
    for (const char* m : {"FlyingKick", "MegaExplosion", "GroundSpikes", "MagicBall"}) {
        l.addState(m, 1.0f);
        l.addTransition("Idle", m).when(m);
        l.addTransition(m, "Idle").afterExitTime(1.0f);
    }
    l.addState("Stomp", 1.0f);
    l.addState("THAA", 1.0f);
    l.addTransition("Idle", "Stomp").when("Stomp");
    return std::make_shared<const AnimatorController>(std::move(c));
}

class PowersTest : public mdtest::EngineTest {
protected:
    // These pointers refer to objects in the scene loaded last. They are null until build runs,
    // and a second build points them at the new scene, so a test must fetch its own references
    // again after it.
    GameManager* gm = nullptr;
    SuperPowerScript* powers = nullptr;
    Object* robot = nullptr;
    Object* lens = nullptr;
    Button* kickButton = nullptr;

    void build() {
        Prefs::setInt("mode_is", progress::kCareer);
        load([this](Scene& s) {
            Object& manager = s.createObject("GameManager");
            gm = &manager.addComponent<GameManager>();
            gm->setEnabled(false);  // never started: the tests set its fields
            robot = &s.createObject("Robot");
            // The gun starts raised, so a move that lowers it leaves a visible change.
            robot->addComponent<kits::CharacterMotor>().setEquipped(true);
            auto& anim = robot->addComponent<Animator>();
            anim.setController(moves());
            powers = &robot->addComponent<SuperPowerScript>();
            powers->anim = Ref<Animator>(&anim);
            Object& kick = s.createObject("PowerKick", robot);
            kick.addComponent<SphereCollider>().isTrigger = true;
            kick.setActive(false);
            powers->PowerKickObject = Ref<Object>(&kick);
            Object& button = s.createObject("KickButton");
            kickButton = &button.addComponent<Button>();
            powers->PowerKickBtn = Ref<Button>(kickButton);
            powers->groundSpikesEffect = &kSpikes;
            Object& glow = s.createObject("SpikesGlow", robot);
            glow.setActive(false);
            powers->groundEffectObject = Ref<Object>(&glow);
            powers->superSonicEffect = &kBlast;
            Object& ahead = s.createObject("Ahead", robot);
            ahead.transform().setLocalPosition({0.0f, 0.0f, 4.0f});
            powers->supersonicPosition = Ref<Object>(&ahead);
            Object& rig = s.createObject("RobotCamera");
            lens = &s.createObject("Lens", &rig);
            // The lens rests at its rig's origin, and both the shake and the quake are measured
            // against this local pose.
            lens->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
            gm->cameraShake = Ref<ShakeObject>(&lens->addComponent<ShakeObject>());
            auto& quake = lens->addComponent<kits::CameraEarthquake>();
            quake.setEnabled(false);
            powers->camShaker = Ref<kits::CameraEarthquake>(&quake);
            gm->robotPlayer = Ref<Object>(robot);
            // Robot form takes both settings: the active player is the robot and its flag is up.
            // Tests leave the form by changing them by hand.
            gm->activePlayer = gm->robotPlayer;
            gm->robotPlayerActive = true;
        }, "Powers" + std::to_string(m_loads++));
        frames(1);
    }
    // Turns seconds into whole frames at 60 a second, rounded to the nearest: 1.3 s gives 78
    // frames and 0.15 s gives 9. The half added before the cast keeps a product just under a whole
    // number from losing a frame.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Asks the collider, not the object: during the wind-up the kick object is already active
    // while its collider is still off.
    bool kickOpen() const { return powers->PowerKickObject->getComponent<SphereCollider>()->enabled(); }
    int m_loads = 0;
};

// The checks straddle each limit. The collider is closed at 1.3 s and open at 1.4 s, either side
// of 1.35; after StopKick the button is still locked at 0.95 s and free at 1.05 s, either side of
// one second.
TEST_F(PowersTest, TheKickLocksItsButtonUntilASecondAfterItsEndAndOpensAfterOnePointThreeFive) {
    build();
    powers->KickCollider();
    EXPECT_FALSE(kickButton->interactable);
    EXPECT_TRUE(powers->PowerKickObject->activeSelf());
    EXPECT_FALSE(kickOpen());
    seconds(1.3);
    EXPECT_FALSE(kickOpen());
    seconds(0.1);
    EXPECT_TRUE(kickOpen());
    powers->StopKick();
    seconds(0.95);
    EXPECT_FALSE(kickButton->interactable);
    EXPECT_TRUE(powers->PowerKickObject->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(kickButton->interactable);
    EXPECT_FALSE(powers->PowerKickObject->activeSelf());
    EXPECT_FALSE(kickOpen());
}

TEST_F(PowersTest, ARobotPutAwayMidKickGivesTheKickBack) {
    build();
    powers->KickCollider();
    seconds(0.5);
    robot->setActive(false);  // a form change or a death
    EXPECT_TRUE(kickButton->interactable);
    EXPECT_FALSE(powers->PowerKickObject->activeSelf());
    // Half a second before the robot went and 1.5 s after make 2.0 s, well past the 1.35 s at
    // which the kick would have opened.
    seconds(1.5);
    robot->setActive(true);
    frames(1);
    EXPECT_FALSE(powers->PowerKickObject->activeSelf()) << "the cancelled opening never comes";
    EXPECT_TRUE(kickButton->interactable);
}

TEST_F(PowersTest, SpikesStandAtFivePointTwoTurnedUpAndGoAfterOneAndAHalfSeconds) {
    build();
    // A height of 20 shows that the spikes take x and z from the robot but stand at their own
    // fixed height of 5.2.
    robot->transform().setPosition({12.0f, 20.0f, -7.0f});
    powers->GroundSpikes();
    // This reference turns empty once the spikes are destroyed, which is how their end is seen
    // below: present at 1.05 s, gone at 1.55 s.
    Ref<Object> spikes = powers->lastSpikes;
    ASSERT_TRUE(spikes);
    EXPECT_EQ(spikes->transform().position(), glm::vec3(12.0f, 5.2f, -7.0f));
    const glm::vec3 e = spikes->transform().localEulerAngles();
    EXPECT_NEAR(glm::distance(e, glm::vec3(270.0f, 0.0f, 0.0f)), 0.0f, 0.01f) << "(-90, 0, 0)";
    EXPECT_TRUE(powers->groundEffectObject->activeSelf());
    EXPECT_GT(gm->cameraShake->shakeTimer, 0.0f) << "the ground's blow shakes the camera";
    seconds(1.05);
    EXPECT_FALSE(powers->groundEffectObject->activeSelf());
    EXPECT_TRUE(spikes);
    seconds(0.5);
    EXPECT_FALSE(spikes);
}

TEST_F(PowersTest, ASupersonicBlastHurtsTheFirstOnlyAndKnocksCiviliansOverOnItsWay) {
    build();
    Object& first = scene().createObject("First");
    first.setTag("Enemy");
    first.addComponent<BoxCollider>();
    auto& a = first.addComponent<DamageManager>();
    a.HP = 1000.0f;
    Object& second = scene().createObject("Second");
    second.setTag("Vehicle");
    second.addComponent<BoxCollider>();
    auto& b = second.addComponent<DamageManager>();
    b.HP = 1000.0f;
    frames(1);
    auto& motor = *robot->getComponent<kits::CharacterMotor>();
    // Lowered first, so the raised gun checked after the blast has to come from the blast itself.
    motor.setEquipped(false);
    powers->superSonicBlast();
    EXPECT_TRUE(motor.isEquipped) << "the gun comes up at once";
    SuperSonicMode* blast = scene().findFirst<SuperSonicMode>();
    ASSERT_NE(blast, nullptr);
    // The robot stands at the origin and Ahead lies 4 units in front of it, so the blast must
    // appear at (0, 0, 4).
    EXPECT_LT(glm::distance(blast->transform().position(), glm::vec3(0.0f, 0.0f, 4.0f)), 0.01f);
    // The hits are delivered by hand, in a fixed order and within one frame, so no physics step
    // decides which target comes first. The first loses 150 of its 1000 points; the second, met
    // before the blast object is gone, must lose none, which is what the spent flag stands for.
    Hooks::triggerEnter(*blast, *first.getComponent<Collider>());
    Hooks::triggerEnter(*blast, *second.getComponent<Collider>());
    EXPECT_FLOAT_EQ(a.HP, 850.0f);
    EXPECT_FLOAT_EQ(b.HP, 1000.0f) << "the blast is spent on the first";
    EXPECT_TRUE(blast->spent);
    // Taken while the blast still exists, because the raw pointer must not be used after the next
    // frame destroys it.
    Ref<Object> gone(&blast->object());
    frames(1);
    EXPECT_FALSE(gone);
}

TEST_F(PowersTest, AnUnspentBlastLastsFourSeconds) {
    build();
    powers->superSonicBlast();
    Ref<Object> blast(&scene().findFirst<SuperSonicMode>()->object());
    seconds(3.9);
    EXPECT_TRUE(blast);
    seconds(0.2);
    EXPECT_FALSE(blast);
}

// After three frames the lens must be off its rest, yet no further than kShakePower plus a
// rounding margin. With 0.5 s more, 33 frames or 0.55 s have passed, and the exact comparison
// demands that the rest position is put back rather than merely approached.
TEST_F(PowersTest, ShakeCameraJoltsTheLensForHalfASecondThenItRests) {
    build();
    const glm::vec3 rest = lens->transform().localPosition();
    gm->ShakeCamera();
    frames(3);
    EXPECT_GT(glm::distance(lens->transform().localPosition(), rest), 1e-4f);
    EXPECT_LE(glm::distance(lens->transform().localPosition(), rest), GameManager::kShakePower + 1e-4f);
    seconds(0.5);
    EXPECT_EQ(lens->transform().localPosition(), rest);
}

TEST_F(PowersTest, TheSweepsQuakeShakesAndTintsForAMomentAndPutsTheLensBack) {
    build();
    const glm::quat rest = lens->transform().localRotation();
    auto& quake = *powers->camShaker;
    powers->DamageMethod();
    EXPECT_TRUE(quake.enabled());
    frames(3);
    EXPECT_TRUE(quake.overlay->activeInHierarchy());
    // The dot product of two unit quaternions is 1 in size when they describe the same rotation,
    // and the absolute value is needed because q and -q are the same turn. Below 0.99999 means the
    // lens has turned by more than about half a degree.
    EXPECT_LT(std::abs(glm::dot(lens->transform().localRotation(), rest)), 0.99999f);
    seconds(0.4);
    EXPECT_FALSE(quake.enabled());
    EXPECT_FALSE(quake.overlay->activeInHierarchy());
    EXPECT_EQ(lens->transform().localRotation(), rest);
    // Without a filter the sweep still runs, untrembling.
    powers->camShaker = {};
    // The local quake reference still names the component after the script's own reference is
    // cleared, so the test can confirm that it stays off.
    powers->DamageMethod();
    powers->EnableGroundEffect();
    EXPECT_FALSE(quake.enabled());
}

// The four entry points flag the robot's animator for one frame, the gun
// lowered; the stomp and the throw start 0.2 s later. In another form,
// nothing happens.
TEST_F(PowersTest, TheEntryPointsPlayAMoveOncePerPressAndOnlyInRobotForm) {
    // The flag serves twice, as the animator's bool and as the name of the state it leads to, so
    // each string must match one given in moves.
    struct Entry {
        const char* flag;
        void (GameManager::*start)(bool);
    };
    const Entry entries[] = {{"FlyingKick", &GameManager::FlyingKick},
                             {"MegaExplosion", &GameManager::superSonicMode},
                             {"GroundSpikes", &GameManager::GroundSpikes},
                             {"MagicBall", &GameManager::MagicBall}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.flag);
        build();
        auto& anim = *powers->anim;
        auto& motor = *robot->getComponent<kits::CharacterMotor>();
        (gm->*e.start)(true);
        EXPECT_TRUE(anim.getBool(e.flag));
        EXPECT_FALSE(motor.isEquipped);
        // Two frames are enough for the animator to enter the move and for the flag to drop.
        frames(2);
        EXPECT_TRUE(anim.isInState(e.flag));
        EXPECT_FALSE(anim.getBool(e.flag)) << "the flag is down again: the move plays once";
        // Just over the clip's one second: the move has returned to Idle, and a flag still up
        // would have sent it off again.
        seconds(1.1);
        EXPECT_TRUE(anim.isInState("Idle")) << "and does not start over";

        // In the car the robot is put away: nothing moves.
        Object& car = scene().createObject("Car");
        // The robot object itself stays active here, so it is the manager's form fields alone that
        // must hold the move back.
        gm->activePlayer = Ref<Object>(&car);
        gm->robotPlayerActive = false;
        gm->vehiclePlayerActive = true;
        motor.setEquipped(true);
        (gm->*e.start)(true);
        EXPECT_FALSE(anim.getBool(e.flag));
        EXPECT_TRUE(motor.isEquipped);
    }
}

TEST_F(PowersTest, StompAndThrowStartAFifthOfASecondLaterInRobotFormOnly) {
    build();
    auto& anim = *powers->anim;
    gm->OnStomp();
    EXPECT_FALSE(robot->getComponent<kits::CharacterMotor>()->isEquipped);
    // 9 frames in, the 0.2 s delay is still running; 6 more make 0.25 s and the stomp has begun.
    seconds(0.15);
    EXPECT_TRUE(anim.isInState("Idle"));
    seconds(0.1);
    EXPECT_TRUE(anim.isInState("Stomp"));
    seconds(1.2);
    // Stomp has no transition out, so the animator is still in it when the throw is called, and
    // THAA has to start from there.
    gm->OnThrow();
    seconds(0.25);
    EXPECT_TRUE(anim.isInState("THAA"));

    // A fresh scene returns the animator to Idle and the gun to raised, so the last two checks can
    // show that neither call changed anything.
    build();
    gm->activePlayer = {};
    gm->robotPlayerActive = false;
    gm->OnStomp();
    gm->OnThrow();
    seconds(0.3);
    EXPECT_TRUE(powers->anim->isInState("Idle"));
    EXPECT_TRUE(robot->getComponent<kits::CharacterMotor>()->isEquipped);
}

TEST_F(PowersTest, AMoveWithoutItsPiecesSaysSoOnceAndDoesNothing) {
    build();
    powers->groundSpikesEffect = nullptr;
    powers->PowerKickObject = {};
    Log::clearRecent();
    // Called twice on purpose: the missing effect must be logged the first time and kept quiet the
    // second.
    powers->GroundSpikes();
    powers->GroundSpikes();
    powers->KickCollider();
    EXPECT_FALSE(powers->lastSpikes);
    EXPECT_TRUE(kickButton->interactable) << "no kick, no lock";
    int spikes = 0, kick = 0;
    // Lines are counted by the member name they contain, so the wording of the message may change
    // but the name must stay in it.
    for (const std::string& line : Log::recent()) {
        if (line.find("groundSpikesEffect") != std::string::npos) ++spikes;
        if (line.find("PowerKickObject") != std::string::npos) ++kick;
    }
    EXPECT_EQ(spikes, 1);
    EXPECT_EQ(kick, 1);
}

}  // namespace
