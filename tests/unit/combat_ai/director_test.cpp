/*
 * Runs the enemy director through simulated seconds and checks what it placed, counted by tag,
 * against the live count in AIControll and the level total in GameManager. The callback given to
 * build() sets switches and caps before the components start; tests then advance the clock and
 * look again. A placement raises both counts, and a death or a destroyed enemy must lower them
 * exactly once. The pick test needs no scene and calls the selection function directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "combat/director/ai_controll.h"
#include "combat/damage/damage_manager.h"
#include "combat/director/make_ai.h"
#include "combat/director/placed_enemy.h"
#include "director_fixture.h"
#include "level/game_manager.h"
#include "platform/log.h"

using namespace platform;
using combat_ai_test::DirectorTest;

namespace {

// Looks for a fragment within the recent log lines, so tests need not repeat a whole message.
bool logged(const std::string& part) {
    const auto lines = Log::recent();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Robots allowed up to a level total of 10, nothing else.
void robotsOnly(MakeAI& m, AIControll&) {
    // Ten is high enough that in these tests the live cap or the cool-down decides, not the level
    // total.
    m.robo = true;
    m.maxEnemies = 10;
}

}  // namespace

TEST_F(DirectorTest, NothingIsPlacedUntilTheLevelLetsEnemiesIn) {
    build(robotsOnly);
    // build() has already run one frame with this flag true, so the zero below also relies on
    // nothing being placed that early.
    gm->spawnEnemies = false;
    seconds(3.0);
    EXPECT_EQ(count("Enemy"), 0);
    EXPECT_EQ(controll->currentEnemies, 0);
    gm->spawnEnemies = true;
    seconds(1.0);
    EXPECT_EQ(count("Enemy"), 1);
    EXPECT_EQ(controll->currentEnemies, 1);
}

TEST_F(DirectorTest, TheLiveCapHoldsUntilADeathGivesAPlaceBack) {
    build([](MakeAI& m, AIControll& c) {
        robotsOnly(m, c);
        // Two live enemies are reached well before the level total of 10, and 12 s leaves time for
        // several more cool-downs, so only this cap can hold the count.
        c.maxEnimes = 2;
    });
    seconds(12.0);
    EXPECT_EQ(count("Enemy"), 2);
    EXPECT_EQ(controll->currentEnemies, 2);
    EXPECT_EQ(gm->totalEnemiesSpawned, 2);

    Object* first = scene().findWithTag("Enemy");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(PlacedEnemy::countDeath(*first));
    EXPECT_FALSE(PlacedEnemy::countDeath(*first)) << "a second report of one death counts nothing";
    // The death is already reported, so destroying the object must not subtract again: both counts
    // stay at 1 instead of falling to 0.
    scene().destroy(*first);
    EXPECT_EQ(controll->currentEnemies, 1);
    EXPECT_EQ(gm->totalEnemiesSpawned, 1);
    // Longer than a robot's cool-down, so the freed place has time to be filled.
    seconds(4.0);
    EXPECT_EQ(count("Enemy"), 2);
    EXPECT_EQ(controll->currentEnemies, 2);
}

TEST_F(DirectorTest, EveryKindStopsAtItsLevelTotal) {
    build([](MakeAI& m, AIControll& c) {
        // Twenty keeps the live cap out of the way. Robots, tanks and helicopters are switched on
        // but have totals of zero, so the crocodiles' limit of 3 is the one that ends placement.
        c.maxEnimes = 20;
        m.robo = m.tank = m.heli = true;
        m.maxEnemies = m.maxTank = m.maxheli = 0;
        m.maxCrocs = 3;  // compared with every kind's placements together
    });
    seconds(20.0);
    EXPECT_EQ(count("raptor"), 3);
    EXPECT_EQ(count("Enemy") + count("tank") + count("EnemyHeli"), 0);
    EXPECT_EQ(gm->totalEnemiesSpawned, 3);
}

TEST_F(DirectorTest, ARobotsCoolDownRunsInRealTimeAndSurvivesTheCameraGoingOff) {
    build(robotsOnly);
    seconds(0.5);
    ASSERT_EQ(count("Enemy"), 1);
    // spawnNew is the director's gate: false from a placement until the cool-down has run out.
    EXPECT_FALSE(director->spawnNew);
    EXPECT_EQ(gm->totalEnemiesSpawned, 1);

    // A paused game keeps the cool-down going; a form change hides the camera.
    scene().time().setTimeScale(0.0f);
    camera->setActive(false);
    seconds(2.6);
    EXPECT_TRUE(director->spawnNew);
    // The gate is open again, but a director on an inactive camera places nothing.
    EXPECT_EQ(count("Enemy"), 1);

    scene().time().setTimeScale(1.0f);
    camera->setActive(true);
    // Half a second is enough only because the wait ended while the camera was off; a cool-down
    // restarted on activation would still leave one robot here.
    seconds(0.5);
    EXPECT_EQ(count("Enemy"), 2);
}

TEST_F(DirectorTest, NoSecondRobotDuringTheCoolDownEvenFromAnotherCamera) {
    MakeAI* second = nullptr;
    // Both directors share one AIControll. The second starts inactive and gets its limits by hand,
    // since build() sets them only on the main camera's director.
    build([&](MakeAI& m, AIControll& c) {
        robotsOnly(m, c);
        Object& other = m.scene().createObject("CarCamera");
        other.setActive(false);
        second = &other.addComponent<MakeAI>();
        second->limits = m.limits;
        robotsOnly(*second, c);
    });
    seconds(0.5);
    ASSERT_EQ(count("Enemy"), 1);
    camera->setActive(false);
    second->object().setActive(true);  // its own gate starts open
    // This is 2.0 s in, still within the first robot's cool-down; the next 1.5 s go past it. The
    // second director's own gate is open, so the wait must also hold across directors.
    seconds(1.5);
    EXPECT_EQ(count("Enemy"), 1);
    seconds(1.5);
    EXPECT_EQ(count("Enemy"), 2);
}

TEST_F(DirectorTest, AnEnemyDestroyedDuringItsCoolDownTakesBackWhatItsPlacementAdded) {
    build(robotsOnly);
    seconds(0.5);
    Object* robot = scene().findWithTag("Enemy");
    ASSERT_NE(robot, nullptr);
    // No death is reported here: the destruction itself has to give the place back.
    scene().destroy(*robot);
    frames(1);
    EXPECT_EQ(controll->currentEnemies, 0);
    EXPECT_EQ(gm->totalEnemiesSpawned, 0);
    // The gate opens at 2.6 s; the next robot comes on the tick after.
    seconds(2.3);
    // 0.5 s, one frame and 2.3 s make about 2.8 s, just past the gate, so exactly one new robot
    // has come.
    EXPECT_EQ(count("Enemy"), 1);
    EXPECT_EQ(controll->currentEnemies, 1);
    EXPECT_EQ(gm->totalEnemiesSpawned, 1);
}

TEST_F(DirectorTest, AKillThroughTheDamageReceiverGivesThePlaceBackOnce) {
    // The fixture's templates have no damage receiver, so this one adds it to let a kill take the
    // real path. It must outlive the director's use of it, as only its address is handed over.
    Template armed{"ArmedRobot", [](Object& root) {
                       root.setTag("Enemy");
                       root.addComponent<BoxCollider>();
                       root.addComponent<DamageManager>().HP = 50.0f;
                   }};
    build([&](MakeAI& m, AIControll& c) {
        robotsOnly(m, c);
        c.enemyTemplates = {&armed};
    });
    seconds(3.0);
    ASSERT_EQ(count("Enemy"), 2);
    ASSERT_EQ(controll->currentEnemies, 2);
    ASSERT_EQ(gm->totalEnemiesSpawned, 2);
    // Stops replacements, which would otherwise hide the drop from 2 to 1.
    gm->spawnEnemies = false;
    Object* robotObject = scene().findWithTag("Enemy");
    auto* receiver = robotObject->getComponent<DamageManager>();
    // 60 is more than the 50 health, so the first package kills. The second reaches the same
    // receiver before any frame has run and must not count another death.
    receiver->ApplyDamage(DamagePackage{60, {}});
    receiver->ApplyDamage(DamagePackage{60, {}});
    frames(2);
    EXPECT_EQ(count("Enemy"), 1);
    EXPECT_EQ(controll->currentEnemies, 1);
    EXPECT_EQ(gm->totalEnemiesSpawned, 1);
}

TEST_F(DirectorTest, ACarOnItsWayStillComesWhenTheDirectorIsGone) {
    build([](MakeAI& m, AIControll&) {
        m.car = true;
        m.maxCars = 1;
    });
    seconds(0.15);
    EXPECT_EQ(controll->currentEnemies, 1) << "counts are raised before the car's delay";
    EXPECT_EQ(gm->totalEnemiesSpawned, 1);
    EXPECT_EQ(count("Enemy"), 0);
    // The pending arrival must not depend on the director or its camera, because the counts
    // already include the car.
    scene().destroy(*camera);
    seconds(1.6);
    EXPECT_EQ(count("Enemy"), 1);
    Object* carObject = scene().findWithTag("Enemy");
    ASSERT_NE(carObject, nullptr);
    EXPECT_GT(carObject->transform().position().y, 9.0f) << "a car arrives from above its point";
}

TEST_F(DirectorTest, ACarWaitingWhenTheCountsGoAwayNeverArrives) {
    build([](MakeAI& m, AIControll&) {
        m.car = true;
        m.maxCars = 1;
    });
    seconds(0.15);
    ASSERT_EQ(controll->currentEnemies, 1);
    // Here the singleton goes instead of the director: the waiting car is dropped, and the static
    // manager reference reads as empty.
    scene().destroy(controll->object());
    seconds(2.0);
    EXPECT_EQ(count("Enemy"), 0);
    EXPECT_FALSE(AIControll::manager);
}

TEST_F(DirectorTest, PointsNearABuildingThePlayerOrAnEnemyAreRefusedByKind) {
    // Every point of the test ground lies within this of the centre.
    for (EnemyKind k : {EnemyKind::Robot, EnemyKind::Croc, EnemyKind::Tank}) limits.placement[static_cast<size_t>(k)].clearance = 80.0f;
    // With placement off, no robot of the director's own can stand near a point and spoil the
    // result; findSpawnPoint() can still be called.
    build([](MakeAI& m, AIControll&) { m.createEnemies = false; });
    Object& block = scene().createObject("Block");
    block.transform().setPosition({0.0f, 1.0f, 0.0f});
    block.addComponent<BoxCollider>().size = {1.0f, 2.0f, 1.0f};
    // Lets the block's collider enter the physics world before points are tested against it.
    frames(1);
    const struct {
        const char* tag;
        bool robot, croc;  // whether a point is still found
    } cases[] = {{"Buildings", false, false}, {"Player", false, false}, {"Enemy", false, true}, {"Untagged", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        block.setTag(c.tag);
        int robots = 0, crocs = 0, tanks = 0;
        // Points are drawn at random, so one try proves little. Thirty tries show whether a kind
        // can find a point at all.
        for (int i = 0; i < 30; ++i) {
            robots += director->findSpawnPoint(EnemyKind::Robot) ? 1 : 0;
            crocs += director->findSpawnPoint(EnemyKind::Croc) ? 1 : 0;
            tanks += director->findSpawnPoint(EnemyKind::Tank) ? 1 : 0;
        }
        // Tanks share the robots' column. Crocodiles differ in one case: they accept a point near
        // another enemy.
        EXPECT_EQ(robots > 0, c.robot);
        EXPECT_EQ(tanks > 0, c.robot);
        EXPECT_EQ(crocs > 0, c.croc);
    }
}

TEST_F(DirectorTest, EmptyOrUnsetTemplatesStopTheirKindWithOneLine) {
    build([](MakeAI& m, AIControll& c) {
        robotsOnly(m, c);
        m.tank = true;
        m.maxTank = 10;
        c.tank = nullptr;
        // An empty list and a null template are the two ways a kind can lack content; both must
        // leave the counts at zero.
        c.enemyTemplates = {};
    });
    seconds(2.0);
    EXPECT_EQ(controll->currentEnemies, 0);
    EXPECT_TRUE(logged("has no enemyTemplates"));
    const auto lines = Log::recent();
    // The director had two seconds to try again and again, yet the message appears once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("has no enemyTemplates") != std::string::npos; }),
              1);

    // Filling the list later brings robots back without a rebuild, while the tank, still null,
    // stays away.
    controll->enemyTemplates = {&robot};
    seconds(2.0);
    EXPECT_EQ(count("Enemy"), 1);
    EXPECT_EQ(count("tank"), 0);
    EXPECT_TRUE(logged("AIControll.tank is not set"));
}

TEST_F(DirectorTest, ZombieAndTitanModesTakeTheirOwnRobotsAndSayWhenThereAreNone) {
    Prefs::setInt("TitanMode", 1);
    build([this](MakeAI& m, AIControll& c) {
        robotsOnly(m, c);
        // enemyTemplates still holds "Robot" from build(), so finding only "Robot2" shows that the
        // list for this mode was used.
        c.EnemySpiders = {&robot2};
    });
    seconds(1.0);
    ASSERT_NE(scene().find("Robot2"), nullptr);
    EXPECT_EQ(scene().find("Robot"), nullptr);

    Prefs::setInt("TitanMode", 0);
    Prefs::setInt("ZombieMode", 1);
    // A fresh scene, this time with EnemyZombie unset. Nothing may fall back to the ordinary
    // robots, which are still listed.
    build(robotsOnly);
    seconds(3.0);
    EXPECT_EQ(count("Enemy"), 0);
    EXPECT_TRUE(logged("AIControll.EnemyZombie has no template"));
}

TEST(DirectorPick, APickNeverRepeatsWhileAnotherCandidateExistsAndEndsWithOne) {
    Template a{"A", {}}, b{"B", {}}, c{"C", {}};
    // A fixed seed keeps the draws the same on every run.
    Random random(7);
    const Template* last = nullptr;

    // With a single candidate, repeating it is the only choice, so the no-repeat rule gives way.
    const std::vector<const Template*> one{&a};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MakeAI::pick(one, last, random), &a);

    // Null entries are skipped, leaving two real candidates that must therefore alternate.
    const std::vector<const Template*> withHoles{nullptr, &b, nullptr, &c};
    std::set<const Template*> seen;
    for (int i = 0; i < 40; ++i) {
        // Saved before the call, so the result is compared with what pick() was given.
        const Template* before = last;
        const Template* got = MakeAI::pick(withHoles, last, random);
        ASSERT_NE(got, nullptr);
        EXPECT_NE(got, before);
        seen.insert(got);
    }
    EXPECT_EQ(seen, (std::set<const Template*>{&b, &c}));

    const std::vector<const Template*> none{nullptr};
    EXPECT_EQ(MakeAI::pick(none, last, random), nullptr);
    EXPECT_EQ(MakeAI::pick({}, last, random), nullptr);
}

TEST_F(DirectorTest, TheCameraIsTakenWhenTheDirectorAssignsItNotBefore) {
    build(robotsOnly);
    // build() has already run one frame, so starting the components alone does not assign the
    // camera.
    EXPECT_FALSE(controll->playerCamera) << "nothing sets it before the director's call";
    EXPECT_FALSE(controll->player);
    seconds(0.3);
    ASSERT_TRUE(controll->playerCamera);
    EXPECT_EQ(&controll->playerCamera->object(), camera);
    // The tagged player is absent in this scene, and the camera's own object is what ends up as
    // the player.
    EXPECT_EQ(controll->player.get(), camera);
}

// The overlay and the R reload are development aids: off unless the run
// asked for them, whatever the content set.
TEST_F(DirectorTest, TheDevelopmentAidsRunOnlyWhenSwitchedOn) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "dev" : "release");
        AIControll::devAids = dev;
        build(robotsOnly);
        EXPECT_EQ(controll->showStatus, dev);
        Object* before = camera;
        // Reads false once the old scene's object is destroyed, which is how a reload is noticed.
        Ref<Object> marker(before);
        engine.input().holdButton(Input::keyButton("R"), 3.0);
        // Runs a little past the three-second hold so that a reload has time to happen.
        seconds(3.2);
        EXPECT_EQ(static_cast<bool>(marker), !dev) << "the scene was reloaded in a release run, or kept in a dev one";
        engine.input().releaseAll();
    }
    // The flag is static and would otherwise stay on for the tests that follow.
    AIControll::devAids = false;
}

TEST_F(DirectorTest, TheStatusLinesReadTheCountsAndTheFrameRate) {
    build(robotsOnly);
    // Set after build() with no frame in between, so no update can overwrite them. The rate is
    // rounded to one decimal: 59.96 reads 60.0.
    controll->currentEnemies = 3;
    controll->fps = 59.96f;
    const std::vector<std::string> want{"Max Vehicles: 0/8", "Max Humans: 0/8", "Max Enmies: 3/8", "FPS: 60.0"};
    EXPECT_EQ(controll->statusLines(), want);
}
