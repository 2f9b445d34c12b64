/*
 * Turns physics contacts into damage messages. Both callbacks find the object behind the collider
 * and hand it, with their own amount, to one shared step that filters, counts and sends.
 */
#include "kits/ai_shooter/ai_damage_volume.h"

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/registry.h"

using namespace platform;

namespace kits {

namespace {
// A collider under an attached body stands for the body's object, so a hit on a part reaches the
// whole.
Object& hitObject(Collider& c) {
    if (Rigidbody* body = c.attachedRigidbody()) return body->object();
    return c.object();
}
}  // namespace

void AIDamageVolume::hurt(Object& other, float amount) {
    // An empty tag spares nobody, and a spared object does not raise the count.
    if (!ignoreTag.empty() && other.compareTag(ignoreTag)) return;
    ++hits;
    other.sendMessage(message, Value(amount));
}

void AIDamageVolume::onCollisionEnter(const Collision& collision) {
    if (Collider* c = collision.collider.get()) hurt(hitObject(*c), contactDamage);
}

void AIDamageVolume::onTriggerEnter(Collider& other) { hurt(hitObject(other), triggerDamage); }

MECHDRIVE_CLASS_NAMED(AIDamageVolume, "AIDamageVolume") {
    cls.field("contactDamage", &AIDamageVolume::contactDamage)
        .field("triggerDamage", &AIDamageVolume::triggerDamage)
        .field("message", &AIDamageVolume::message)
        .field("ignoreTag", &AIDamageVolume::ignoreTag)
        .field("hits", &AIDamageVolume::hits);
}

}  // namespace kits
