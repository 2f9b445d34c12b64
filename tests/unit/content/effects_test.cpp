/*
 * Checks how a content::Effect description becomes a ParticleSystem. A system added by hand serves
 * as the reference for the engine's defaults, and expectSame compares described systems with it
 * field by field. The burst test needs no scene, as it works on descriptions alone.
 */
#include <gtest/gtest.h>

#include "content/effects.h"
#include "platform/engine.h"
#include "platform/scene.h"

using namespace platform;

namespace {

// The catalog must be the one the engine was built on, since the scene is added to it and then
// loaded by name.
Scene& open(Engine& engine, SceneCatalog& catalog) {
    catalog.add("Effects", 0, nullptr);
    engine.loadScene("Effects");
    return *engine.activeScene();
}

// A field added to ParticleSystem needs a line here, or a change to its default goes unnoticed.
void expectSame(const ParticleSystem& got, const ParticleSystem& want) {
    EXPECT_EQ(got.startColor, want.startColor);
    EXPECT_EQ(got.endColor, want.endColor);
    EXPECT_EQ(got.startSpeed, want.startSpeed);
    EXPECT_EQ(got.startSize, want.startSize);
    EXPECT_EQ(got.startLifetime, want.startLifetime);
    EXPECT_EQ(got.spread, want.spread);
    EXPECT_EQ(got.gravity, want.gravity);
    EXPECT_EQ(got.duration, want.duration);
    EXPECT_EQ(got.emissionRate, want.emissionRate);
    EXPECT_EQ(got.maxParticles, want.maxParticles);
    EXPECT_EQ(got.playOnAwake, want.playOnAwake);
}

}  // namespace

// Content names only what makes its effect; whatever it leaves out must
// stay as the engine has it, or every effect would change with the
// description's defaults.
TEST(ContentEffect, WhatItLeavesOutStaysAsTheEngineHasIt) {
    SceneCatalog catalog;
    Engine engine{catalog};
    Scene& scene = open(engine, catalog);
    const ParticleSystem& plain = scene.createObject("Plain").addComponent<ParticleSystem>();
    expectSame(content::addEffect(scene.createObject("Described"), {}), plain);

    ParticleSystem& speedy = content::addEffect(scene.createObject("Speedy"), {.startSpeed = 9.0f});
    EXPECT_EQ(speedy.startSpeed, 9.0f);
    // Puts the one named field back to the default, so the comparison shows that nothing else
    // moved with it.
    speedy.startSpeed = plain.startSpeed;
    expectSame(speedy, plain);
}

TEST(ContentEffect, ABurstSendsItsCountOutOverItsDuration) {
    const content::Effect flash{.startSpeed = 7.0f, .duration = 0.2f};
    const content::Effect burst = flash.burst(50);
    // 50 particles over 0.2 s need a rate of 250 a second.
    EXPECT_FLOAT_EQ(burst.emissionRate * burst.duration, 50.0f);
    EXPECT_EQ(burst.maxParticles, 100);
    EXPECT_EQ(burst.startSpeed, 7.0f);
    EXPECT_EQ(burst.duration, 0.2f);
}
