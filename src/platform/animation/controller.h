#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/value.h"

namespace platform {

// A named operation called on the behaviours of the animated object when
// playback reaches `time` (seconds into the state).
struct AnimEvent {
    float time = 0.0f;
    std::string op;
    Value arg;  // none: the operation is called without an argument
};

struct AnimState {
    std::string name;
    float duration = 1.0f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;     // multiplies the animator's speed
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;

    AnimState& looping(bool on = true) { loop = on; return *this; }
    AnimState& track(AnimTrack t) { tracks.push_back(std::move(t)); return *this; }
    AnimState& event(float at, std::string op, Value arg = {}) {
        events.push_back({at, std::move(op), std::move(arg)});
        return *this;
    }
};

enum class AnimParamType { Bool, Trigger, Int, Float };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0.0f;
};

enum class AnimCompare { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    std::string parameter;
    AnimCompare compare = AnimCompare::IsTrue;
    float threshold = 0.0f;
};

// A jump from one state (or from any state, when `from` is empty) to another.
// It is taken when every condition holds and, with an exit time, once the
// state's normalised time has reached `exitTime`. The triggers its conditions
// name are used up when it is taken.
struct AnimTransition {
    std::string from;
    std::string to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimTransition& when(std::string parameter, AnimCompare compare = AnimCompare::IsTrue, float threshold = 0.0f) {
        conditions.push_back({std::move(parameter), compare, threshold});
        return *this;
    }
    AnimTransition& whenNot(std::string parameter) { return when(std::move(parameter), AnimCompare::IsFalse); }
    AnimTransition& afterExitTime(float normalized = 1.0f) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

// The references the add functions return hold until the next add to the same list.
struct AnimLayer {
    std::string name;
    float weight = 1.0f;        // the weight the layer starts with
    std::string defaultState;   // empty: the first state
    bool ikPass = false;        // behaviours get the IK hook for this layer
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    AnimState& addState(std::string stateName, float duration, bool loop = false) {
        AnimState s;
        s.name = std::move(stateName);
        s.duration = duration;
        s.loop = loop;
        states.push_back(std::move(s));
        return states.back();
    }
    AnimTransition& addTransition(std::string fromState, std::string toState) {
        AnimTransition t;
        t.from = std::move(fromState);
        t.to = std::move(toState);
        transitions.push_back(std::move(t));
        return transitions.back();
    }
    AnimTransition& addAnyStateTransition(std::string toState) { return addTransition({}, std::move(toState)); }
    int stateIndex(std::string_view stateName) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == stateName) return static_cast<int>(i);
        }
        return -1;
    }
};

// The description an animator plays, built once in code and shared by every
// animator of that kind of object.
struct AnimatorController {
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    AnimatorController& addBool(std::string name, bool initial = false) {
        parameters.push_back({std::move(name), AnimParamType::Bool, initial ? 1.0f : 0.0f});
        return *this;
    }
    AnimatorController& addTrigger(std::string name) {
        parameters.push_back({std::move(name), AnimParamType::Trigger, 0.0f});
        return *this;
    }
    AnimatorController& addInt(std::string name, int initial = 0) {
        parameters.push_back({std::move(name), AnimParamType::Int, static_cast<float>(initial)});
        return *this;
    }
    AnimatorController& addFloat(std::string name, float initial = 0.0f) {
        parameters.push_back({std::move(name), AnimParamType::Float, initial});
        return *this;
    }
    AnimLayer& addLayer(std::string name, float weight = 1.0f) {
        AnimLayer l;
        l.name = std::move(name);
        l.weight = weight;
        layers.push_back(std::move(l));
        return layers.back();
    }
};

}  // namespace platform
