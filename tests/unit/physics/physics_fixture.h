/*
 * Gives the physics tests an empty scene, a fixed-step clock and one-line builders for boxes and
 * balls. ContactProbe turns contact hooks into journal lines, which a test reads back through the
 * engine fixture. The builders return references into the scene, which are good until the object
 * is destroyed.
 */
#pragma once

// An engine with an empty scene and helpers that put boxes and balls in it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace mdtest {

// Writes every contact hook it receives to the journal as "object:hook:other".
class ContactProbe : public platform::Behaviour {
public:
    // Holds just the latest contact; the next enter overwrites it.
    platform::Collision lastEnter;
    int collisionEnters = 0;

protected:
    void onTriggerEnter(platform::Collider& other) override { line("trigger+", other); }
    void onTriggerExit(platform::Collider& other) override { line("trigger-", other); }
    void onCollisionEnter(const platform::Collision& c) override {
        lastEnter = c;
        ++collisionEnters;
        // The enter is counted even when the contact has no collider to name, so the count can
        // exceed the lines.
        if (c.collider) line("hit+", *c.collider);
    }
    void onCollisionExit(const platform::Collision& c) override {
        if (c.collider) line("hit-", *c.collider);
    }

private:
    void line(const char* what, platform::Collider& other) {
        note(object().name() + ":" + what + ":" + other.object().name());
    }
};

class PhysicsTest : public EngineTest {
protected:
    // Loads a scene before the test body runs, so scene() and world() can be used from its first
    // line.
    PhysicsTest() { load([](platform::Scene&) {}); }

    platform::PhysicsWorld& world() { return platform::PhysicsWorld::of(engine); }
    void steps(int n) { frames(n, platform::Time::kFixedStep); }

    platform::Object& box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                          float mass = 0.0f) {
        auto& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<platform::BoxCollider>().size = size;
        // A mass of 0, the default, adds no Rigidbody and leaves the box static.
        if (mass > 0.0f) o.addComponent<platform::Rigidbody>().mass = mass;
        return o;
    }
    platform::Object& ball(const std::string& name, glm::vec3 position, float radius = 0.5f, float mass = 0.0f) {
        auto& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<platform::SphereCollider>().radius = radius;
        if (mass > 0.0f) o.addComponent<platform::Rigidbody>().mass = mass;
        return o;
    }
    // Its top face is at y = 0, so heights in the tests are heights above the ground.
    platform::Object& ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    // Only for objects that have a Rigidbody: the pointer is dereferenced without a check.
    static platform::Rigidbody& body(platform::Object& o) { return *o.getComponent<platform::Rigidbody>(); }
    static bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

}  // namespace mdtest
