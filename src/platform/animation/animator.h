#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/controller.h"
#include "platform/animation/system.h"
#include "platform/component.h"

namespace platform {

enum class AnimUpdateMode { Normal, UnscaledTime };
enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Plays an AnimatorController on its object: parameters drive transitions
// between named states, each state poses parts of the object procedurally
// and calls named operations at set times.
//
// Timing. Each frame of the animation pass advances every layer by the frame
// time (game time, or real time in UnscaledTime mode) times `speed` times the
// state's speed. A frame of no time (the game at time scale 0) changes
// nothing: no transitions, no events. A disabled animator is not advanced.
//
// Events. An event fires once each time playback passes its time: an advance
// from t0 to t1 fires the events in (t0, t1], the first advance after
// entering a state fires those in [start, t1], and a looping state fires them
// again on every lap. Entering a state part-way (play with a normalised time)
// skips the events before that point. Events of a layer of weight 0 do not
// fire. A missing receiver is worth one warning per operation, never a crash.
//
// Pose. Every part a state has animated keeps the value it had when first
// animated as its rest value; each frame starts from rest and the layers are
// laid over it in order, each by its weight.
class Animator : public Behaviour, public Animated {
public:
    float speed = 1.0f;            // below 0 holds the pose
    bool applyRootMotion = false;  // behaviours of the object get the animator-move hook each pass
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;
    // Mirrors of the base layer, for scripts and the inspector.
    std::string state;
    float stateTime = 0.0f;  // normalised
    // Every layer's state and weight, in layer order, likewise.
    std::vector<std::string> layerStates;
    std::vector<float> layerWeights;

    void setController(std::shared_ptr<const AnimatorController> controller);
    void setController(AnimatorController controller) {
        setController(std::make_shared<const AnimatorController>(std::move(controller)));
    }
    const AnimatorController* controller() const { return m_controller.get(); }

    // Parameters. An unknown name or one of another type is worth a warning
    // (once per name) and changes nothing.
    bool hasParameter(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getTrigger(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    // Jumps to a state at once (normalised time 0..1 into it); false and a
    // warning for an unknown state or layer. Also resumes a stopped animator.
    bool play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    bool isInState(std::string_view stateName, int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    // Seconds into the state over its duration. Looping states count laps
    // (2.5 is half-way through the third); others stop at 1.
    float normalizedTime(int layer = 0) const;
    float currentStateDuration(int layer = 0) const;

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    int layerIndex(std::string_view name) const;
    void setLayerWeight(int layer, float weight);  // clamped to 0..1
    float getLayerWeight(int layer) const;

    // Holds every layer where it is until the next play.
    void stopPlayback() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

    // Advances by `seconds` of animation time as a frame of the pass would.
    void update(float seconds);

    // IK goals and look-at. The behaviours of the object set them in the IK
    // hook; after the hook every goal with a limb (setIKLimb) and a position
    // weight above 0 bends its limb so the end reaches the goal (two-bone
    // solve), and the end turns to the goal's rotation by its rotation
    // weight. Each pass starts from the pose the limb had before the last
    // solve (or what the animation wrote since), so weights of 0 let go.
    struct IKTarget {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct LookAt {
        glm::vec3 position{0.0f};
        float weight = 0.0f, body = 0.0f, head = 1.0f, eyes = 0.0f, clamp = 0.5f;
    };
    void setIKPosition(IKGoal goal, const glm::vec3& position) { ik(goal).position = position; }
    void setIKRotation(IKGoal goal, const glm::quat& rotation) { ik(goal).rotation = rotation; }
    void setIKPositionWeight(IKGoal goal, float weight) { ik(goal).positionWeight = clamp01(weight); }
    void setIKRotationWeight(IKGoal goal, float weight) { ik(goal).rotationWeight = clamp01(weight); }
    void setLookAtPosition(const glm::vec3& position) { m_lookAt.position = position; }
    void setLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
    const IKTarget& ikTarget(IKGoal goal) const { return m_ik[static_cast<size_t>(goal)]; }
    // The joints of a goal's limb: the upper bone's pivot (shoulder, hip),
    // the lower bone's (elbow, knee) and the end's (wrist, ankle), each a
    // child of the one before; `bendHint` is the side the middle joint
    // points to, in the animator object's own axes. Null parts clear it.
    void setIKLimb(IKGoal goal, Object* upper, Object* lower, Object* end, const glm::vec3& bendHint);
    bool hasIKLimb(IKGoal goal) const;
    const LookAt& lookAt() const { return m_lookAt; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void animate(const Frame& frame) override;

private:
    struct Param {
        AnimParamType type;
        float value;
    };
    struct LayerRun {
        int state = -1;
        double time = 0.0;  // seconds into the state; unbounded while looping
        bool fresh = true;  // no advance since entering: events at the start time are still due
        float weight = 1.0f;
        uint32_t entries = 0;  // bumped on every state entry, so events can tell a jump happened
    };
    struct Binding {
        Ref<Object> target;
        AnimProperty property;
        glm::vec4 rest;
        glm::vec4 value;
    };

    static float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    IKTarget& ik(IKGoal goal) { return m_ik[static_cast<size_t>(goal)]; }
    const AnimState* stateOf(int layer) const;
    Param* mutableParam(std::string_view name, AnimParamType type);
    const Param* param(std::string_view name, AnimParamType type) const;
    void warnOnce(const std::string& key, const std::string& message) const;
    void enter(int layer, int stateIndex, float normalized);
    bool conditionsHold(const AnimTransition& t) const;
    void consumeTriggers(const AnimTransition& t);
    void evaluateTransitions(int layer);
    bool advance(int layer, double seconds);  // false once the animator went away or changed under the events
    void applyPose();
    Binding& binding(Object& target, AnimProperty property);
    void runHooks();
    void solveLimbs();
    void mirror();

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<Param> m_params;
    std::vector<LayerRun> m_layers;
    std::vector<Binding> m_bindings;
    std::array<IKTarget, 4> m_ik{};
    struct Limb {
        Ref<Object> upper, lower, end;
        glm::vec3 bendHint{0.0f, 0.0f, 1.0f};
        // The local rotations before the last solve, and what it wrote.
        glm::quat restUpper{1, 0, 0, 0}, restLower{1, 0, 0, 0}, restEnd{1, 0, 0, 0};
        glm::quat wroteUpper{1, 0, 0, 0}, wroteLower{1, 0, 0, 0}, wroteEnd{1, 0, 0, 0};
    };
    std::array<Limb, 4> m_limbs{};
    LookAt m_lookAt;
    bool m_stopped = false;
    mutable std::set<std::string, std::less<>> m_warned;
};

}  // namespace platform
