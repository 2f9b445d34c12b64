#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Object;
class MeshRenderer;
}  // namespace platform

// Far-away clean-up on an enemy: once it is further than `clearDistance`
// from the player's form and no camera sees `myBody`, `myRoot` goes, so the
// director can place a new enemy nearer the player. A director's enemy gives
// its place back through its PlacedEnemy, once, however many rules report
// it; an enemy the director did not place (a flyer) gives nothing back.
class DestroyAndReSpawn final : public platform::Behaviour {
public:
    float clearDistance = 75.0f;
    platform::Ref<platform::Object> myRoot;        // its own object when empty
    platform::Ref<platform::MeshRenderer> myBody;  // every renderer under myRoot when empty
    float dist = 0.0f;                             // the last distance measured
    bool isZombie = false;                         // kept for the designers; nothing reads it
    platform::Ref<platform::Object> deathParticle; // likewise
    // Game seconds an enemy stands before it may be cleared: one just placed
    // has not been drawn yet, so whether a camera sees it is not known.
    float settleTime = 2.0f;

    // Whether any camera saw the body in the last frame drawn.
    bool bodySeen() const;

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    bool m_cleared = false;
    float m_age = 0.0f;
};
