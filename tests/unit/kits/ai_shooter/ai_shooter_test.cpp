#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/ai_shooter/ai_shooter.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A hit record the way a game registers one.
struct TestHit {
    int Damage = 0;
};

// Hears what a damage volume sends.
class Target : public Behaviour {
public:
    std::vector<float> taken;
    void TakeDamage(float amount) { taken.push_back(amount); }
};

// The round a shooter fires: it only needs to be told its owner.
class Round : public Behaviour {
public:
    Ref<Object> Owner;
};

}  // namespace

// Registering the field by name lets the health component read the amount out of a record type
// that belongs to the game.
MECHDRIVE_CLASS(TestHit) { cls.field("Damage", &TestHit::Damage); }
MECHDRIVE_CLASS(Target) { cls.op("TakeDamage", &Target::TakeDamage); }
MECHDRIVE_CLASS(Round) { cls.field("Owner", &Round::Owner); }

namespace {

// The tag is what rounds() counts and findWithTag looks up, and the Round component gives the
// shooter an Owner to fill in.
const Template kRound{"Round", [](Object& root) {
                          root.setTag("Round");
                          root.addComponent<Round>();
                      }};

// A shooter at the origin facing +Z and a target tagged "Player" 10 m east.
class ShooterTest : public mdtest::EngineTest {
protected:
    ShooterTest() {
        load([this](Scene& s) {
            Object& o = s.createObject("Shooter");
            ai = &o.addComponent<kits::AIShooter>();
            ai->projectile = &kRound;
            ai->shootRange = 15.0f;
            ai->fireInterval = 0.5f;
            health = &o.addComponent<kits::AIShooterHealth>();
            player = &s.createObject("Player");
            player->setTag("Player");
            player->transform().setPosition({10.0f, 0.0f, 0.0f});
        });
        frames(1);
    }
    int rounds() { return scene().countWithTag("Round"); }

public:
    kits::AIShooter* ai = nullptr;
    kits::AIShooterHealth* health = nullptr;
    Object* player = nullptr;
};

}  // namespace

TEST_F(ShooterTest, ShootsAtItsTargetAtItsRateAndTellsEachRoundWhoFiredIt) {
    // The first shot as the target comes in range, then one each half second.
    frames(50);
    EXPECT_EQ(ai->target.get(), player);
    // Sixty frames make about a second, so the fixture's frame and these 50 last about 0.85 s.
    // Shots fall at the start and at 0.5 s; a third would need a full second.
    EXPECT_EQ(ai->shotsFired, 2);
    ASSERT_EQ(rounds(), 2);
    Object* round = scene().findWithTag("Round");
    EXPECT_EQ(round->getComponent<Round>()->Owner.get(), &ai->object());
    // It turned to face the target, east.
    EXPECT_NEAR(ai->transform().forward().x, 1.0f, 1e-3f);
}

TEST_F(ShooterTest, OutOfRangeItClosesInAndHoldsFire) {
    player->transform().setPosition({40.0f, 0.0f, 0.0f});
    ai->moveSpeed = 5.0f;
    // Taken as a baseline because the target stood in range during the fixture's frame, so a shot
    // may already have been fired.
    const int before = ai->shotsFired;
    frames(60);
    EXPECT_EQ(ai->shotsFired, before);
    EXPECT_NEAR(ai->transform().position().x, 5.0f, 0.2f);
    // After the first second the gap is about 35 m. Closing it to 15 m takes 20 m at 5 m/s, or 240
    // frames, which leaves about a second for shooting.
    frames(300);
    EXPECT_GT(ai->shotsFired, before);
    EXPECT_LE(40.0f - ai->transform().position().x, 15.0f + 0.1f);
}

TEST_F(ShooterTest, DetectionOffOrTheGamesGateOrDeathStopsTheShooting) {
    // The cases share one shooter, so each resume must undo its stop completely. fireAllowed() is
    // static and outlives the test, so its gate has to be cleared for later shooters.
    const struct {
        const char* name;
        std::function<void(ShooterTest&)> stop, resume;
    } cases[] = {
        {"detection", [](ShooterTest& t) { t.ai->detectionOff(); }, [](ShooterTest& t) { t.ai->detectionOn(); }},
        {"own gate", [](ShooterTest& t) { t.ai->mayAttack = [] { return false; }; },
         [](ShooterTest& t) { t.ai->mayAttack = nullptr; }},
        {"every shooter's gate", [](ShooterTest&) { kits::AIShooter::fireAllowed() = [] { return false; }; },
         [](ShooterTest&) { kits::AIShooter::fireAllowed() = nullptr; }},
        {"death", [](ShooterTest& t) { t.health->health = 0.0f; }, [](ShooterTest& t) { t.health->health = 100.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.stop(*this);
        const int before = ai->shotsFired;
        // Ninety frames are 1.5 s, three fire intervals, so a shooter that was still firing would
        // raise the count.
        frames(90);
        EXPECT_EQ(ai->shotsFired, before);
        c.resume(*this);
        frames(90);
        EXPECT_GT(ai->shotsFired, before);
    }
    ai->detectionOff();
    // No frame runs after detectionOff(), so the call itself must drop the target.
    EXPECT_EQ(ai->target.get(), nullptr);
}

TEST_F(ShooterTest, HealthTakesAmountsAndRecordsAndReportsWhatIsLeft) {
    std::vector<float> reported;
    health->onHit = [&](float left) { reported.push_back(left); };
    health->takeDamage(30.0f);
    health->applyDamage(Value::any(TestHit{50}));
    health->applyDamage(Value(5.0f));
    health->applyDamage(Value(std::string("nonsense")));
    // From 100 the amounts leave 100 - 30 = 70, 70 - 50 = 20 and 20 - 5 = 15. The string holds no
    // amount, so it changes nothing and sends no report.
    EXPECT_EQ(reported, (std::vector<float>{70.0f, 20.0f, 15.0f}));
    // Below zero is reported as it is; a dead character takes no more.
    health->takeDamage(5015.0f);
    health->takeDamage(10.0f);
    EXPECT_EQ(reported.back(), -5000.0f);
    // 15 - 5015 = -5000 is the fourth report; the hit after death adds none.
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_TRUE(health->isDead());
    // A broadcast of the record reaches it by name.
    health->health = 100.0f;
    EXPECT_EQ(health->object().sendMessage("ApplyDamage", Value::any(TestHit{40})), 1);
    EXPECT_FLOAT_EQ(health->health, 60.0f);
}

TEST_F(ShooterTest, ADamageVolumeHurtsWhatEntersItAndSparesItsOwnSide) {
    Object& spikes = scene().createObject("Spikes");
    auto& zone = spikes.addComponent<BoxCollider>();
    zone.size = glm::vec3(4.0f);
    zone.isTrigger = true;
    auto& volume = spikes.addComponent<kits::AIDamageVolume>();
    std::vector<Target*> targets;
    for (const char* tag : {"Player", "Enemy"}) {
        Object& t = scene().createObject(std::string("Walker") + tag);
        t.setTag(tag);
        // They start 20 m off, well outside the 4 m box, so that moving them to the origin counts
        // as entering it. Without gravity they stay where they are put.
        t.transform().setPosition({0.0f, 0.0f, 20.0f});
        t.addComponent<SphereCollider>();
        t.addComponent<Rigidbody>().useGravity = false;
        targets.push_back(&t.addComponent<Target>());
    }
    frames(2);
    for (Target* t : targets) t->transform().setPosition({0.0f, 0.0f, 0.0f});
    frames(3);
    EXPECT_EQ(targets[0]->taken, (std::vector<float>{125.0f}));
    EXPECT_TRUE(targets[1]->taken.empty());
    // The walker stays inside for several frames yet is hurt once, and the one tagged Enemy is not
    // counted.
    EXPECT_EQ(volume.hits, 1);
}
