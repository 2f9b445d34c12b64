/*
 * Carries a projectile from launch to its single end. Starting it records the launch time and
 * switches off collisions with its owner; after that a contact, the timer or the Activate
 * operation ends it through activate. A contact on a plain round first deals a direct hit chosen
 * by tags, while an explosive round skips that and leaves all its damage to the blast. The
 * resolved flag is shared by these routes, so several contacts in one frame still give one hit and
 * one effect.
 */
#include "combat/damage/damage.h"

#include <set>

#include "combat/damage/combat_rules.h"
#include "combat/damage/combat_tuning.h"
#include "combat/damage/damage_manager.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "progress/player_prefs_manager.h"

using namespace platform;

namespace {

Value package(int amount, const Ref<Object>& owner) { return Value::any(DamagePackage{amount, owner}); }

}  // namespace

// A bullet with the built-in figures costs the player 4 + 3 × 2 = 10 at level 9. The bullet flag
// wins if both flags are set, and a round with neither deals its own damage.
int Damage::playerDamage() const {
    // Inside this class the bare name Damage means the class itself, so the base's figure has to
    // be qualified.
    const int own = kits::Projectile::Damage;
    if (!combat::modeLevel()) return own;
    const auto& t = CombatTuning::get();
    if (is_bullet) return static_cast<int>(combat::playerLoss(t.bullet, static_cast<float>(own)));
    if (is_missile) return static_cast<int>(combat::playerLoss(t.missile, static_cast<float>(own)));
    return own;
}

void Damage::onStart() {
    kits::Projectile::onStart();
    timetemp = static_cast<float>(scene().time().gameTime());
    // A TimeActive of 4 becomes a lifetime between 2 and 4 seconds, written back over the field.
    if (RandomTimeActive) TimeActive = scene().random().range(TimeActive * 0.5f, TimeActive);
    if (!Owner) return;
    auto& world = PhysicsWorld::of(scene());
    // Every collider pair has to be named, as both the projectile and its owner may have several.
    for (auto* mine : object().getComponentsInChildren<Collider>(true)) {
        for (auto* theirs : Owner->getComponentsInChildren<Collider>(true)) world.ignoreCollision(*mine, *theirs);
    }
}

void Damage::onFrame(const Frame&) {
    // A TimeActive of zero or less means no timer.
    if (TimeActive > 0.0f && scene().time().gameTime() >= static_cast<double>(timetemp + TimeActive)) activate();
}

void Damage::onCollisionEnter(const Collision& c) {
    if (c.collider) contact(*c.collider);
}

void Damage::onTriggerEnter(Collider& other) { contact(other); }

void Damage::contact(Collider& other) {
    // With HitedActive off, contacts are ignored and only the timer or a call to activate ends the
    // projectile.
    if (m_resolved || !HitedActive) return;
    const Object& struck = other.object();
    if (struck.compareTag("Particle") || struck.tag() == object().tag()) return;
    // Touching the owner does not use the projectile up; it flies on and can still resolve on
    // something else.
    if (Owner && (&struck == Owner.get() || struck.isChildOf(*Owner))) return;
    if (!Explosive) hit(other);
    activate();
}

void Damage::hit(Collider& struck) {
    Object& target = struck.object();
    Rigidbody* body = struck.attachedRigidbody();
    Object& bodyObject = body ? body->object() : target;
    const int own = kits::Projectile::Damage;
    // Enemy rounds spare enemies, derby cars take their own fixed hit and
    // companions take none; what is left goes by the struck object's tag.
    const bool spared = is_enemy_bullet && (bodyObject.compareTag("Enemy") || bodyObject.compareTag("Vehicle"));
    if (!spared && bodyObject.compareTag("TrafficCar")) {
        if (!combat::callOn(bodyObject, "DamageCar", Value(15)))
            Log::info("Damage: the derby car \"" + bodyObject.name() + "\" has no car damage to take the hit");
    } else if (!spared && !target.compareTag("CompanionAI")) {
        if (target.compareTag("InnerPlayerCollider")) {
            // The message starts at the parent and climbs, so an inner collider with no parent
            // passes on no damage.
            if (Object* up = target.parent()) up->sendMessageUpwards("ApplyDamage", package(playerDamage(), Owner));
        } else if (target.compareTag("Player")) {
            target.sendMessage("ApplyDamage", package(playerDamage(), Owner));
        } else if (target.compareTag("tank") || target.compareTag("raptor") || target.compareTag("Enemy")) {
            // These take the projectile's own damage; only the player's share is scaled by level.
            target.sendMessage("ApplyDamage", package(own, Owner));
        }
    }
    if (target.compareTag("Human")) {
        combat::callOn(target, "DestroyCivilian");
    } else if (target.compareTag("Vehicle") && !is_enemy_bullet) {
        // "Vehicle" is not among the tags messaged above, so this is where a vehicle gets its
        // ApplyDamage, and only from rounds that are not the enemy's.
        if (auto* receiver = target.getComponent<DamageManager>()) receiver->ApplyDamage({own, Owner});
    }
}

void Damage::explode() {
    const glm::vec3 at = transform().position();
    std::set<const Object*> hurt;
    std::set<const Rigidbody*> pushed;
    const Value p = package(kits::Projectile::Damage, Owner);
    for (Collider* c : PhysicsWorld::of(scene()).overlapSphere(at, ExplosionRadius)) {
        // The damage message below may remove the collider, so this reference is tested before the
        // push uses it.
        Ref<Collider> alive(c);
        Object& o = c->object();
        if (o.compareTag("CompanionAI") || &o == &object() || o.isChildOf(object())) continue;
        // Whoever fired it is not caught in its own blast.
        if (Owner && (&o == Owner.get() || o.isChildOf(*Owner))) continue;
        // One blast is one hit per object, however many colliders it has.
        if (hurt.insert(&o).second) o.sendMessage("ApplyDamage", p);
        if (!alive) continue;
        // Bodies are tracked apart from objects: several struck objects can share one rigidbody,
        // which should be pushed once.
        if (Rigidbody* rb = c->attachedRigidbody(); rb && pushed.insert(rb).second)
            rb->addExplosionForce(ExplosionForce, at, ExplosionRadius, 3.0f);
    }
}

void Damage::activate() {
    if (m_resolved) return;
    // Set before the effects and the blast, so that anything they trigger finds the projectile
    // already resolved.
    m_resolved = true;
    if (Effect) {
        const int robot = PlayerPrefsManager::GetCurrentPlayer();
        glm::vec3 at = transform().position();
        if (robot == 0 || robot == 1) at.y -= 3.0f;
        scene().destroy(scene().spawn(*Effect, at, transform().rotation()), DestryAfterDuration);
    }
    if (Explosive) explode();
    if (DestroyAfterObject) {
        Object& trail = *DestroyAfterObject;
        // Detached first, or the trail would be destroyed along with the projectile. With emission
        // at zero, the particles already out have DestryAfterDuration seconds to fade.
        trail.setParent(nullptr);
        if (auto* particles = trail.getComponent<ParticleSystem>()) particles->emissionRate = 0.0f;
        scene().destroy(trail, DestryAfterDuration);
    }
    scene().destroy(object());
}

MECHDRIVE_CLASS(Damage) {
    cls.base<kits::Projectile>()
        .field("Explosive", &Damage::Explosive)
        .field("ExplosionRadius", &Damage::ExplosionRadius)
        .field("ExplosionForce", &Damage::ExplosionForce)
        .field("HitedActive", &Damage::HitedActive)
        .field("TimeActive", &Damage::TimeActive)
        .field("RandomTimeActive", &Damage::RandomTimeActive)
        .field("timetemp", &Damage::timetemp)
        .field("is_enemy_bullet", &Damage::is_enemy_bullet)
        .field("DestroyAfterObject", &Damage::DestroyAfterObject)
        .field("DestryAfterDuration", &Damage::DestryAfterDuration)
        .field("is_bullet", &Damage::is_bullet)
        .field("is_missile", &Damage::is_missile)
        .op("Activate", &Damage::activate);
}
