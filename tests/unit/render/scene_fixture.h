/*
 * Registers the test's build function as the sole scene of a fresh engine and loads it at once,
 * leaving the test to step frames by hand at 1/60 s.
 */
#pragma once

#include <functional>

#include "platform/engine.h"

// An engine with one scene built by the test.
struct TestWorld {
    platform::SceneCatalog catalog;
    platform::Engine engine{catalog};
    explicit TestWorld(std::function<void(platform::Scene&)> build = nullptr) {
        catalog.add("Test", 0, [build](platform::Scene& s) {
            if (build) build(s);
        });
        engine.loadScene("Test");
    }
    platform::Scene& scene() { return *engine.activeScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
    }
};
