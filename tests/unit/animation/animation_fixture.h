#pragma once

// An engine with an empty scene, an object carrying an animator, and a probe
// behaviour on it that receives animation events and the animator hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/animation/animation.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "support/engine_fixture.h"

namespace mdtest {

class AnimProbe : public platform::Behaviour {
public:
    int hits = 0;
    int lastArg = 0;
    std::string leapTo;  // state the Leap event jumps to

    void Hit() { ++hits; note("hit"); }
    void HitWith(int v) { ++hits; lastArg = v; note("hit:" + std::to_string(v)); }
    void Leap();
    void Mute();
    void Vanish() { scene().destroy(object()); object().setActive(false); }

protected:
    void onAnimatorMove() override { note("move"); }
    void onAnimatorIK(int layer) override { note("ik:" + std::to_string(layer)); }
};

class AnimationTest : public EngineTest {
protected:
    static constexpr float kStep = 0.1f;

    AnimationTest() {
        load([](platform::Scene&) {});
        actor = &scene().createObject("Actor");
        arm = &scene().createObject("Arm", actor);
        probe = &actor->addComponent<AnimProbe>();
        animator = &actor->addComponent<platform::Animator>();
    }
    void steps(int n) { frames(n, kStep); }
    static int logLines(const std::string& text) {
        auto lines = platform::Log::recent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

    platform::Object* actor = nullptr;
    platform::Object* arm = nullptr;
    AnimProbe* probe = nullptr;
    platform::Animator* animator = nullptr;
};

}  // namespace mdtest
