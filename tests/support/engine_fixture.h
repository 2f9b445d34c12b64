#pragma once

// A fresh engine per test, on a scene catalog of its own, so engine tests
// never see the game's content scenes or each other's.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace mdtest {

// What happened, in order, as "who:what" lines. Test behaviours write here;
// a test reads it with take(), which also starts a fresh page.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }
inline std::vector<std::string> take() {
    auto out = std::move(journal());
    journal().clear();
    return out;
}
using Lines = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineTest() {
        // Errors some tests provoke on purpose stay in the log's memory
        // (tests read them there) without flooding the test output.
        platform::Log::setEcho(false);
        platform::Log::clearRecent();
        journal().clear();
    }
    ~EngineTest() override { platform::Log::setEcho(true); }

    // Registers a scene under the next free build index.
    void addScene(std::string name, std::function<void(platform::Scene&)> build) {
        catalog.add(std::move(name), m_nextIndex++, std::move(build));
    }
    // Registers a scene and loads it at once (between frames).
    platform::Scene& load(std::function<void(platform::Scene&)> build, std::string name = "Test") {
        addScene(name, std::move(build));
        EXPECT_TRUE(engine.loadScene(name));
        return scene();
    }
    platform::Scene& scene() { return *engine.activeScene(); }
    void frames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(seconds);
    }

    platform::SceneCatalog catalog;
    platform::Engine engine{catalog};

private:
    int m_nextIndex = 0;
};

}  // namespace mdtest
