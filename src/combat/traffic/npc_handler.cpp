/*
 * React, PlayVO and Damage are the ways in, and two timers undo what React changes. React puts the
 * guitar away and swaps the sweeper's broom for the sword; PlayVO brings the guitar back after 0.4
 * s, and a Damage that strikes a player brings the broom back after 0.15 s.
 */
#include "combat/traffic/npc_handler.h"

#include <set>

#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

using namespace platform;

void NpcHandler::onStart() {
    if (!anim) anim = Ref<Animator>(object().getComponentInChildren<Animator>());
    if (!source) source = Ref<AudioSource>(object().getComponent<AudioSource>());
}

void NpcHandler::React() {
    if (isGuitar && guitar) guitar->setActive(false);
    if (anim) anim->setTrigger("React");
    if (sweeper) {
        if (broom) broom->setActive(false);
        if (sword) sword->setActive(true);
    }
}

// With playDialog off this does nothing, so a guitar hidden by React is not brought back from
// here. With it on, the guitar returns even when there is no clip to play.
void NpcHandler::PlayVO() {
    if (!playDialog) return;
    if (source && !clip.empty()) source->playOneShot(clip, 0.6f);
    cancelInvoke("EnableGuitar");
    invoke("EnableGuitar", 0.4f);
}

void NpcHandler::EnableGuitar() {
    if (isGuitar && guitar) guitar->setActive(true);
}

void NpcHandler::Damage() {
    // A player form has several colliders (body, ramming volume, children
    // tagged alike): the stomp strikes each player once.
    std::set<const Object*> struck;
    const auto found = PhysicsWorld::of(scene()).overlapSphere(transform().position(), kStompRadius,
                                                               static_cast<uint32_t>(playerLayer));
    // The colliders are held as Refs and each is tested again in the loop, because hurting a
    // player may change the scene while later hits are still waiting their turn.
    std::vector<Ref<Collider>> hits(found.begin(), found.end());
    for (const Ref<Collider>& c : hits) {
        if (!c) continue;
        Object* o = &c->object();
        if (!o->compareTag("Player")) continue;
        // The outermost object tagged "Player" is the form itself.
        for (Object* up = o->parent(); up && up->compareTag("Player"); up = up->parent()) o = up;
        // insert reports false for a form that is already in the set: three colliders of one
        // player cost 100 health, not 300, and add one to stomps.
        if (!struck.insert(o).second) continue;
        if (GameManager::instance) GameManager::instance->ReducePlayerHealth(kStompDamage);
        PlayParticle();
        ++stomps;
    }
    // Only a stomp that struck someone starts the change back to the broom; after a miss the sword
    // stays out.
    if (sweeper && !struck.empty()) {
        cancelInvoke("SwitchWeapons");
        invoke("SwitchWeapons", 0.15f);
    }
}

void NpcHandler::SwitchWeapons() {
    if (broom) broom->setActive(true);
    if (sword) sword->setActive(false);
}

void NpcHandler::PlayParticle() {
    if (stompParticle) stompParticle->play();
}

MECHDRIVE_CLASS(NpcHandler) {
    cls.field("isGuitar", &NpcHandler::isGuitar)
        .field("sweeper", &NpcHandler::sweeper)
        .field("source", &NpcHandler::source)
        .field("clip", &NpcHandler::clip)
        .field("anim", &NpcHandler::anim)
        .field("guitar", &NpcHandler::guitar)
        .field("playerLayer", &NpcHandler::playerLayer)
        .field("damaged", &NpcHandler::damaged)
        .field("stompParticle", &NpcHandler::stompParticle)
        .field("broom", &NpcHandler::broom)
        .field("sword", &NpcHandler::sword)
        .field("playDialog", &NpcHandler::playDialog)
        .field("stomps", &NpcHandler::stomps)
        .op("React", &NpcHandler::React)
        .op("PlayVO", &NpcHandler::PlayVO)
        .op("EnableGuitar", &NpcHandler::EnableGuitar)
        .op("Damage", &NpcHandler::Damage)
        .op("SwitchWeapons", &NpcHandler::SwitchWeapons)
        .op("PlayParticle", &NpcHandler::PlayParticle);
}
