/*
 * Places enemies from a 0.1 s tick that first writes the level's limits, then chooses templates by
 * game mode and starts one placement attempt for each kind in use. Robots, crocodiles, tanks and
 * helicopters share place(), which finds a navmesh point, tests counts, flags and gates, and
 * spawns. Cars take their share of the counts first and arrive later through a sequence on
 * AIControll. Placing raises two shared numbers, AIControll's currentEnemies and GameManager's
 * totalEnemiesSpawned, and the PlacedEnemy mark put on each spawn here is what lowers them again.
 */
#include "combat/director/make_ai.h"

#include <algorithm>

#include "combat/director/ai_controll.h"
#include "combat/director/placed_enemy.h"
#include "level/game_manager.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "progress/game_modes.h"

using namespace platform;

namespace {

// Looks at the collider's own object and at the object of its rigidbody, so an untagged child
// collider still counts when the tag sits on the body. An empty tag list matches nothing.
bool carriesTag(const Collider& c, const std::vector<std::string>& tags) {
    for (const auto& t : tags) {
        if (c.object().compareTag(t)) return true;
        if (const Rigidbody* body = c.attachedRigidbody(); body && body->object().compareTag(t)) return true;
    }
    return false;
}

// Puts the director's mark on a new enemy so its death is counted once.
void markPlaced(Object& enemy, bool countsInTotal) {
    // Reuses a mark the template already carries, so countDeath() finds one set of flags on the
    // enemy, not two.
    auto* mark = enemy.getComponent<PlacedEnemy>();
    if (!mark) mark = &enemy.addComponent<PlacedEnemy>();
    mark->countsInTotal = countsInTotal;
    mark->counted = false;
}

}  // namespace

// Read afresh at each call instead of through AICScript; it can be null, so callers test it.
AIControll* MakeAI::controll() const { return AIControll::manager.get(); }

void MakeAI::onAwake() {
    // The tables are read once per run; reading them here keeps the first
    // tick free of file work.
    (void)data();
}

void MakeAI::onEnable() {
    // Reopens the gate of the robot kinds; the crocodile, tank and helicopter gates keep the state
    // they had.
    spawnNew = true;
    AICScript = AIControll::manager;
    // Both strings match ops registered at the end of this file, so a rename has to change both
    // places.
    invokeRepeating("MoveTrafficCars", 0.1f, 0.1f);
    invoke("AssignCam", 0.2f);
}

// Drops the tick and an AssignCam still waiting, so switching off and on again doesn't leave two
// ticks running.
void MakeAI::onDisable() { cancelInvoke(); }

void MakeAI::AssignCam() {
    AIControll* c = controll();
    if (!c) return;
    // A rig may carry its lens on a child.
    if (auto* cam = object().getComponentInChildren<Camera>(true)) c->playerCamera = Ref<Camera>(cam);
    // Set even when no camera was found; playerCamera then keeps its earlier value.
    c->player = Ref<Object>(&object());
}

void MakeAI::reportMissing(const std::string& what) {
    // Compared by full text, so a message holding a number is logged once for each different
    // number.
    if (std::find(m_reported.begin(), m_reported.end(), what) != m_reported.end()) return;
    m_reported.push_back(what);
    Log::error("enemy director on \"" + object().name() + "\": " + what);
}

// An unset number leaves the limit as it was, and the flags are only ever switched on. A row with
// maxTank 2 and no maxCars sets maxTank to 2 and keeps the old maxCars; a row without tank doesn't
// clear a tank flag set earlier.
void MakeAI::applyRow(const EnemyLimitRow& row) {
    if (row.maxEnemies) maxEnemies = *row.maxEnemies;
    if (row.maxCars) maxCars = *row.maxCars;
    if (row.maxCrocs) maxCrocs = *row.maxCrocs;
    if (row.maxheli) maxheli = *row.maxheli;
    if (row.maxTank) maxTank = *row.maxTank;
    if (row.tank) tank = true;
    if (row.heli) heli = true;
    if (row.robo) robo = true;
}

// Runs at the start of each tick, so limits changed from elsewhere last only until the next one
// wherever a row or mode sets them. Modes without a branch here keep their present limits. The
// croc flag goes on in every mode, which leaves maxCrocs as the figure that keeps crocodiles out.
void MakeAI::SetMaxEnemies() {
    croc = true;
    const int mode = progress::storedMode();
    // Without a GameManager the first index, 0, is used.
    const int index = GameManager::instance ? GameManager::instance->CurrentNoForEnemy : 0;
    // A negative index is logged but not refused: rowOf() still turns it into the row used below.
    if (index < 0) reportMissing("the level's enemy-set index " + std::to_string(index) + " is outside the tables; their last row is used");
    const size_t row = static_cast<size_t>(EnemyLimits::rowOf(index));
    const EnemyLimits& d = data();
    if (mode == progress::kCareer) {
        // Zombie is tested before titan, so it wins when both are on.
        if (progress::zombieMode()) applyRow(d.zombie[row]);
        else if (progress::titanMode()) applyRow(d.titan[row]);
        else applyRow(d.career[row]);
    } else if (mode == progress::kTruck) {
        // maxCars is left alone, because cars are the one kind this mode places.
        maxEnemies = maxCrocs = maxheli = maxTank = 0;
    } else if (mode == progress::kPoint) {
        // No table row is applied in this mode, so the robot flag has to be set here or place()
        // would turn every robot away.
        maxEnemies = 100;
        maxCrocs = maxheli = maxTank = 0;
        robo = true;
    }
}

// With {A, B, null} and last A, usable is {A, B}, others is {B}, and B is returned and remembered.
// With {A} and last A, others is empty, so the draw falls back to usable and A comes again.
const Template* MakeAI::pick(const std::vector<const Template*>& list, const Template*& last, Random& random) {
    std::vector<const Template*> usable;
    for (const Template* t : list)
        if (t) usable.push_back(t);
    if (usable.empty()) return nullptr;
    // Drawn among the others, so a single candidate ends the draw at once.
    std::vector<const Template*> others;
    for (const Template* t : usable)
        if (t != last) others.push_back(t);
    const auto& from = others.empty() ? usable : others;
    // Relies on range() leaving out its upper bound: two entries must give index 0 or 1.
    last = from[static_cast<size_t>(random.range(0, static_cast<int>(from.size())))];
    return last;
}

void MakeAI::MoveTrafficCars() {
    // Comes before the early returns, so the limits stay current even while createEnemies is off.
    SetMaxEnemies();
    AIControll* c = controll();
    if (!createEnemies || !c) return;
    // An empty enemyTemplates ends the tick for every mode, including those that draw from another
    // list or place only cars.
    if (c->enemyTemplates.empty()) {
        reportMissing("AIControll has no enemyTemplates; no enemy is placed");
        return;
    }
    const int mode = progress::storedMode();
    Random& random = scene().random();
    // The three robot lists share m_lastRobot. A last pick that isn't in the present list excludes
    // nothing, and the pick is remembered even if its placement then fails.
    auto robots = [&](const std::vector<const Template*>& list, const char* name) {
        const Template* t = pick(list, m_lastRobot, random);
        if (!t) {
            reportMissing(std::string("AIControll.") + name + " has no template; no robot is placed");
            return;
        }
        enemyCor = startSequence(SpawnEnemies(t));
    };
    // The flag is tested before the template, so an unset template is reported only for a kind
    // that is switched on. The member pointer lets three kinds share this check while each keeps
    // its own handle.
    auto kind = [&](bool on, const Template* t, const char* name, Sequence (MakeAI::*seq)(const Template*),
                    SequenceHandle& handle) {
        if (!on) return;
        if (!t) {
            reportMissing(std::string("AIControll.") + name + " is not set; none is placed");
            return;
        }
        handle = startSequence((this->*seq)(t));
    };
    // These two modes place cars and nothing else.
    if (mode == progress::kMultiplayer || mode == progress::kTruck) {
        SpawnEnemyCars(c->enemyCar);
        return;
    }
    // Open-world career is treated like point mode, robots only, unless zombie mode is on; that
    // case falls to the next branch.
    if (mode == progress::kPoint ||
        (mode == progress::kCareer && progress::openWorldMode() && !progress::zombieMode())) {
        robots(c->enemyTemplates, "enemyTemplates");
    } else if (mode == progress::kCareer && progress::zombieMode()) {
        robots(c->EnemyZombie, "EnemyZombie");
    } else if (mode == progress::kCareer) {
        if (robo) {
            if (progress::titanMode()) robots(c->EnemySpiders, "EnemySpiders");
            else robots(c->enemyTemplates, "enemyTemplates");
        }
        kind(croc, c->enemyCroc, "enemyCroc", &MakeAI::SpawnEnemyCrocs, crocCor);
        kind(tank, c->tank, "tank", &MakeAI::SpawnEnemyTank, tankCor);
        kind(heli, c->heli, "heli", &MakeAI::SpawnEnemyHeli, heliCor);
    }
    // Reached in the remaining modes too; SpawnEnemyCars() decides by its own flag and limits.
    SpawnEnemyCars(c->enemyCar);
}

// Makes a single try. A failed snap or a rejected neighbour gives nothing, and for ticked kinds
// the next tick is the retry.
std::optional<glm::vec3> MakeAI::findSpawnPoint(EnemyKind kind) {
    const EnemyPlacement& p = data().of(kind);
    const glm::vec3 centre = transform().position();
    // The offset is a point in a unit sphere times the radius: with radius 30, a draw of (0.5, 0,
    // 0) lands 15 units to the side. It can also lie above or below the ground, so snap has to be
    // wide enough to reach the navmesh.
    const glm::vec3 wanted = centre + scene().random().insideUnitSphere() * p.radius;
    const auto hit = NavMesh::of(scene()).samplePosition(wanted, p.snap);
    if (!hit) return std::nullopt;
    std::vector<Collider*> near;
    // Tested around the snapped position, not the wanted one, since that is where the enemy will
    // stand.
    PhysicsWorld::of(scene()).overlapSphere(hit->position, p.clearance, near);
    for (const Collider* c : near)
        if (carriesTag(*c, p.rejectedTags)) return std::nullopt;
    return hit->position;
}

// Returns a pointer so place() can both test the gate and close it. It is never null: kinds
// without a case of their own share spawnNew.
bool* MakeAI::gateOf(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Croc: return &spawnNewCroc;
        case EnemyKind::Tank: return &spawnNewTank;
        case EnemyKind::Heli: return &spawnNewHeli;
        default: return &spawnNew;
    }
}

Sequence MakeAI::SpawnEnemies(const Template* enemy) {
    // Changes only the placement figures; place() gives zombies the same limit, flag, gate and
    // cool-down as robots.
    const bool zombie = progress::storedMode() == progress::kCareer && progress::zombieMode();
    return place(enemy, zombie ? EnemyKind::ZombieRobot : EnemyKind::Robot);
}
Sequence MakeAI::SpawnEnemyCrocs(const Template* enemy) { return place(enemy, EnemyKind::Croc); }
Sequence MakeAI::SpawnEnemyTank(const Template* enemy) { return place(enemy, EnemyKind::Tank); }
Sequence MakeAI::SpawnEnemyHeli(const Template* enemy) { return place(enemy, EnemyKind::Heli); }

// Each early exit comes before the counts are touched, so an attempt that gives up has nothing to
// undo.
Sequence MakeAI::place(const Template* enemy, EnemyKind kind) {
    GameManager* gm = GameManager::instance.get();
    // While spawning is off the attempt ends after one frame instead of waiting; a later tick
    // starts a new one.
    if (!gm || !gm->spawnEnemies) {
        co_await nextFrame();
        co_return;
    }
    const std::optional<glm::vec3> point = findSpawnPoint(kind);
    if (!point) co_return;
    AIControll* c = controll();
    if (!c || !enemy) co_return;
    // The starting values serve both robot kinds; the other kinds replace them below.
    int limit = maxEnemies;
    bool flag = robo;
    if (kind == EnemyKind::Croc) limit = maxCrocs, flag = croc;
    if (kind == EnemyKind::Tank) limit = maxTank, flag = tank;
    if (kind == EnemyKind::Heli) limit = maxheli, flag = heli;
    // Cool-downs are kept per shared kind, so zombies are folded into robots before AIControll is
    // asked.
    const EnemyKind shared = kind == EnemyKind::ZombieRobot ? EnemyKind::Robot : kind;
    bool* gate = gateOf(kind);
    // The limit is held against the level's total of all kinds, not of this one: with maxTank 5
    // and five robots counted, no tank comes until a death lowers the total to 4. Nothing suspends
    // between this test and the increments, so two sequences can't both take the last place.
    if (gm->totalEnemiesSpawned >= limit || c->currentEnemies >= c->maxEnimes || !*gate || !flag ||
        !c->kindReady(shared))
        co_return;
    // The enemy joins the level's total as it is placed, so a death in its
    // cool-down takes back exactly what its placement added.
    ++c->currentEnemies;
    ++gm->totalEnemiesSpawned;
    const EnemyPlacement& p = data().of(kind);
    Object& spawned = scene().spawn(*enemy, *point + glm::vec3(0.0f, p.raise, 0.0f));
    markPlaced(spawned, true);
    *gate = false;
    // Passes a Ref to this director because the cool-down runs on AIControll and may outlast it.
    c->coolDown(Ref<MakeAI>(this), shared, p.coolDown, Ref<Object>(&spawned));
}

// Unlike place(), this uses no gate or cool-down; the car flag and the two counts are what hold
// cars back.
void MakeAI::SpawnEnemyCars(const Template* enemyCar) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->spawnEnemies) return;
    AIControll* c = controll();
    if (!c) return;
    // Asked of the data before the point: a level with no cars costs no query.
    if (!car || gm->totalEnemiesSpawned >= maxCars || c->currentEnemies >= c->maxEnimes) return;
    if (!enemyCar) {
        reportMissing("AIControll.enemyCar is not set; no enemy car is placed");
        return;
    }
    const std::optional<glm::vec3> point = findSpawnPoint(EnemyKind::Car);
    if (!point) return;
    // Raised before the car exists, so ticks during the delay already see it. With maxCars 3 and a
    // total of 2, this car makes it 3 and the tick 0.1 s later is refused.
    ++c->currentEnemies;
    ++gm->totalEnemiesSpawned;
    c->startSequence(SpawnCarWithDelay(enemyCar, *point));
}

Sequence MakeAI::SpawnCarWithDelay(const Template* enemyCar, glm::vec3 point) {
    // Everything this needs is read again after the wait: the director may be
    // gone by then, and the scene with it.
    const Ref<AIControll> owner = AIControll::manager;
    // The method is static, so it reads the game's own tables and not a director's limits
    // override.
    const EnemyLimits& d = EnemyLimits::game();
    co_await waitGame(d.carDelay);
    if (!owner || !enemyCar) co_return;
    Object& spawned = owner->scene().spawn(*enemyCar, point + glm::vec3(0.0f, d.of(EnemyKind::Car).raise, 0.0f));
    markPlaced(spawned, true);
}

// Places at once, bound only by AIControll's maxEnimes: the level's limits, flags, gates and
// cool-downs aren't consulted. False means nothing was spawned and no count was raised.
bool MakeAI::CreateEnemyAI(const Template* enemy) {
    AIControll* c = controll();
    if (!c || !enemy) return false;
    const std::optional<glm::vec3> point = findSpawnPoint(EnemyKind::Created);
    if (!point || c->currentEnemies >= c->maxEnimes) return false;
    ++c->currentEnemies;
    if (GameManager::instance) ++GameManager::instance->totalEnemiesSpawned;
    markPlaced(scene().spawn(*enemy, *point), true);
    return true;
}

namespace {

// Scripts and content name a template by its name among AIControll's.
const Template* templateNamed(const std::string& name) {
    // The single templates are searched before the lists, and the first match wins when names
    // repeat. An unknown name gives null, which the spawners take as nothing to place.
    AIControll* c = AIControll::manager.get();
    if (!c) return nullptr;
    for (const Template* t : {c->enemyCar, c->enemyCroc, c->tank, c->heli, c->zombie, c->mineTemplate})
        if (t && t->name == name) return t;
    for (const auto* list : {&c->enemyTemplates, &c->EnemyZombie, &c->EnemySpiders, &c->vehiclesTemplates,
                             &c->humansTemplates})
        for (const Template* t : *list)
            if (t && t->name == name) return t;
    return nullptr;
}

}  // namespace

// The four sequence ops skip the tick's choice by mode but still pass through place(), so limits,
// gates and cool-downs hold for scripts as well. They store their handle in the field the tick
// uses, replacing what was there.
MECHDRIVE_CLASS(MakeAI) {
    cls.field("nodeMask", &MakeAI::nodeMask)
        .field("InstantiateTime", &MakeAI::InstantiateTime)
        .field("vehicleTimer", &MakeAI::vehicleTimer)
        .field("humanTimer", &MakeAI::humanTimer)
        .field("enemieTimer", &MakeAI::enemieTimer)
        .field("createVehicles", &MakeAI::createVehicles)
        .field("createHumans", &MakeAI::createHumans)
        .field("createEnemies", &MakeAI::createEnemies)
        .field("AICScript", &MakeAI::AICScript)
        .field("AiVehicleCreated", &MakeAI::AiVehicleCreated)
        .field("AIVehicle", &MakeAI::AIVehicle)
        .field("offsetDistance", &MakeAI::offsetDistance)
        .field("randomWay", &MakeAI::randomWay)
        .field("counter", &MakeAI::counter)
        .field("lastPoint", &MakeAI::lastPoint)
        .field("enemyCor", &MakeAI::enemyCor)
        .field("crocCor", &MakeAI::crocCor)
        .field("tankCor", &MakeAI::tankCor)
        .field("heliCor", &MakeAI::heliCor)
        .field("maxEnemies", &MakeAI::maxEnemies)
        .field("maxCars", &MakeAI::maxCars)
        .field("maxCrocs", &MakeAI::maxCrocs)
        .field("maxheli", &MakeAI::maxheli)
        .field("maxTank", &MakeAI::maxTank)
        .field("totalSpawned", &MakeAI::totalSpawned)
        .field("tank", &MakeAI::tank)
        .field("croc", &MakeAI::croc)
        .field("heli", &MakeAI::heli)
        .field("robo", &MakeAI::robo)
        .field("car", &MakeAI::car)
        .field("spawnNew", &MakeAI::spawnNew)
        .field("spawnNewCroc", &MakeAI::spawnNewCroc)
        .field("spawnNewTank", &MakeAI::spawnNewTank)
        .field("spawnNewHeli", &MakeAI::spawnNewHeli)
        .op("MoveTrafficCars", &MakeAI::MoveTrafficCars)
        .op("SetMaxEnemies", &MakeAI::SetMaxEnemies)
        .op("AssignCam", &MakeAI::AssignCam)
        .op("SpawnEnemies", [](MakeAI& m, std::string name) { m.enemyCor = m.startSequence(m.SpawnEnemies(templateNamed(name))); })
        .op("SpawnEnemyCrocs", [](MakeAI& m, std::string name) { m.crocCor = m.startSequence(m.SpawnEnemyCrocs(templateNamed(name))); })
        .op("SpawnEnemyTank", [](MakeAI& m, std::string name) { m.tankCor = m.startSequence(m.SpawnEnemyTank(templateNamed(name))); })
        .op("SpawnEnemyHeli", [](MakeAI& m, std::string name) { m.heliCor = m.startSequence(m.SpawnEnemyHeli(templateNamed(name))); })
        .op("SpawnEnemyCars", [](MakeAI& m, std::string name) { m.SpawnEnemyCars(templateNamed(name)); })
        .op("SpawnCarWithDelay",
            [](MakeAI&, std::string name, glm::vec3 point) {
                if (AIControll::manager) AIControll::manager->startSequence(MakeAI::SpawnCarWithDelay(templateNamed(name), point));
            })
        .op("CreateEnemyAI", [](MakeAI& m, std::string name) { return m.CreateEnemyAI(templateNamed(name)); });
}
