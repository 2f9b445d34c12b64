/*
 * Tests weapons that fire through a controller: a launcher that creates projectiles from a
 * template and a gun that hits by ray. The fixture mounts both on one turret, and tests launch
 * them by index, run frames and read shot counts, the last missile or the last hit. Two rules
 * shared by all weapons, one that permits firing and one that hears of hits, are replaced by some
 * tests and reset afterwards. A final test covers the camera that follows a missile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/weapons/weapons.h"
#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace mdtest {
namespace {

bool logged(const std::string& part) {
    for (const auto& line : platform::Log::recent())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

using namespace platform;
using kits::Projectile;
using kits::RayWeapon;
using kits::WeaponController;
using kits::WeaponLauncher;

// Describes how to build a shell and creates none by itself. The launcher holds a pointer to it,
// so it has to outlive the tests. At 30 m/s for 0.5 s a shell gets about 15 m, so it expires
// before reaching the wall, whose near face is at 19.5.
const Template kShell{"Shell", [](Object& root) {
    root.addComponent<SphereCollider>().radius = 0.1f;
    auto& body = root.addComponent<Rigidbody>();
    body.useGravity = false;
    auto& p = root.addComponent<Projectile>();
    p.Speed = 30.0f;
    p.Lifetime = 0.5f;
}};

// A turret at the origin looking down +Z with a launcher and a ray gun, a
// wall ahead of it and a plate of its own in front of the muzzle.
class WeaponsTest : public EngineTest {
protected:
    WeaponsTest() {
        load([this](Scene& s) {
            Object& turret = s.createObject("Turret");
            Object& plate = s.createObject("Plate", &turret);
            plate.transform().setLocalPosition({0, 0, 1});
            plate.addComponent<BoxCollider>().size = {1, 1, 0.1f};
            Object& wall = s.createObject("Wall");
            wall.transform().setPosition({0, 0, 20});
            wall.addComponent<BoxCollider>().size = {10, 10, 1};
            launcher = &s.createObject("Launcher", &turret).addComponent<WeaponLauncher>();
            launcher->Missile = &kShell;
            launcher->FireRate = 0.5f;
            gun = &s.createObject("Gun", &turret).addComponent<RayWeapon>();
            gun->FireRate = 0.1f;
            gun->Range = 50.0f;
            controller = &turret.addComponent<WeaponController>();
            // Tests address the weapons by their place here: 0 is the launcher and 1 is the gun.
            controller->weapons = {Ref<kits::Weapon>(launcher), Ref<kits::Weapon>(gun)};
        });
        frames(1);
    }
    // The two rules are shared and not held by a weapon. Tests put in lambdas that refer to their
    // own local variables, so a rule left behind would use them after they are gone.
    ~WeaponsTest() override {
        RayWeapon::hitRule() = {};
        kits::Weapon::fireAllowed() = {};
    }

    WeaponLauncher* launcher = nullptr;
    RayWeapon* gun = nullptr;
    WeaponController* controller = nullptr;
};

TEST_F(WeaponsTest, LaunchesKeepToEachWeaponsFireRate) {
    struct Case {
        int index;
        float seconds;
        int shots;
    };
    // Launching every frame: one shot at once, then one per FireRate.
    for (const Case c : {Case{0, 1.2f, 3}, Case{1, 0.35f, 4}}) {
        kits::Weapon* w = controller->weapon(c.index);
        const int before = w->shotsFired;
        const int n = static_cast<int>(c.seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) {
            controller->LaunchWeapon(c.index);
            frames(1);
        }
        EXPECT_EQ(w->shotsFired - before, c.shots) << "weapon " << c.index;
        // A second's pause leaves the weapon ready again, so the checks after the loop are not
        // refused because of the rate.
        frames(60);
    }
    EXPECT_FALSE(controller->LaunchWeapon(7));
    EXPECT_FALSE(controller->LaunchWeapon(-1));
    controller->SwitchWeapon(1);
    EXPECT_TRUE(controller->LaunchWeapon());
    EXPECT_FALSE(controller->LaunchWeapon()) << "the gun is not ready again within the frame";
    // Shoot() ignores the rate: it is the one-off trigger.
    const int before = gun->shotsFired;
    gun->Shoot();
    gun->Shoot();
    EXPECT_EQ(gun->shotsFired, before + 2);
}

TEST_F(WeaponsTest, HeldWeaponsDoNotFire) {
    bool allowed = false;
    kits::Weapon::fireAllowed() = [&] { return allowed; };
    EXPECT_FALSE(controller->LaunchWeapon(0));
    EXPECT_EQ(launcher->shotsFired, 0);
    allowed = true;
    EXPECT_TRUE(controller->LaunchWeapon(0));
    controller->object().setActive(false);
    // The gun has not been fired in this test and a second has passed, so the refusal can only
    // come from the inactive controller.
    frames(60);
    EXPECT_FALSE(controller->LaunchWeapon(1)) << "an inactive controller launches nothing";
}

TEST_F(WeaponsTest, ALaunchedProjectileBelongsToTheShooterFliesAndExpires) {
    ASSERT_TRUE(controller->LaunchWeapon(0));
    // The reference turns empty once the object is destroyed, which is how the end of the shell is
    // seen below.
    Ref<Object> shell = launcher->lastMissile;
    ASSERT_TRUE(shell);
    // The owner is the turret that carries the controller, not the launcher mounted on it.
    EXPECT_EQ(shell->getComponent<Projectile>()->Owner.get(), &controller->object());
    // 12 frames are 0.2 s, or about 6 m of flight. The 30 frames further down bring the total to
    // 0.7 s, past the lifetime of 0.5.
    frames(12);
    ASSERT_TRUE(shell);
    EXPECT_GT(shell->transform().position().z, 3.0f);
    EXPECT_NEAR(shell->transform().position().x, 0.0f, 1e-3f);
    frames(30);
    EXPECT_FALSE(shell) << "gone after its lifetime";

    launcher->Missile = nullptr;
    Log::clearRecent();
    launcher->Shoot();
    EXPECT_TRUE(logged("no missile template"));
}

TEST_F(WeaponsTest, RayShotsPassTheShootersOwnPartsAndReportTheFirstHit) {
    std::vector<std::string> hits;
    // The plate is nearer than the wall but belongs to the turret, so it must not turn up in this
    // list.
    RayWeapon::hitRule() = [&](RayWeapon&, const RaycastHit& h) { hits.push_back(h.object->name()); };
    gun->Shoot();
    EXPECT_EQ(hits, std::vector<std::string>{"Wall"});
    EXPECT_EQ(gun->lastHit->name(), "Wall");
    gun->Range = 5.0f;
    gun->Shoot();
    EXPECT_EQ(hits.size(), 1u) << "the wall is out of range";
    // A miss clears the last hit instead of leaving the wall from the shot before.
    EXPECT_FALSE(gun->lastHit);
}

}  // namespace
}  // namespace mdtest

namespace mdtest {
namespace {

using MissileCameraTest = EngineTest;

TEST_F(MissileCameraTest, FollowsFromBehindAndHoldsOnceTheTargetIsGone) {
    load([](Scene& s) { s.createObject("Missile"); });
    Object& missile = *scene().find("Missile");
    auto& cam = scene().createObject("Rig").addComponent<kits::MissileCamera>();
    cam.target = Ref<Object>(&missile);
    // Without damping the camera goes straight to its place, so two frames are enough to compare
    // positions closely.
    cam.damping = 0.0f;
    missile.transform().setPosition({0, 0, 10});
    frames(2);
    EXPECT_NEAR(cam.transform().position().z, 10.0f - cam.distance, 1e-4f);
    EXPECT_NEAR(cam.transform().position().y, cam.height, 1e-4f);
    EXPECT_GT(cam.transform().forward().z, 0.9f) << "it looks where the missile flies";
    scene().destroy(missile);
    frames(2);
    EXPECT_NEAR(cam.transform().position().z, 10.0f - cam.distance, 1e-4f);
}

}  // namespace
}  // namespace mdtest
