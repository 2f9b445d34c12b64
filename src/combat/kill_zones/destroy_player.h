#pragma once

#include "platform/component.h"

namespace platform {
class Object;
}

// A volume that ends the player's run when the form in play touches it: a
// trigger (under the city, in pits) or a solid collider (a deadly prop).
// The hit goes down the usual health paths, so the level is lost the usual
// way: the robot's character health takes 1000000, a form with only a damage
// receiver costs the player health 100000 through a trigger or 1000000
// through a solid zone. The robot's character health passes on only a small
// share of a hit, so the zone takes the rest of the player health too: the
// run always ends. A trigger hides the controls canvas; the revive that
// follows shows it again and puts the form back at the level's start.
class DestroyPlayer final : public platform::Behaviour {
public:
    static constexpr float kCharacterHit = 1000000.0f;
    static constexpr float kTriggerHit = 100000.0f;
    static constexpr float kSolidHit = 1000000.0f;

    // What one touch does to `player`; `trigger` says which kind of zone.
    // True when the object was the player's and took the hit.
    static bool strike(platform::Object& player, bool trigger);

protected:
    void onTriggerEnter(platform::Collider& other) override;
    void onCollisionEnter(const platform::Collision& collision) override;
};
