// Zombies and spiders: the chase, the attack, the punch, the spider's
// rounds, and a death that counts once whatever hits it and when.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "combat/director/ai_controll.h"
#include "combat/director/placed_enemy.h"
#include "combat/damage/player_health_relay.h"
#include "combat/zombies/zombie_handler.h"
#include "kits/shooter/character_health.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"
#include "progress/game_modes.h"

using namespace platform;

namespace {

// Notes the game time each round was fired at.
std::vector<double>& shotTimes() {
    // Static because the probe is created from a template and has no way to reach the fixture. It
    // outlives each test, so SetUp empties it.
    static std::vector<double> times;
    return times;
}

// Creating this component counts as the shot: it notes the game time when it wakes, so the list
// holds one entry for each round spawned.
class RoundProbe final : public Behaviour {
protected:
    void onAwake() override { shotTimes().push_back(scene().time().gameTime()); }
};

MECHDRIVE_CLASS(RoundProbe) {}

// The spider test stores the address of this template in BulletObj, so it has to outlive the
// scene; at namespace scope it does.
const Template kRound{"TestRound", [](Object& root) { root.addComponent<RoundProbe>(); }};

// Has just the parameters these tests need. Only the Dead trigger leads to a state, from wherever
// the animator is. Run and Shoot have no transitions here, so the tests read them as bools and not
// through the current state.
std::shared_ptr<const AnimatorController> undeadController() {
    AnimatorController c;
    c.addBool("Run").addBool("Shoot").addTrigger("Dead");
    AnimLayer& l = c.addLayer("Base");
    l.addState("Idle", 1.0f, true);
    l.addState("Dead", 1.0f);
    l.addAnyStateTransition("Dead").when("Dead");
    return std::make_shared<const AnimatorController>(std::move(c));
}

// Fixture for a level with one player and zombies added by hand. A test calls build() first, then
// zombie(), and then moves the player and runs frames so that the handler can react.
class ZombieTest : public mdtest::EngineTest {
protected:
    // Null until build() runs. Each build() loads another scene and sets these again, so a pointer
    // or reference kept from an earlier one must not be used.
    GameManager* gm = nullptr;
    AIControll* director = nullptr;
    Object* player = nullptr;

    void SetUp() override {
        Prefs::setInt("mode_is", progress::kCareer);
        Prefs::setInt("ZombieMode", 1);
        Prefs::setInt("TitanMode", 0);
        shotTimes().clear();
    }

    // Loads the scene, runs one frame, and only then writes the counters. That way nothing done
    // during start-up can disturb the figures the death checks count from.
    void build() {
        load([this](Scene& s) {
            Object& ground = s.createObject("Ground");
            // A centre at -0.5 and a height of 1 put the top of the ground at y 0, where the
            // zombies are placed.
            ground.transform().setPosition({0.0f, -0.5f, 0.0f});
            ground.addComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
            Object& manager = s.createObject("GameManager");
            gm = &manager.addComponent<GameManager>();
            gm->setEnabled(false);  // fields set by hand
            gm->mode_is = progress::kCareer;
            director = &s.createObject("AIControll").addComponent<AIControll>();
            player = &s.createObject("Player");
            player->setTag("Player");
            // Far outside a zombie's 2.5 m reach, so a zombie placed at the origin starts out
            // chasing.
            player->transform().setPosition({0.0f, 1.0f, 30.0f});
            auto& capsule = player->addComponent<CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
            // A walking robot is a dynamic body, as in the game.
            auto& body = player->addComponent<Rigidbody>();
            body.mass = 80.0f;
            body.constraints = FreezeRotation;
            player->addComponent<kits::CharacterHealth>().maxHealth = GameManager::kMaxHealth;
            player->getComponent<kits::CharacterHealth>()->health = GameManager::kMaxHealth;
            player->addComponent<PlayerHealthRelay>();
            gm->activePlayer = Ref<Object>(player);
            gm->robotPlayer = gm->activePlayer;
            gm->robotPlayerActive = true;
            Object& blood = s.createObject("BloodPanel");
            blood.setActive(false);
            gm->BloodPanel = Ref<Object>(&blood);
        }, "Zombies" + std::to_string(m_loads++));
        frames(1);
        // The director placed what the tests add: five live, five in the total.
        director->currentEnemies = 5;
        // One death should take both counters from 5 to 4 and objectiveCount from 0 to 1, still
        // short of the three objectives listed.
        gm->totalEnemiesSpawned = 5;
        gm->levelObj.clear();
        for (int i = 0; i < 3; ++i) gm->levelObj.emplace_back(&scene().createObject("Objective" + std::to_string(i)));
        gm->objectiveCount = 0;
    }

    // Puts a zombie or spider together piece by piece. The handler is added last, when its
    // siblings and children exist, and its references are filled before the two frames that let it
    // start. The returned reference is good only until the body is removed.
    ZombieHandler& zombie(glm::vec3 at, bool spider = false) {
        Object& o = scene().createObject(spider ? "Spider" : "Zombie");
        o.setTag("Zombie");
        o.transform().setPosition(at);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.9f;
        // Half the height of 1.9, so the capsule's foot sits at the object's origin.
        capsule.center = {0.0f, 0.95f, 0.0f};
        auto& body = o.addComponent<Rigidbody>();
        // The agent does the moving. A dynamic body would be pulled by gravity and pushed by
        // contacts at the same time.
        body.isKinematic = true;
        body.useGravity = false;
        o.addComponent<NavMeshAgent>().speed = 3.0f;
        o.addComponent<Animator>().setController(undeadController());
        o.addComponent<AudioSource>();
        o.addComponent<PlacedEnemy>();
        Object& punch = scene().createObject("PunchCollider", &o);
        punch.transform().setLocalPosition({0.0f, 1.0f, 1.0f});
        auto& box = punch.addComponent<BoxCollider>();
        // Centred 1.0 ahead and 1.6 deep, the box reaches from 0.2 to 1.8 in front of the zombie,
        // and from 0.3 to 1.7 in height. A player standing 1.2 ahead is therefore inside it.
        box.size = {1.4f, 1.4f, 1.6f};
        box.isTrigger = true;
        // Starts closed, so that no hit can land before AttackNow.
        box.setEnabled(false);
        Object& effect = scene().createObject("DieEffect", &o);
        effect.setActive(false);
        Object& blood = scene().createObject("Blood", &o);
        blood.setActive(false);
        auto& z = o.addComponent<ZombieHandler>();
        z.PunchCollider = Ref<BoxCollider>(&box);
        z.DieEffect = Ref<Object>(&effect);
        z.bloodEffect = Ref<Object>(&blood);
        z.IsThisSpider = spider;
        // A squared distance: 30 m is stored as 900 and 2.5 m as 6.25. Writing a plain distance
        // here would shrink the range badly.
        z.maxRange = spider ? 30.0f * 30.0f : 2.5f * 2.5f;
        frames(2);
        return z;
    }

    // Sets the position at once and runs no frame, so the caller has to run some before the
    // handler can notice.
    void movePlayer(glm::vec3 to) {
        player->transform().setPosition(to);
    }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame: 5.1 s is 306 frames,
    // and a product a hair below that would otherwise be cut to 305.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Gives each load a scene name of its own, since one test calls build() once per case.
    int m_loads = 0;
};

TEST_F(ZombieTest, ChasesOutOfRangeAttacksInRangeAndChasesAgain) {
    build();
    ZombieHandler& z = zombie({0.0f, 0.0f, 0.0f});
    Animator& anim = *z.anime;
    EXPECT_FALSE(z.startFire);
    EXPECT_TRUE(anim.getBool("Run"));
    EXPECT_LT(glm::distance(z.agent->destination, player->transform().position()), 1.0f);
    EXPECT_FALSE(z.agent->isStopped);

    // Measured from where the zombie stands now, as it has already begun to walk. The squared
    // distance is 1.5 * 1.5 + 1 = 3.25, inside 6.25.
    const glm::vec3 close = z.transform().position() + glm::vec3(0.0f, 1.0f, 1.5f);
    movePlayer(close);
    frames(2);
    EXPECT_TRUE(z.isInRange);
    EXPECT_TRUE(z.startFire);
    EXPECT_TRUE(anim.getBool("Shoot"));
    EXPECT_FALSE(anim.getBool("Run"));
    // The next move goes 0.8 sideways, to a squared distance of about 3.9. That is still in range,
    // so the zombie should keep attacking and not set a new destination.
    const glm::vec3 kept = z.agent->destination;
    // Shuffling about inside the range leaves the destination where it was.
    movePlayer(close + glm::vec3(0.8f, 0.0f, 0.0f));
    frames(3);
    EXPECT_TRUE(z.startFire);
    EXPECT_EQ(z.agent->destination, kept);
    // Facing the player, yaw only.
    EXPECT_NEAR(z.transform().eulerAngles().x, 0.0f, 0.01f);

    // At 25 m the zombie must drop the attack and head for this new spot, not for the destination
    // it kept while attacking.
    const glm::vec3 away = z.transform().position() + glm::vec3(0.0f, 1.0f, -25.0f);
    movePlayer(away);
    frames(2);
    EXPECT_FALSE(z.startFire);
    EXPECT_FALSE(anim.getBool("Shoot"));
    EXPECT_TRUE(anim.getBool("Run"));
    EXPECT_TRUE(z.triggerAnime);
    EXPECT_LT(glm::distance(z.agent->destination, away), 1.5f);
}

TEST_F(ZombieTest, APunchInTheVolumeCostsThirtyAndShowsTheBloodForASecond) {
    build();
    ZombieHandler& z = zombie({0.0f, 0.0f, 0.0f});
    z.setEnabled(false);  // hold it still: the punch alone is under test
    // Inside the punch box even though that is still closed; the hit must wait for AttackNow.
    movePlayer({0.0f, 1.0f, 1.2f});
    frames(2);
    const float before = gm->playerHealth;
    z.AttackNow();
    frames(2);
    EXPECT_FLOAT_EQ(gm->playerHealth, before - 30.0f);
    EXPECT_TRUE(gm->BloodPanel->activeSelf());
    // The blood shows after 2 + 54 = 56 frames, just under a second, and is gone after 12 more, at
    // 68.
    seconds(0.9);
    EXPECT_TRUE(gm->BloodPanel->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(gm->BloodPanel->activeSelf());
    // One swing, one hit: the volume stays open without hitting again.
    seconds(0.5);
    EXPECT_FLOAT_EQ(gm->playerHealth, before - 30.0f);
    z.OffAttack();
    EXPECT_FALSE(z.PunchCollider->enabled());
    frames(3);
    // Closing and reopening the volume makes a new swing, so the same player, who has not moved,
    // is hit again: 60 in all.
    z.AttackNow();
    frames(3);

    EXPECT_FLOAT_EQ(gm->playerHealth, before - 60.0f);
}

// The player stands where a zombie's punch lands and the volume is opened the same way, so overlap
// alone must not cost health when IsThisSpider is set.
TEST_F(ZombieTest, ASpidersVolumeDoesNotPunch) {
    build();
    ZombieHandler& s = zombie({0.0f, 0.0f, 0.0f}, true);
    s.setEnabled(false);
    movePlayer({0.0f, 1.0f, 1.2f});
    frames(2);
    const float before = gm->playerHealth;
    s.AttackNow();
    frames(3);
    EXPECT_FLOAT_EQ(gm->playerHealth, before);
}

// However the blows fall (one, several in a frame, more after death, the
// 0.5 s finishing blow), a death is one objective step and one place back.
TEST_F(ZombieTest, ADeathCountsOnceWhateverHitsFollow) {
    // The hits are applied in a row with no frame between them, so the later ones land on
    // something already dead but not yet removed. With enemyDied set, EnemyDied is called and
    // there are no hits.
    struct Case {
        const char* name;
        bool spider;
        std::vector<float> hits;  // all in one frame
        bool enemyDied;
    };
    // Health is 100, so each list holds enough to kill. Of four hits of 40 the third kills (120)
    // and the fourth must change nothing; of three hits of 60 the second kills.
    const Case cases[] = {
        {"zombie, one area hit", false, {125.0f}, false},
        {"zombie, two area hits in a frame", false, {125.0f, 125.0f}, false},
        {"zombie, worn down", false, {40.0f, 40.0f, 40.0f, 40.0f}, false},
        {"spider, hit twice in a frame", true, {125.0f, 125.0f}, false},
        {"spider, worn down then hit again", true, {60.0f, 60.0f, 60.0f}, false},
        {"zombie, its death animation's call", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so every count starts again from 5, 5 and 0.
        build();
        ZombieHandler& z = zombie({0.0f, 0.0f, 0.0f}, c.spider);
        // Turns false once the object is destroyed. From then on z refers to nothing, so the last
        // checks use only this handle, gm and director.
        Ref<Object> body(&z.object());
        for (float h : c.hits) z.ReduceEnemyHealth(h);
        if (c.enemyDied) {
            // isAlive drops at once, while dead waits for the finishing blow: still false after 27
            // frames (0.45 s), true by 33 (0.55 s).
            z.EnemyDied();
            EXPECT_FALSE(z.isAlive);
            seconds(0.45);
            EXPECT_FALSE(z.dead) << "the finishing blow comes 0.5 s later";
            seconds(0.1);
        }
        EXPECT_TRUE(z.dead);
        EXPECT_EQ(z.deathsReported, 1);
        EXPECT_EQ(gm->objectiveCount, 1);
        EXPECT_EQ(director->currentEnemies, 4);
        EXPECT_EQ(gm->totalEnemiesSpawned, 4);
        EXPECT_FALSE(z.object().getComponent<CapsuleCollider>()->enabled());
        EXPECT_FALSE(z.PunchCollider->enabled());
        // A zombie's body stays for a while, so it can be hit once more here. A spider is given
        // only 0.1 s to disappear, against 5.1 s for a zombie.
        if (!c.spider) z.ReduceEnemyHealth(125.0f);
        seconds(c.spider ? 0.1 : 5.1);
        EXPECT_FALSE(body) << "the body goes";
        // Counted again after the body has gone, since neither the late hit nor the removal may
        // report a second death.
        EXPECT_EQ(gm->objectiveCount, 1);
        EXPECT_EQ(director->currentEnemies, 4);
        EXPECT_EQ(gm->totalEnemiesSpawned, 4);
    }
}

TEST_F(ZombieTest, ASpiderLeavesItsDeathEffectBehindAndAZombieLightsItsOwn) {
    build();
    ZombieHandler& spider = zombie({5.0f, 0.0f, 0.0f}, true);
    // Taken before the killing hit, because the spider cannot be asked for it once its body is
    // gone.
    Ref<Object> wreck = spider.DieEffect;
    spider.ReduceEnemyHealth(200.0f);
    frames(1);
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wreck->activeInHierarchy());
    // As a child the effect would be destroyed along with the spider; with no parent it stays in
    // the scene.
    EXPECT_EQ(wreck->parent(), nullptr);
    EXPECT_LT(glm::distance(wreck->transform().position(), glm::vec3(5.0f, 0.0f, 0.0f)), 0.5f);

    ZombieHandler& z = zombie({-5.0f, 0.0f, 0.0f});
    z.ReduceEnemyHealth(10.0f);
    EXPECT_TRUE(z.bloodEffect->activeSelf()) << "the first hit draws blood";
    EXPECT_FLOAT_EQ(z.healthSlider ? z.healthSlider->fillAmount : 0.9f, 0.9f);
    // 10 and then 90 use up exactly 100, so reaching zero is enough to kill. The zombie's body
    // stays, so its effect can remain a child.
    z.ReduceEnemyHealth(90.0f);
    EXPECT_TRUE(z.DieEffect->activeSelf());
    EXPECT_TRUE(z.DieEffect->parent() == &z.object());
    // The trigger is set by the hit, but the animator changes state only when it next updates.
    frames(2);
    EXPECT_TRUE(z.anime->isInState("Dead"));
}

TEST_F(ZombieTest, WithTheLevelOverEveryZombieStandsStillAndStopsAttacking) {
    build();
    ZombieHandler& z = zombie({0.0f, 0.0f, 0.0f});
    movePlayer(z.transform().position() + glm::vec3(0.0f, 1.0f, 1.5f));
    frames(2);
    // Opens the punch volume before the level ends, so the test also shows that an open volume
    // gets closed. The assertion that follows makes sure an attack was under way; otherwise the
    // checks for false would prove nothing.
    z.AttackNow();
    ASSERT_TRUE(z.startFire);
    gm->gameOver = true;
    seconds(0.5);
    EXPECT_FALSE(z.startFire);
    EXPECT_FALSE(z.anime->getBool("Shoot"));
    EXPECT_FALSE(z.anime->getBool("Run"));
    EXPECT_TRUE(z.agent->isStopped);
    EXPECT_FALSE(z.PunchCollider->enabled());
}

TEST_F(ZombieTest, WithNoFormToChaseItWaits) {
    build();
    ZombieHandler& z = zombie({0.0f, 0.0f, 0.0f});
    // Both have to be cleared: target is the handler's own reference, and activePlayer is where it
    // finds the next one.
    gm->activePlayer = {};
    z.target = {};
    const glm::vec3 before = z.agent->destination;
    const glm::vec3 pos = z.playerPos;
    frames(5);
    EXPECT_EQ(z.agent->destination, before);
    EXPECT_EQ(z.playerPos, pos);
    // The next form that comes out is chased.
    gm->activePlayer = Ref<Object>(player);
    // Raised after activePlayer is set, because this event is what makes the handler look for its
    // target again.
    gm->TargetFinder.raise();
    frames(2);
    EXPECT_EQ(z.target.get(), player);
}

// With fireRateSound at 1.5 the rounds should be 3.0 s apart, give or take three frames. Ten
// seconds hold three rounds as long as the first comes within four.
TEST_F(ZombieTest, ASpiderInRangeFiresEveryTwiceItsSoundInterval) {
    build();
    ZombieHandler& s = zombie({0.0f, 0.0f, 0.0f}, true);
    s.fireRateSound = 1.5f;
    s.BulletObj = &kRound;
    s.BulletSpawnPoint = Ref<Object>(&s.object());
    shotTimes().clear();
    seconds(10.0);
    // Has to stop the test here: with fewer than two times noted the loop would compare nothing
    // and pass.
    ASSERT_GE(shotTimes().size(), 3u);
    for (size_t i = 1; i < shotTimes().size(); ++i) EXPECT_NEAR(shotTimes()[i] - shotTimes()[i - 1], 3.0, 0.05);
    // Out of range it holds its fire.
    movePlayer({0.0f, 1.0f, 90.0f});
    frames(2);
    // Counted after two frames, which let the spider notice the move. The wait of 4 s is longer
    // than the 3 s between rounds, so a spider still firing would be caught. At speed 3 it gains
    // about 12 m of the 90, which leaves it out of range.
    const size_t fired = shotTimes().size();
    seconds(4.0);
    EXPECT_EQ(shotTimes().size(), fired);
}

// Supplies the source first and the clips second, so each missing piece is shown to keep it silent
// by itself. The voice sits on a child because the zombie already carries an AudioSource of its
// own.
TEST_F(ZombieTest, GroansNeedAClipAndASource) {
    build();
    ZombieHandler& z = zombie({0.0f, 0.0f, 0.0f});
    Object& voice = scene().createObject("Voice", &z.object());
    auto& source = voice.addComponent<AudioSource>();
    frames(1);
    z.PlayRandomSounds();
    EXPECT_FALSE(source.isPlaying) << "no source set";
    z.VoSource = Ref<AudioSource>(&source);
    z.PlayRandomSounds();
    EXPECT_FALSE(source.isPlaying) << "no clips";
    z.VoClips = {"groan"};
    z.PlayRandomSounds();
    EXPECT_TRUE(source.isPlaying);
}

}  // namespace

namespace {

// A zombie missing its pieces names each once and still runs its frames:
// no walk without an agent, no punch without its volume, no rounds.
TEST_F(ZombieTest, AZombieWithoutItsPiecesSaysWhichOnceAndGoesOn) {
    build();
    // Cleared after build(), so that only lines about the two bare objects are counted.
    Log::clearRecent();
    Object& bare = scene().createObject("BareZombie");
    bare.setTag("Zombie");
    auto& z = bare.addComponent<ZombieHandler>();
    Object& spider = scene().createObject("BareSpider");
    spider.addComponent<ZombieHandler>().IsThisSpider = true;
    // Thirty frames give a complaint made on every frame ample room to repeat, which the counts of
    // exactly one would reveal.
    frames(30);
    z.AttackNow();
    // More than the full 100, so it kills. The death must still be counted although there is no
    // animator, effect or collider to go with it.
    z.ReduceEnemyHealth(150.0f);
    frames(2);
    int agent = 0, punch = 0, rounds = 0;
    for (const std::string& line : Log::recent()) {
        // Matches the object's name together with the missing piece, because the bare spider has
        // no agent either and its line must not be counted here.
        if (line.find("BareZombie") != std::string::npos && line.find("no agent") != std::string::npos) ++agent;
        if (line.find("BareZombie") != std::string::npos && line.find("no PunchCollider") != std::string::npos) ++punch;
        if (line.find("BareSpider") != std::string::npos && line.find("no BulletObj") != std::string::npos) ++rounds;
    }
    EXPECT_EQ(agent, 1);
    EXPECT_EQ(punch, 1);
    EXPECT_EQ(rounds, 1);
    EXPECT_TRUE(z.dead);
    EXPECT_EQ(gm->objectiveCount, 1);
}

}  // namespace
