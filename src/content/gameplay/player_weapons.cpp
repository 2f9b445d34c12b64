#include "content/gameplay/player_weapons.h"

#include <string>

#include "combat/director/ai_contoller.h"
#include "combat/projectiles/car_shoot.h"
#include "combat/damage/combat_tuning.h"
#include "combat/damage/damage.h"
#include "combat/projectiles/enable_weapon.h"
#include "combat/projectiles/guns_clip_sound_manager.h"
#include "combat/projectiles/missile_lock.h"
#include "combat/damage/player_health_relay.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "kits/shooter/shooter.h"
#include "kits/weapons/weapons.h"
#include "level/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "vehicles/flight_tuning.h"
#include "vehicles/plane_controller.h"

using namespace platform;
namespace ui = content::ui;

namespace {

constexpr glm::vec4 kTracerColour{1.0f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 kFlashColour{1.0f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kMissileColour{0.85f, 0.85f, 0.8f, 1.0f};
constexpr glm::vec4 kFireButtonColour{0.85f, 0.25f, 0.2f, 1.0f};
constexpr glm::vec4 kCrosshairColour{1.0f, 1.0f, 1.0f, 0.8f};
constexpr glm::vec4 kGunColour{0.6f, 0.6f, 0.65f, 1.0f};  // reads on a black car too
constexpr int kButtonText = 36;
constexpr size_t kMiniGun = 5;  // the last robot gun of the shop

// The particles come from the one emit call: the steady rate is zero and playOnAwake is off. That
// call stands last, after the speed, lifetime, size and colours have been set.
ParticleSystem& burst(Object& o, const glm::vec4& from, const glm::vec4& to, float speed, int count) {
    auto& p = o.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.emissionRate = 0.0f;
    p.spread = 180.0f;
    p.startSpeed = speed;
    p.startLifetime = 0.5f;
    p.startSize = 0.25f;
    p.startColor = from;
    p.endColor = to;
    p.emit(count);
    return p;
}

void sound(Object& o, const char* clip, float volume) {
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip;
    s.volume = volume;
    s.playOnAwake = true;
}

// A thin streak the guns stretch from the muzzle to what they hit.
const Template kTracer{"Tracer", [](Object& root) {
    // The thinness sits on a child, so the root's z scale can serve as the streak's length: a root
    // scaled to 30 along z gives a streak 30 long and still 0.04 wide.
    Object& streak = root.scene().createObject("Streak", &root);
    streak.transform().setLocalScale({0.04f, 0.04f, 1.0f});
    content::addMesh(streak, PrimitiveShape::Box, kTracerColour);
}};

const Template kMuzzleFlash{"MuzzleFlash", [](Object& root) {
    root.transform().setLocalScale(glm::vec3(0.35f));
    content::addMesh(root, PrimitiveShape::Sphere, kFlashColour);
}};

const Template kImpact{"Impact", [](Object& root) {
    // The end colour has zero alpha, so the sparks fade out instead of vanishing at full strength.
    burst(root, {1.0f, 0.9f, 0.5f, 1.0f}, {0.4f, 0.4f, 0.4f, 0.0f}, 4.0f, 12);
    sound(root, "hit", 0.3f);
}};

const Template kExplosion{"Explosion", [](Object& root) {
    // The fireball is a child so that its scale of 3 stays off the root, which carries the
    // particles and the sound.
    Object& ball = root.scene().createObject("Fireball", &root);
    ball.transform().setLocalScale(glm::vec3(3.0f));
    content::addMesh(ball, PrimitiveShape::Sphere, {1.0f, 0.5f, 0.1f, 0.8f});
    burst(root, {1.0f, 0.7f, 0.2f, 1.0f}, {0.2f, 0.2f, 0.2f, 0.0f}, 9.0f, 60);
    sound(root, "explosion", 0.8f);
}};

// A round of the car's guns: a small tracer-coloured ball with the game's
// hit rule.
Template roundTemplate(const char* name, int damage, float size) {
    // Damage and size are captured by value because the builder runs long after this call has
    // returned.
    return {name, [damage, size](Object& root) {
                root.setTag("PlayerProjectile");
                Object& looks = root.scene().createObject("Looks", &root);
                looks.transform().setLocalScale(glm::vec3(size));
                content::addMesh(looks, PrimitiveShape::Sphere, kTracerColour);
                // The size is a diameter: a heavy round of 0.3 gets a collider radius of 0.15,
                // which fits the ball drawn on the child.
                root.addComponent<SphereCollider>().radius = size * 0.5f;
                auto& body = root.addComponent<Rigidbody>();
                body.useGravity = false;
                body.mass = 0.1f;
                auto& hit = root.addComponent<Damage>();
                // The qualified name is needed because inside the class Damage the plain name
                // means the class itself and hides the inherited field.
                hit.kits::Projectile::Damage = damage;
                hit.Lifetime = 2.0f;
                hit.is_bullet = true;
                hit.Effect = &kImpact;
                hit.DestryAfterDuration = 0.6f;
            }};
}

const Template kMissile{"PlayerMissile", [](Object& root) {
    root.setTag("PlayerProjectile");
    Object& looks = root.scene().createObject("Looks", &root);
    looks.transform().setLocalScale({0.25f, 0.25f, 1.2f});
    content::addMesh(looks, PrimitiveShape::Capsule, kMissileColour);
    Object& trail = root.scene().createObject("Trail", &root);
    trail.transform().setLocalPosition({0.0f, 0.0f, -0.7f});
    trail.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    // A thick white trail, so a missile reads against the street and the sky.
    auto& smoke = trail.addComponent<ParticleSystem>();
    smoke.emissionRate = 70.0f;
    smoke.spread = 10.0f;
    smoke.startSpeed = 1.0f;
    smoke.startSize = 0.6f;
    smoke.startLifetime = 1.6f;
    smoke.startColor = {0.95f, 0.95f, 0.95f, 0.85f};
    smoke.endColor = {0.5f, 0.5f, 0.5f, 0.0f};
    root.addComponent<SphereCollider>().radius = 0.3f;
    auto& body = root.addComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 5.0f;
    auto& hit = root.addComponent<Damage>();
    hit.kits::Projectile::Damage = static_cast<int>(CombatTuning::get().missileGun.damage);
    hit.Lifetime = 6.0f;
    hit.Speed = CombatTuning::get().missileGun.speed;
    hit.is_missile = true;
    hit.Explosive = true;
    hit.ExplosionRadius = 6.0f;
    hit.Effect = &kExplosion;
    hit.DestryAfterDuration = 1.5f;
    hit.DestroyAfterObject = Ref<Object>(&trail);
    sound(root, "missile", 0.5f);
}};

// A button the thumb holds down (its VirtualButton feeds an input), so it
// has a face and a caption but no click of its own.
Object& hudButton(Scene& scene, const char* name, Object& hud, float x, float y, const char* caption) {
    Object& o = ui::card(scene, hud, name, 1.0f, 0.0f, x, y, 260.0f, 90.0f, kFireButtonColour);
    Text& label = content::addLabel(ui::cover(scene, o, "Label"), caption, kButtonText);
    label.color = ui::kPaper;
    label.outline = ui::kOutline;
    return o;
}

void holdsButton(Object& o, const char* input) { o.addComponent<VirtualButton>().buttonName = input; }

void crosshair(Scene& scene, Object& hud) {
    ui::mark(scene, hud, "Crosshair", 0.5f, 0.5f, 0.0f, 0.0f, 40.0f, 40.0f, kCrosshairColour);
}

// Each of the robot's guns shoots where the camera looks while "Fire1" is
// held (the left button, Left Ctrl, the pad's trigger or the HUD's button).
void armRobot(Scene& scene, Object& robot, const Ref<Object>& camera) {
    auto* guns = robot.getComponent<kits::WeaponSwitch>();
    if (!guns) {
        Log::error("player weapons: the robot \"" + robot.name() + "\" has no weapon switch");
        return;
    }
    const auto& figures = CombatTuning::get().robotGuns;
    for (size_t i = 0; i < guns->weapons.size(); ++i) {
        Object* model = guns->weapons[i].get();
        if (!model) continue;
        const CombatTuning::Gun& f = figures[std::min(i, figures.size() - 1)];
        // The gun's look marks where its barrels end; a plain model gets a muzzle at its front.
        Object* muzzle = model->findChild("Muzzle");
        if (!muzzle) {
            muzzle = &scene.createObject("Muzzle", model);
            muzzle->transform().setLocalPosition({0.0f, 0.0f, 0.5f});
        }
        auto& gun = model->addComponent<kits::ShooterGun>();
        gun.damage = f.damage;
        gun.fireRate = f.fireRate;
        gun.range = f.range;
        gun.triggerButton = "Fire1";
        gun.muzzle = Ref<Object>(muzzle);
        gun.aim = camera;
        gun.shooter = Ref<Object>(&robot);
        gun.tracer = &kTracer;
        gun.muzzleFlash = &kMuzzleFlash;
        gun.impact = &kImpact;
        auto& sounds = model->addComponent<GunsClipSoundManager>();
        sounds.gunSound = "shot";
        sounds.fireRateSound = std::min(0.2f, f.fireRate);
        // The minigun's barrels spin while it fires.
        if (i == kMiniGun) {
            sounds.isMiniGun = true;
            sounds.frontRotater = Ref<Object>(model->findChild("Barrels"));
        }
        Ref<GunsClipSoundManager> soundRef(&sounds);
        gun.onShot.add(sounds, [soundRef] {
            if (soundRef) soundRef->soundPlay();
        });
    }
}

// The round is kept by address and must outlive the car. The launcher is returned so that a caller
// can put it in a slot or change a default, as the missile tube does with its sound.
kits::WeaponLauncher& launcher(Scene& scene, Object& car, const char* name, glm::vec3 at,
                               const CombatTuning::Gun& f, const Template& round) {
    Object& o = scene.createObject(name, &car);
    o.transform().setLocalPosition(at);
    auto& l = o.addComponent<kits::WeaponLauncher>();
    l.Missile = &round;
    l.FireRate = f.fireRate;
    l.Speed = f.speed;
    l.Owner = Ref<Object>(&car);
    l.MuzzleFlash = &kMuzzleFlash;
    l.ShotSound = "shot";
    return l;
}

// Five slots, as the car's fire rule reads them: 0 the chosen light gun,
// 1 its spare, 2 the second gun (and car gun 1), 3 and 4 the heavy twins.
void armCar(Scene& scene, Object& car, const std::vector<Template>& rounds) {
    const auto& guns = CombatTuning::get().carGuns;
    auto& controller = car.addComponent<kits::WeaponController>();
    const glm::vec3 front{0.0f, 0.3f, 2.2f};
    controller.weapons = {
        Ref<kits::Weapon>(&launcher(scene, car, "LightGun", front, guns[0], rounds[0])),
        Ref<kits::Weapon>(&launcher(scene, car, "SpareGun", front, guns[0], rounds[0])),
        Ref<kits::Weapon>(&launcher(scene, car, "SecondGun", front + glm::vec3(0, 0.3f, 0), guns[1], rounds[1])),
        Ref<kits::Weapon>(&launcher(scene, car, "HeavyGunL", front + glm::vec3(-0.6f, 0, 0), guns[2], rounds[2])),
        Ref<kits::Weapon>(&launcher(scene, car, "HeavyGunR", front + glm::vec3(0.6f, 0, 0), guns[2], rounds[2])),
    };
    car.addComponent<CarShoot>().weapon = Ref<kits::WeaponController>(&controller);

    // The models of the chosen car gun, in the order its models are picked:
    // 0 and 1 the second gun's pair, 2 the heavy twins' pod, 3 the light gun.
    auto& models = car.addComponent<EnableWeapon>();
    const struct {
        const char* name;
        glm::vec3 at, size;
    } looks[] = {
        {"GunModelL", {-0.5f, 0.6f, 1.2f}, {0.12f, 0.12f, 0.9f}},
        {"GunModelR", {0.5f, 0.6f, 1.2f}, {0.12f, 0.12f, 0.9f}},
        {"GunModelPod", {0.0f, 0.65f, 0.9f}, {1.3f, 0.25f, 0.8f}},
        {"GunModelRoof", {0.0f, 0.75f, 0.2f}, {0.18f, 0.18f, 1.1f}},
    };
    for (const auto& l : looks) {
        Object& m = scene.createObject(l.name, &car);
        m.transform().setLocalPosition(l.at);
        m.transform().setLocalScale(l.size);
        content::addMesh(m, PrimitiveShape::Box, kGunColour);
        m.setActive(false);
        models.weapons.emplace_back(&m);
    }

}

// In the air the car flies on its own controller, which fires one missile a
// press of "FireMissile" (E, the pad's right shoulder or the HUD's button)
// from the tube under the nose, aimed at the enemy the nose locks on.
void fitPlane(Scene& scene, Object& car, const Ref<Object>& camera) {
    const FlightTuning::Plane& f = FlightTuning::get().plane;
    Object& tube = scene.createObject("MissileTube", &car);
    tube.transform().setLocalPosition({0.0f, -0.2f, 2.4f});
    auto& plane = car.addComponent<PlaneController>();
    plane.planeBody = Ref<Object>(car.findChild("Frame"));
    plane.mainCam = camera;
    plane.missleSpawnLocation = Ref<Object>(&tube);
    plane.missile = &kMissile;
    plane.missileRate = f.missileRate;
    plane.rotationSpeedH = f.rotationSpeedH;
    plane.rotationSpeedV = f.rotationSpeedV;
    plane.moveSpeed = f.moveSpeed;
    plane.tiltBackSpeed = f.tiltBackSpeed;
    plane.tiltSpeedMesh = f.tiltSpeedMesh;
    plane.tiltBackSpeedMesh = f.tiltBackSpeedMesh;
    plane.missileSpeedAdjustment = f.missileSpeedAdjustment;
    plane.airDrag = f.drag;
    plane.setEnabled(false);
    auto& lock = car.addComponent<MissileLock>();
    lock.plane = Ref<PlaneController>(&plane);
    lock.range = f.lockRange;
    lock.angle = f.lockAngle;
}

}  // namespace

void buildPlayerWeapons(Scene& scene, GameManager& gm) {
    scene.createObject("TrafficCounter").addComponent<AIContoller>();

    for (const Ref<Object>& robot : {gm.Player1Obj, gm.Player2Obj}) {
        if (!robot) continue;
        armRobot(scene, *robot, gm.robotPlayerCamera);
        robot->addComponent<PlayerHealthRelay>();
    }
    if (gm.ShootBtn) holdsButton(*gm.ShootBtn, "Fire1");

    static const std::vector<Template> rounds = [] {
        const auto& guns = CombatTuning::get().carGuns;
        return std::vector<Template>{roundTemplate("CarRoundLight", static_cast<int>(guns[0].damage), 0.15f),
                                     roundTemplate("CarRoundSecond", static_cast<int>(guns[1].damage), 0.22f),
                                     roundTemplate("CarRoundHeavy", static_cast<int>(guns[2].damage), 0.3f)};
    }();
    for (const Ref<Object>& car : gm.vehiclePlayer) {
        if (!car) continue;
        armCar(scene, *car, rounds);
        fitPlane(scene, *car, gm.vehiclePlayerCamera);
    }

    if (gm.vehiclePlayerCanvas) {
        Object& hud = *gm.vehiclePlayerCanvas;
        holdsButton(hudButton(scene, "ShootButton", hud, -370.0f, 260.0f, "Shoot"), "Fire3");
        holdsButton(hudButton(scene, "SecondGunButton", hud, -370.0f, 370.0f, "Gun 2"), "Fire2");
        crosshair(scene, hud);
    }
    if (gm.flyingCarCanvas) {
        Object& hud = *gm.flyingCarCanvas;
        // It tops the column of the Land and Robot buttons, clear of the car in mid-screen.
        holdsButton(hudButton(scene, "MissileButton", hud, -440.0f, 540.0f, "Missile  [E]"), "FireMissile");
        crosshair(scene, hud);
    }
}
