// A firing range for the damage rules: a level manager with real levels, the
// robot with a drawn gun and its moves facing a row of targets (an enemy the
// director placed, a crocodile, a traffic car with its spawner), a bus at its
// side and a zombie off the line of fire, an enemy turret that shoots at the
// robot, a car with its guns, and a blast. Scripts work it by calls and the
// fire buttons.
#include <glm/vec4.hpp>
#include <string>

#include "combat/director/ai_contoller.h"
#include "combat/director/ai_controll.h"
#include "combat/projectiles/car_shoot.h"
#include "combat/damage/damage.h"
#include "combat/damage/damage_manager.h"
#include "combat/damage/my_damage.h"
#include "combat/director/placed_enemy.h"
#include "combat/traffic/car_spawner.h"
#include "content/gameplay/enemies.h"
#include "content/gameplay/robot_powers.h"
#include "content/stage.h"
#include "level/super_power_script.h"
#include "platform/nav/navmesh.h"
#include "kits/shooter/shooter.h"
#include "kits/weapons/weapons.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/timer.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/render/components.h"

using namespace platform;

namespace {

constexpr glm::vec4 kGround{0.35f, 0.4f, 0.35f, 1.0f};
constexpr glm::vec4 kRobot{0.75f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kEnemy{0.2f, 0.2f, 0.7f, 1.0f};
constexpr glm::vec4 kCroc{0.2f, 0.5f, 0.2f, 1.0f};
constexpr glm::vec4 kTraffic{0.8f, 0.7f, 0.2f, 1.0f};
constexpr glm::vec4 kRound{1.0f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 kBus{0.95f, 0.75f, 0.1f, 1.0f};

// Counts the traffic cars its cars ask for.
class RangeSpawner : public Behaviour, public CarSpawner {
public:
    int requested = 0;
    void spawn_new_car() override { ++requested; }
};

// Kept at namespace scope because the turret's launcher holds its address, so it must outlive the
// scene that build() fills.
const Template kEnemyRound{"EnemyRound", [](Object& root) {
    root.setTag("EnemyProjectile");
    root.transform().setLocalScale(glm::vec3(0.2f));
    content::addMesh(root, PrimitiveShape::Sphere, kRound);
    root.addComponent<SphereCollider>().radius = 0.5f;
    root.addComponent<Rigidbody>().useGravity = false;
    auto& hit = root.addComponent<Damage>();
    // Damage is the name of the class as well as of the inherited field. Plain hit.Damage would
    // find the class name first, so the base is spelled out.
    hit.kits::Projectile::Damage = 25;
    hit.Lifetime = 3.0f;
    hit.is_enemy_bullet = true;
    hit.is_bullet = true;
}};

// The mesh sits on a scaled child while the root keeps its own scale. Children such as the
// turret's muzzle can then be placed in plain units, and the collider takes the full size
// directly.
Object& box(Scene& scene, const char* name, const char* tag, glm::vec3 at, glm::vec3 size, const glm::vec4& colour) {
    Object& o = scene.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    Object& looks = scene.createObject("Looks", &o);
    looks.transform().setLocalScale(size);
    content::addMesh(looks, PrimitiveShape::Box, colour);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// The box is 2 high and centred on `at`, so a target placed at y 1 stands exactly on the ground,
// whose top is at 0.
DamageManager& target(Scene& scene, const char* name, const char* tag, glm::vec3 at, float hp, const glm::vec4& colour) {
    Object& o = box(scene, name, tag, at, {1.5f, 2.0f, 1.5f}, colour);
    auto& dm = o.addComponent<DamageManager>();
    dm.HP = hp;
    dm.HitSound = {"hit"};
    return dm;
}

// Builds a level that starts switched off, with one spawn point a unit above its origin. The three
// objectives are switched off one by one as well, so activating the level alone leaves them
// hidden.
Ref<Object> level(Scene& scene, Object& parent, const std::string& name) {
    Object& l = scene.createObject(name, &parent);
    auto& stats = l.addComponent<LevelStats>();
    stats.time_ = 300.0f;
    stats.missionText = "Clear the range";
    Object& spawn = scene.createObject("Spawn", &l);
    spawn.transform().setLocalPosition({0, 1, 0});
    stats.spawnPoints.emplace_back(&spawn);
    for (int i = 0; i < 3; ++i) {
        Object& o = scene.createObject("Objective" + std::to_string(i), &l);
        o.setActive(false);
        stats.objectives.emplace_back(&o);
    }
    l.setActive(false);
    return Ref<Object>(&l);
}

void build(Scene& scene) {
    content::Stage stage;
    stage.cameraPosition = {8.0f, 9.0f, -10.0f};
    stage.cameraTarget = {0.0f, 0.0f, 8.0f};
    content::buildStage(scene, stage);
    box(scene, "Ground", "Untagged", {0, -0.5f, 10}, {60, 1, 60}, kGround);

    Object& manager = scene.createObject("GameManager");
    auto& gm = manager.addComponent<GameManager>();
    manager.addComponent<Timer>();
    Object& levels = scene.createObject("Levels");
    for (int i = 0; i < 12; ++i) gm.Levels.push_back(level(scene, levels, "CareerLevel" + std::to_string(i)));
    gm.Levels_Truck.push_back(level(scene, levels, "TruckLevel0"));
    gm.Levels_Point.push_back(level(scene, levels, "PointBasedLevel"));
    auto& director = scene.createObject("Director").addComponent<AIControll>();
    director.currentEnemies = 1;
    scene.createObject("TrafficCounter").addComponent<AIContoller>().currentVehiclesEnemies = 1;

    // The robot at the origin looking down +Z, its gun drawn.
    Object& robot = scene.createObject("Robot");
    robot.setTag("Player");
    robot.transform().setPosition({0, 1, 0});
    Object& looks = scene.createObject("Looks", &robot);
    looks.transform().setLocalScale({0.8f, 0.9f, 0.8f});
    content::addMesh(looks, PrimitiveShape::Capsule, kRobot);
    robot.addComponent<CapsuleCollider>();
    robot.addComponent<DamageManager>();
    auto& health = robot.addComponent<kits::CharacterHealth>();
    health.maxHealth = health.health = GameManager::kMaxHealth;
    Object& gunModel = scene.createObject("Gun", &robot);
    gunModel.transform().setLocalPosition({0.5f, 0.2f, 0.6f});
    auto& gun = gunModel.addComponent<kits::ShooterGun>();
    gun.damage = 40.0f;
    gun.fireRate = 0.25f;
    gun.triggerButton = "Fire1";
    gun.shooter = Ref<Object>(&robot);
    gm.robotPlayer = Ref<Object>(&robot);
    // Its moves: the area sweep reaches 35 m round it; the supersonic blast
    // goes off over the row of targets.
    auto& moves = robot.addComponent<SuperPowerScript>();
    moves.superSonicEffect = &superSonicBlastTemplate();
    Object& blastAt = scene.createObject("SupersonicPosition", &robot);
    blastAt.transform().setLocalPosition({0.0f, 0.0f, 8.0f});
    moves.supersonicPosition = Ref<Object>(&blastAt);

    // The row of targets down the robot's line of fire, nearest first.
    DamageManager& enemy = target(scene, "Enemy", "Enemy", {0.5f, 1, 8}, 100.0f, kEnemy);
    enemy.object().addComponent<PlacedEnemy>().countsInTotal = true;
    target(scene, "Croc", "raptor", {-4, 1, 8}, 500.0f, kCroc).is_Croc = true;
    Object& spawner = scene.createObject("TrafficSpawner");
    spawner.addComponent<RangeSpawner>();
    DamageManager& car = target(scene, "TrafficCar", "Vehicle", {4, 1, 8}, 100.0f, kTraffic);
    car.is_traffic = true;
    car.points_to_give = 50;
    car.myspawner = Ref<Object>(&spawner);
    car.traffic = Ref<Object>(&car.object());

    // An enemy turret off to the side that fires at the robot.
    Object& turret = box(scene, "EnemyTurret", "Enemy", {-10, 1, 0}, {1, 1, 1}, kEnemy);
    Object& muzzle = scene.createObject("Muzzle", &turret);
    muzzle.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    muzzle.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto& launcher = turret.addComponent<kits::WeaponLauncher>();
    launcher.Missile = &kEnemyRound;
    launcher.Muzzle = Ref<Object>(&muzzle);
    launcher.Speed = 40.0f;
    launcher.FireRate = 0.5f;

    // A bus parked 3 m to the robot's side, nearer than any other target:
    // its receiver on the root, its only collider on its body. A kinematic
    // body carries that collider wherever a script puts the bus.
    Object& bus = scene.createObject("Bus");
    bus.setTag("Vehicle");
    bus.transform().setPosition({3.0f, 1.0f, 0.0f});
    auto& busHp = bus.addComponent<DamageManager>();
    busHp.HP = 1000.0f;
    busHp.HitSound = {"hit"};
    auto& busBody = bus.addComponent<Rigidbody>();
    busBody.isKinematic = true;
    busBody.useGravity = false;
    Object& body = scene.createObject("Body", &bus);
    body.setTag("Vehicle");
    Object& paint = scene.createObject("Looks", &body);
    paint.transform().setLocalScale({2.4f, 2.8f, 7.0f});
    content::addMesh(paint, PrimitiveShape::Box, kBus);
    body.addComponent<BoxCollider>().size = {2.4f, 2.8f, 7.0f};

    // A zombie of the game's own, off the line of fire, 14 m out: it turns
    // to the robot but keeps its place, so the range stays as it is.
    Object& zombie = scene.spawn(zombieTemplate(), {-8.0f, 0.0f, 11.5f});
    zombie.setName("Zombie");
    if (auto* legs = zombie.getComponent<NavMeshAgent>()) legs->speed = 0.0f;

    // A blast waiting behind the targets; anything entering it sets it off.
    Object& blast = scene.createObject("Blast");
    blast.transform().setPosition({0, 1, 30});
    blast.addComponent<SphereCollider>().isTrigger = true;
    blast.addComponent<MyDamage>();
}

}  // namespace

MECHDRIVE_CLASS(RangeSpawner) {
    // The class is local to this file, so other code reaches the counter and the call through
    // these registered names.
    cls.field("requested", &RangeSpawner::requested).op("spawn_new_car", &RangeSpawner::spawn_new_car);
}

MECHDRIVE_SCENE("CombatSandbox", 110) { build(scene); }
