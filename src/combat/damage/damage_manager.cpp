/*
 * Takes hits from several sources, lowers hit points by rules that depend on the object's tag and
 * flags, and runs the death they lead to. The hit methods meet in die, which announces the death
 * and then picks the wreck path for vehicles or for everything else. Those paths can also be
 * called by name, without die, so they repeat the kill count and rely on flags to avoid paying
 * twice. Four flags guard separate things: is_dead the death, killedOnce the kill count, killed
 * the director's place and m_wrecked the effects.
 */
#include "combat/damage/damage_manager.h"

#include <algorithm>
#include <cmath>

#include "combat/director/ai_contoller.h"
#include "combat/director/placed_enemy.h"
#include "combat/damage/combat_rules.h"
#include "combat/enemies/enemy_controller_wrap.h"
#include "combat/enemies/enemy_fire_grounded_croco.h"
#include "combat/traffic/car_spawner.h"
#include "kits/shooter/shooter_gun.h"
#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/shake_object.h"
#include "match/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "progress/game_modes.h"

using namespace platform;

bool DamageManager::isPlayer() const { return object().compareTag("Player"); }

bool DamageManager::isArmoured() const { return object().compareTag("raptor") || object().compareTag("tank"); }

bool DamageManager::playerInVehicle() const {
    const GameManager* gm = GameManager::instance.get();
    return gm && (gm->vehiclePlayerActive || gm->flyingCarActive);
}

// Order matters here: a monster's health replaces the placed value, and the armoured rule comes
// last, overriding HP but leaving HPmax as it was.
void DamageManager::onStart() {
    myMode = mode_is = progress::storedMode();
    is_dead = false;
    if (isPlayer()) {
        if (GameManager::instance) HP = GameManager::instance->playerHealth;
    } else {
        HPmax = HP;
        if (is_monster) HP = HPmax = kMonsterHealth;
    }
    if (OnFireParticle) OnFireParticle->stop();
    if (isArmoured()) HP = kMonsterHealth;
}

void DamageManager::playHitSound() {
    // An empty list has no index to draw, so it leaves before the random pick. A blank entry in
    // the list is a possible draw and plays nothing.
    if (HitSound.empty()) return;
    const int pick = scene().random().range(0, static_cast<int>(HitSound.size()));
    const std::string& clip = HitSound[static_cast<size_t>(pick)];
    if (!clip.empty()) AudioSource::playClipAtPoint(scene(), clip, transform().position());
}

void DamageManager::lowerSlider(float amount) {
    // The crocodile and tank gunner keeps the health bar.
    if (auto* gunner = object().getComponent<EnemyFireGrounded_croco>(); gunner && gunner->enabled())
        gunner->chane_slider(amount);
}

void DamageManager::fireRule() {
    // Half of the maximum is truncated and the test is strict: with HPmax 75 the limit is 37, so
    // 37 does not light the fire and anything lower does.
    if (OnFireParticle && HP < std::trunc(HPmax * 0.5f)) OnFireParticle->play();
}

void DamageManager::ApplyDamage(DamagePackage dm) {
    if (isPlayer()) {
        // The manager owns the player's health, so this component's HP is left untouched and no
        // sound or death follows here.
        combat::hurtPlayer(static_cast<float>(dm.Damage));
        return;
    }
    if (is_dead) return;
    playHitSound();
    // While the player drives or flies, a hit on an armoured object or a monster costs 100, the
    // whole of its starting health, whatever the package says.
    const bool heavy = playerInVehicle();
    if (isArmoured()) {
        HP -= heavy ? kVehicleFormHit : static_cast<float>(dm.Damage);
        // On foot the bar drops by a fixed 10 while HP falls by the package's damage, so the two
        // do not move in step.
        lowerSlider(heavy ? kVehicleFormHit : kArmourSliderHit);
    } else {
        HP -= is_monster && heavy ? kVehicleFormHit : static_cast<float>(dm.Damage);
    }
    fireRule();
    if (HP > 0.0f) return;
    die(dm.Owner);
}

// Armour ignores dm and loses 30 a hit: from 100 it goes to 70, 40, 10 and then -20, so the fourth
// hit kills. Being in a vehicle makes no difference on this path.
void DamageManager::RobotShooting(float dm) {
    // An object brought to zero is still there until the frame ends; it
    // takes no second death from the same burst.
    if (isPlayer() || is_dead || HP <= 0.0f) return;
    playHitSound();
    if (isArmoured()) {
        HP -= kGunHitOnArmour;
        lowerSlider(kGunHitOnArmour);
    } else {
        HP -= dm;
    }
    fireRule();
    if (HP > 0.0f) return;
    // No owner comes with a gun hit, so OnDead receives an empty reference.
    die({});
}

// The amount goes to the player's health first, whatever this object is. Anything but the player
// then loses the same amount itself, with no special rule for armour or monsters.
void DamageManager::PlayerShooting(float dm) {
    combat::hurtPlayer(dm);
    if (isPlayer() || is_dead || HP < 0.0f) return;
    playHitSound();
    HP -= dm;
    fireRule();
    if (HP <= 0.0f) die({});
}

// The one way anything but the player dies, whatever dealt the last hit.
void DamageManager::die(const Ref<Object>& owner) {
    if (is_dead) return;
    // Set before any call out, so a hit sent back by an OnDead handler or the spawner cannot start
    // a second death.
    is_dead = true;
    const bool vehicle = object().compareTag("Vehicle");
    if (is_traffic) {
        // Traffic gets its voice line here because DeadTraffic plays none; Dead plays its own.
        if (UIManager::instance) UIManager::instance->play_voice_over_sound();
        spawn_from_movementcontroller();
    }
    countKill();
    stopGun();
    // Handlers of OnDead may destroy this component, so no member may be touched afterwards until
    // the reference has been checked.
    Ref<DamageManager> self(this);
    object().sendMessage("OnDead", Value(ObjectRef{owner, {}}));
    if (!self) return;
    // A vehicle that is not traffic shares the traffic wreck path but does not lower the
    // director's vehicle count.
    if (vehicle || is_traffic) {
        DeadTraffic();
        if (is_traffic && AIContoller::manager) AIContoller::manager->lowerVehicles();
    } else {
        Dead();
    }
}

// One objective step or the points, once per enemy: point levels pay their
// points, career and truck levels advance the objective for an enemy that
// is neither traffic nor a crocodile or tank, and races count nothing.
void DamageManager::countKill() {
    if (killedOnce || isPlayer()) return;
    // Marked before the wrapper is told, so a call coming back from it does not count the kill
    // again.
    killedOnce = true;
    // A shooter enemy's wrapper keeps its own kill account, guarded once;
    // handing the death to it keeps one step whichever receiver saw it first.
    if (auto* wrap = object().getComponent<EnemyControllerWrap>()) {
        // The wrapper takes over completely: neither points nor an objective step are added here
        // for such an enemy.
        wrap->Died();
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int mode = combat::currentMode();
    if (mode == progress::kPoint) {
        gm->update_points(points_to_give);
        return;
    }
    if (mode != progress::kCareer && mode != progress::kTruck) return;
    if (is_traffic || is_Croc || Is_Tank) return;
    const Object& o = object();
    // Objects with other tags can be destroyed without moving the objective.
    if (o.compareTag("Enemy") || o.compareTag("Vehicle") || isArmoured()) gm->UpdateObjective();
}

// The director's place comes back once per death, whichever path it took
// and whichever receiver of the enemy reported it first; an enemy the
// director did not place (a flying helicopter of a spawner, say) holds none.
void DamageManager::giveBackPlace() {
    if (killed || is_traffic || isPlayer()) return;
    // Dead also reads this flag to decide on an effect, so it has to look before calling here.
    killed = true;
    PlacedEnemy::countDeath(object());
}

void DamageManager::stopGun() {
    if (!gun_script) return;
    // A disabled gun is left alone.
    if (auto* gun = gun_script->getComponent<kits::ShooterGun>(); gun && gun->enabled()) gun->StopShooting();
}

// The wreck appears whenever Effect is set; the motion is added only if both the old object and
// the wreck have a rigidbody.
void DamageManager::spawnWreck(const Object& from) {
    if (!Effect) return;
    Object& wreck = scene().spawn(*Effect, from.transform().position(), from.transform().rotation());
    auto* mine = from.getComponent<Rigidbody>();
    auto* its = wreck.getComponent<Rigidbody>();
    if (!mine || !its) return;
    // The wreck takes over the old body's velocity, so a moving target does not stop dead when it
    // is swapped.
    its->setVelocity(mine->velocity);
    // A random rotation's Euler angles serve as a random spin direction, scaled by a random factor
    // between 100 and 2000.
    const glm::vec3 spin = eulerFromQuat(scene().random().rotation());
    its->addTorque(spin * static_cast<float>(scene().random().range(100, 2000)));
}

void DamageManager::Dead() {
    // Tests m_wrecked and not is_dead, because die has already set is_dead by the time it calls
    // this.
    if (isPlayer() || m_wrecked) return;
    m_wrecked = true;
    is_dead = true;
    if (UIManager::instance) UIManager::instance->play_voice_over_sound();
    const glm::vec3 at = transform().position();
    // A helicopter's effect is turned 90 degrees about x and does not depend on car_explo, so with
    // both set it can get this one and the one below.
    if (isHeli && novaeffect) scene().spawn(*novaeffect, at + glm::vec3(0, 3, 0), quatFromEuler({90.0f, 0.0f, 0.0f}));
    if (car_explo) {
        scene().spawn(*car_explo, at);
        // Must come before giveBackPlace, which sets killed for anything but traffic and would
        // suppress this effect.
        if (!killed && novaeffect) {
            if (is_Croc) scene().spawn(*novaeffect, at + glm::vec3(0, 1, 0), transform().rotation());
            else scene().spawn(*novaeffect, at + glm::vec3(0, 3, 0));
        }
    }
    // Does nothing after die, which has already counted; it matters when Dead is called directly.
    countKill();
    giveBackPlace();
    // The object lasts until the frame ends, which lets the lines below still read it, including
    // its position and velocity for the wreck.
    scene().destroy(object());
    if (combat::currentMode() == progress::kPoint) {
        // In point levels each death asks the level object for a new enemy, if that object exists
        // and carries LevelStats.
        if (Object* level = scene().find("PointBasedLevel")) {
            if (auto* stats = level->getComponent<LevelStats>()) stats->spawn_new_enmy();
        }
        if (use_below_obj && obj_to_off_for_points_based) obj_to_off_for_points_based->setActive(false);
    }
    // The wreck is the alternative to novaeffect: an object that has novaeffect set leaves none on
    // this path.
    if (!novaeffect) spawnWreck(object());
}

void DamageManager::DeadTraffic() {
    if (isPlayer() || m_wrecked) return;
    m_wrecked = true;
    is_dead = true;
    countKill();
    // Has an effect only for vehicles that are not traffic, since giveBackPlace turns traffic
    // away.
    giveBackPlace();
    // A car with no separate body set is its own body.
    Object& body = traffic ? *traffic : object();
    if (car_explo) scene().spawn(*car_explo, body.transform().position());
    // Copies the position and velocity of the body, so it goes before the destroy.
    spawnWreck(body);
    // With a separate traffic body, that body is what gets destroyed, not this object by name;
    // m_wrecked then keeps a later call from wrecking it again.
    scene().destroy(body);
}

// Settles the kill count alone, leaving HP and the other flags as they are. A later death finds
// killedOnce set and adds no second step or points.
void DamageManager::KillMe() { countKill(); }

void DamageManager::ReviveThePlayer() {
    // Both copies of the health are set to 500, this component's and the manager's, so they agree
    // after the revival.
    HP = kRevivedHealth;
    if (GameManager::instance) GameManager::instance->RevivePlayer(kRevivedHealth);
    is_dead = false;
}

void DamageManager::spawn_from_movementcontroller() {
    if (!is_traffic || !myspawner) return;
    // Only the first enabled CarSpawner is asked, for one car. Reaching the end of the loop means
    // there was none, which is logged as an error.
    for (const auto& c : myspawner->components()) {
        auto* spawner = c->enabled() ? dynamic_cast<CarSpawner*>(c.get()) : nullptr;
        if (!spawner) continue;
        spawner->spawn_new_car();
        return;
    }
    Log::error("DamageManager on \"" + object().name() + "\": its spawner \"" + myspawner->name() +
               "\" cannot spawn a new car");
}

// Projectiles send "ApplyDamage" by name, so the operation names here have to match the strings
// their callers use.
MECHDRIVE_CLASS(DamageManager) {
    cls.field("is_monster", &DamageManager::is_monster)
        .field("is_traffic", &DamageManager::is_traffic)
        .field("use_below_obj", &DamageManager::use_below_obj)
        .field("obj_to_off_for_points_based", &DamageManager::obj_to_off_for_points_based)
        .field("traffic", &DamageManager::traffic)
        .field("HitSound", &DamageManager::HitSound)
        .field("Effect", &DamageManager::Effect)
        .field("novaeffect", &DamageManager::novaeffect)
        .field("HP", &DamageManager::HP)
        .field("HPmax", &DamageManager::HPmax)
        .field("OnFireParticle", &DamageManager::OnFireParticle)
        .field("gun_script", &DamageManager::gun_script)
        .field("car_explo", &DamageManager::car_explo)
        .field("tank_look_at_point", &DamageManager::tank_look_at_point)
        .field("is_dead", &DamageManager::is_dead)
        .field("points_to_give", &DamageManager::points_to_give)
        .field("mode_is", &DamageManager::mode_is)
        .field("isdead", &DamageManager::isdead)
        .field("is_Croc", &DamageManager::is_Croc)
        .field("Is_Tank", &DamageManager::Is_Tank)
        .field("killedOnce", &DamageManager::killedOnce)
        .field("isFlyingHeli", &DamageManager::isFlyingHeli)
        .field("isHeli", &DamageManager::isHeli)
        .field("myMode", &DamageManager::myMode)
        .field("camShaker", &DamageManager::camShaker)
        .field("myspawner", &DamageManager::myspawner)
        .field("killed", &DamageManager::killed)
        .op("ApplyDamage", &DamageManager::ApplyDamage)
        .op("RobotShooting", &DamageManager::RobotShooting)
        .op("PlayerShooting", &DamageManager::PlayerShooting)
        .op("Dead", &DamageManager::Dead)
        .op("DeadTraffic", &DamageManager::DeadTraffic)
        .op("KillMe", &DamageManager::KillMe)
        .op("ReviveThePlayer", &DamageManager::ReviveThePlayer)
        .op("spawn_from_movementcontroller", &DamageManager::spawn_from_movementcontroller);
}
