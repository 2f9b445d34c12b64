#pragma once

#include "kits/weapons/projectile.h"

namespace platform {
class Collider;
}

// The game's hit rule on the projectiles of the weapons kit. A projectile
// resolves once: on its first qualifying contact or when its timer runs out
// it shows its effect, explodes if it is explosive, lets its trail fade and
// goes. Enemy rounds that reach the player deal the damage of the level
// being played, not their own. A projectile passes through objects of its
// own tag (rounds through rounds), so a template gives its rounds a tag of
// their own rather than leaving them "Untagged" like the scenery.
class Damage : public kits::Projectile {
public:
    bool Explosive = false;
    float ExplosionRadius = 10.0f;
    float ExplosionForce = 300.0f;
    bool HitedActive = true;
    float TimeActive = 0.0f;
    bool RandomTimeActive = false;
    float timetemp = 0.0f;
    bool is_enemy_bullet = false;
    platform::Ref<platform::Object> DestroyAfterObject;
    float DestryAfterDuration = 3.0f;
    bool is_bullet = false;
    bool is_missile = false;

    // The amount this projectile takes off the player at the level played.
    int playerDamage() const;
    // The non-explosive hit rule on one struck collider.
    void hit(platform::Collider& struck);
    void explode();
    void activate();
    bool resolved() const { return m_resolved; }

protected:
    void onStart() override;
    void onFrame(const platform::Frame& frame) override;
    void onCollisionEnter(const platform::Collision& c) override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    void contact(platform::Collider& other);
    bool m_resolved = false;
};
