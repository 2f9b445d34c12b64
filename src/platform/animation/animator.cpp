/*
 * Plays an animator controller on one object: it chooses states, moves their clocks, sends their
 * timed events and blends their tracks into the object's parts. The setters only store parameter
 * values; update() reads them, and for each layer in turn takes a transition and then advances
 * time. Once the layers are done it poses the parts, refreshes the public mirror fields and runs
 * the hooks, which end in the limb solve. Parameters and layers are matched to the controller's
 * lists by index, so setController rebuilds them together. Events and hooks run outside code that
 * may destroy, stop or re-target the animator, which is why handles and state are checked again
 * after them.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/two_bone_ik.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform {

namespace {
// A state far shorter than a frame must not turn one advance into an endless
// run of laps; past this many the rest of an event's laps in one frame are dropped.
constexpr int kMaxLapsPerAdvance = 64;

// Used only for the text of warnings. The return after the switch covers a value outside the enum.
const char* typeName(AnimParamType t) {
    switch (t) {
        case AnimParamType::Bool: return "bool";
        case AnimParamType::Trigger: return "trigger";
        case AnimParamType::Int: return "int";
        case AnimParamType::Float: return "float";
    }
    return "?";
}
}  // namespace

// Null is accepted and leaves the animator with no parameters and no layers. Otherwise each layer
// enters its start state here, but nothing is posed until the next update().
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // Parts the old controller moved go back to how they were before it.
    for (auto& b : m_bindings) {
        // A part destroyed since it was bound gives a null pointer here and is skipped.
        if (Object* o = b.target.get()) anim::write(*o, b.property, b.rest);
    }
    m_bindings.clear();
    m_controller = std::move(controller);
    m_params.clear();
    m_layers.clear();
    m_stopped = false;
    if (m_controller) {
        // Entry i belongs to parameters[i] of the controller. param() and conditionsHold() find
        // the name in one list and use the index in the other, so the order must stay the same.
        for (const auto& p : m_controller->parameters) m_params.push_back({p.type, p.defaultValue});
        m_layers.resize(m_controller->layers.size());
        for (size_t i = 0; i < m_layers.size(); ++i) {
            const AnimLayer& layer = m_controller->layers[i];
            m_layers[i].weight = clamp01(layer.weight);
            // With no default named, the first state is taken, or -1 if the layer has none. A
            // named default that cannot be found gives a warning below and then falls back in the
            // same way.
            int start = layer.defaultState.empty() ? (layer.states.empty() ? -1 : 0) : layer.stateIndex(layer.defaultState);
            if (start < 0 && !layer.defaultState.empty()) {
                Log::warning("animator layer \"" + layer.name + "\" has no default state \"" + layer.defaultState + "\"");
                start = layer.states.empty() ? -1 : 0;
            }
            // A layer without states keeps state -1, which stateOf() turns into null for the rest
            // of the code.
            if (start >= 0) enter(static_cast<int>(i), start, 0.0f);
        }
    }
    mirror();
}

// ---- parameters -------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& message) const {
    // insert() reports false when the key was already there, so a fault that repeats each frame is
    // logged once. The prefixes in the keys ("type:", "param:", "state:") keep different problems
    // with the same name apart.
    if (!m_warned.insert(key).second) return;
    const std::string who = "animator on \"" + object().name() + "\": ";
    Log::warning(who + message);
}

// The first parameter with this name decides: if its type differs, the search ends with null. The
// pointer leads into m_params and is good only until the next setController().
const Animator::Param* Animator::param(std::string_view name, AnimParamType type) const {
    if (m_controller) {
        const auto& defs = m_controller->parameters;
        for (size_t i = 0; i < defs.size() && i < m_params.size(); ++i) {
            if (defs[i].name != name) continue;
            if (defs[i].type == type) return &m_params[i];
            warnOnce("type:" + std::string(name), "parameter \"" + std::string(name) + "\" is a " +
                                                     typeName(defs[i].type) + ", not a " + typeName(type));
            return nullptr;
        }
    }
    warnOnce("param:" + std::string(name), "no parameter \"" + std::string(name) + "\"");
    return nullptr;
}

// Casting const away is sound because this method is itself non-const, so the entry found belongs
// to a modifiable object.
Animator::Param* Animator::mutableParam(std::string_view name, AnimParamType type) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->param(name, type));
}

// Gives no warning, unlike the getters, so it suits asking whether a controller has a parameter
// before using it.
bool Animator::hasParameter(std::string_view name) const {
    if (!m_controller) return false;
    return std::any_of(m_controller->parameters.begin(), m_controller->parameters.end(),
                       [&](const AnimParameter& p) { return p.name == name; });
}

void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = mutableParam(name, AnimParamType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name, AnimParamType::Bool);
    return p && p->value != 0.0f;
}
// The value stays set across frames until a transition that tests it is taken or resetTrigger() is
// called. Setting it twice before that still counts as one.
void Animator::setTrigger(std::string_view name) {
    if (Param* p = mutableParam(name, AnimParamType::Trigger)) p->value = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    if (Param* p = mutableParam(name, AnimParamType::Trigger)) p->value = 0.0f;
}
bool Animator::getTrigger(std::string_view name) const {
    const Param* p = param(name, AnimParamType::Trigger);
    return p && p->value != 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    // All types share one float slot, so whole numbers are exact only up to 16777216 in size;
    // 16777217 would read back as 16777216.
    if (Param* p = mutableParam(name, AnimParamType::Int)) p->value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    const Param* p = param(name, AnimParamType::Int);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = mutableParam(name, AnimParamType::Float)) p->value = value;
}
float Animator::getFloat(std::string_view name) const {
    const Param* p = param(name, AnimParamType::Float);
    return p ? p->value : 0.0f;
}

// ---- states -----------------------------------------------------------------

const AnimState* Animator::stateOf(int layer) const {
    // Covers a missing controller, a bad layer number and a layer with no state, so callers need
    // only one null test.
    if (!m_controller || layer < 0 || layer >= static_cast<int>(m_layers.size())) return nullptr;
    const int s = m_layers[layer].state;
    const auto& states = m_controller->layers[layer].states;
    return s >= 0 && s < static_cast<int>(states.size()) ? &states[s] : nullptr;
}

// Both indices must already be valid. The normalised start becomes seconds: 0.25 into a 2 s state
// starts at 0.5 s. A looping state may start beyond 1, so 2.5 gives 5 s, half-way through its
// third lap.
void Animator::enter(int layer, int stateIndex, float normalized) {
    LayerRun& run = m_layers[layer];
    run.state = stateIndex;
    const AnimState& s = m_controller->layers[layer].states[stateIndex];
    normalized = std::max(normalized, 0.0f);
    if (!s.loop) normalized = std::min(normalized, 1.0f);
    run.time = s.duration > 0.0f ? static_cast<double>(normalized) * s.duration : 0.0;
    // Tells the next advance() to include events lying exactly on the start time, which would
    // otherwise count as already passed.
    run.fresh = true;
    // Counts re-entry of the same state too, so advance() notices a restart that the state index
    // alone would not show.
    ++run.entries;
}

// Ignores transitions and their conditions. A failed call leaves the current state running and
// does not lift a stop. After a successful one the mirror fields are right at once, while the
// parts move at the next update().
bool Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    if (!m_controller || layer < 0 || layer >= static_cast<int>(m_layers.size())) {
        warnOnce("layer:" + std::to_string(layer), "cannot play \"" + std::string(stateName) + "\": no layer " +
                                                       std::to_string(layer));
        return false;
    }
    const int index = m_controller->layers[layer].stateIndex(stateName);
    if (index < 0) {
        warnOnce("state:" + std::string(stateName), "cannot play \"" + std::string(stateName) + "\": no such state");
        return false;
    }
    enter(layer, index, normalizedTime);
    m_stopped = false;
    mirror();
    return true;
}

bool Animator::isInState(std::string_view stateName, int layer) const {
    const AnimState* s = stateOf(layer);
    return s && s->name == stateName;
}

std::string Animator::currentStateName(int layer) const {
    const AnimState* s = stateOf(layer);
    return s ? s->name : std::string();
}

float Animator::normalizedTime(int layer) const {
    const AnimState* s = stateOf(layer);
    if (!s) return 0.0f;
    // A state of no length counts as finished from the start, so an exit time of up to 1 is met at
    // once.
    if (s->duration <= 0.0f) return 1.0f;
    const double n = m_layers[layer].time / s->duration;
    return static_cast<float>(s->loop ? n : std::min(n, 1.0));
}

float Animator::currentStateDuration(int layer) const {
    const AnimState* s = stateOf(layer);
    return s ? s->duration : 0.0f;
}

// Gives -1 for an unknown name. Passed on unchecked, that makes setLayerWeight() warn and
// getLayerWeight() return 0.
int Animator::layerIndex(std::string_view name) const {
    if (!m_controller) return -1;
    for (size_t i = 0; i < m_controller->layers.size(); ++i) {
        if (m_controller->layers[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// A layer at weight 0 still takes transitions and keeps its clock running; it only stops posing
// and sending events. Raising the weight later therefore shows the state part-way through.
void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) {
        warnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
        return;
    }
    m_layers[layer].weight = clamp01(weight);
    mirror();
}

float Animator::getLayerWeight(int layer) const {
    return layer >= 0 && layer < static_cast<int>(m_layers.size()) ? m_layers[layer].weight : 0.0f;
}

void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    m_lookAt.weight = clamp01(weight);
    m_lookAt.body = clamp01(body);
    m_lookAt.head = clamp01(head);
    m_lookAt.eyes = clamp01(eyes);
    m_lookAt.clamp = clamp01(clamp);
}

// ---- transitions ------------------------------------------------------------

bool Animator::conditionsHold(const AnimTransition& t) const {
    // All conditions must hold, and an empty list holds at once. Triggers are only read here,
    // because a later condition may still fail and the trigger must then survive.
    const auto& defs = m_controller->parameters;
    for (const auto& c : t.conditions) {
        size_t i = 0;
        while (i < defs.size() && defs[i].name != c.parameter) ++i;
        // A condition on a parameter the controller lacks blocks the transition, whatever the
        // comparison asks for.
        if (i == defs.size()) {
            warnOnce("param:" + c.parameter, "a transition to \"" + t.to + "\" reads the missing parameter \"" +
                                                 c.parameter + "\"");
            return false;
        }
        const float v = m_params[i].value;
        const bool isInt = defs[i].type == AnimParamType::Int;
        bool ok = false;
        switch (c.compare) {
            case AnimCompare::IsTrue: ok = v != 0.0f; break;
            case AnimCompare::IsFalse: ok = v == 0.0f; break;
            case AnimCompare::Greater: ok = v > c.threshold; break;
            case AnimCompare::Less: ok = v < c.threshold; break;
            // Whole numbers are rounded before comparing, while floats must match exactly, so a
            // float that is computed step by step is better tested with Greater or Less.
            case AnimCompare::Equals: ok = isInt ? std::lround(v) == std::lround(c.threshold) : v == c.threshold; break;
            case AnimCompare::NotEqual: ok = isInt ? std::lround(v) != std::lround(c.threshold) : v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only once the transition is certain. Triggers are shared by all layers, and layers run in
// index order, so one used up by layer 0 is no longer set when layer 1 is evaluated in the same
// frame.
void Animator::consumeTriggers(const AnimTransition& t) {
    const auto& defs = m_controller->parameters;
    for (const auto& c : t.conditions) {
        for (size_t i = 0; i < defs.size(); ++i) {
            if (defs[i].name == c.parameter && defs[i].type == AnimParamType::Trigger) m_params[i].value = 0.0f;
        }
    }
}

void Animator::evaluateTransitions(int layer) {
    const AnimLayer& def = m_controller->layers[layer];
    const AnimState* current = stateOf(layer);
    // One transition per layer per frame, the first that holds in the order they were added.
    for (const auto& t : def.transitions) {
        // An empty source name means "from whatever is playing". It is also the only kind that can
        // start a layer which has no current state.
        const bool any = t.from.empty();
        if (!any && (!current || current->name != t.from)) continue;
        // Without this, a transition from any state would re-enter its own target on every frame
        // its condition held, and the state would never get past its start.
        if (any && current && current->name == t.to && !t.canTransitionToSelf) continue;
        // Looping states count laps, so an exit time of 0.75 is met from 0.75 onwards, including
        // at 1.2, and not just near the end of each lap.
        if (t.hasExitTime && (!current || normalizedTime(layer) < t.exitTime)) continue;
        if (!conditionsHold(t)) continue;
        const int target = def.stateIndex(t.to);
        // Checked before the triggers are cleared, so a broken transition uses nothing up and a
        // later one in the list can still be taken.
        if (target < 0) {
            warnOnce("state:" + t.to, "a transition leads to the missing state \"" + t.to + "\"");
            continue;
        }
        consumeTriggers(t);
        enter(layer, target, 0.0f);
        return;
    }
}

// ---- advancing --------------------------------------------------------------

bool Animator::advance(int layer, double seconds) {
    // A layer with no state has nothing to advance. The result only says whether update() may go
    // on using this animator, so it is true here.
    const AnimState* s = stateOf(layer);
    if (!s) return true;
    LayerRun& run = m_layers[layer];
    const double a = run.time;
    const double length = s->duration;
    const bool fresh = run.fresh;
    double b = a;
    if (length > 0.0) b = s->loop ? a + seconds : std::min(a + seconds, length);
    // Stored before any event is sent, so a receiver that asks for the normalised time sees where
    // this frame ends.
    run.time = b;
    run.fresh = false;
    // The clock has already moved, so events passed at weight 0 are lost and do not fire when the
    // weight rises again.
    if (run.weight <= 0.0f || s->events.empty()) return true;

    struct Due {
        double at;
        size_t index;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < s->events.size(); ++i) {
        const double te = s->events[i].time;
        // With no length there is no interval to pass through, so every event fires on the first
        // advance after entry and not again.
        if (length <= 0.0) {
            if (fresh) due.push_back({0.0, i});
            continue;
        }
        if (te < 0.0 || te > length) continue;
        if (!s->loop) {
            // The start is excluded except on the first advance, the end included. Going from 0.4
            // to 0.5 fires an event at 0.5; the next advance starts at 0.5 and leaves it out, so
            // it fires once.
            if ((fresh ? te >= a : te > a) && te <= b) due.push_back({te, i});
            continue;
        }
        // k is the first lap in which the event is not before a. With length 2, event time 0.5 and
        // an advance from 3 to 4.6, k is ceil(1.25) = 2, which puts the event at 4.5, inside the
        // advance; the next one, at 6.5, is beyond it.
        double k = std::max(0.0, std::ceil((a - te) / length));
        // An event exactly at a was sent by the advance that ended there. With a at 4.5 in the
        // same example, k moves from 2 to 3 and the next firing is at 6.5.
        if (!fresh && te + k * length <= a) k += 1.0;
        for (int laps = 0; te + k * length <= b && laps < kMaxLapsPerAdvance; ++laps, k += 1.0) {
            due.push_back({te + k * length, i});
        }
    }
    // The list was filled event by event, so laps are out of order: times 0.5 and 2.5 of one event
    // come before 1.0 of another. A stable sort puts them in playing order and keeps the
    // controller's order for equal times.
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) { return x.at < y.at; });

    // A receiver may destroy or disable the animator, or jump it to another
    // state; the rest of this batch belongs to what was playing, so it stops.
    Ref<Animator> self(this);
    const uint32_t entries = run.entries;
    for (const Due& d : due) {
        // The state belongs to the controller, which update() keeps alive in a local pointer, so
        // this reference stays valid even if a receiver sets another controller.
        const AnimEvent& e = s->events[d.index];
        const int received = object().sendMessage(e.op, e.arg);
        // Must come before any use of a member: after this the object may be gone, and false tells
        // update() to return without touching it.
        if (!self) return false;
        if (received == 0) {
            warnOnce("event:" + e.op, "event \"" + e.op + "\" of state \"" + s->name + "\" reached no receiver");
        }
        // Looks the layer up again instead of using run, because a new controller rebuilds
        // m_layers and would leave that reference dangling. The size test has to come before the
        // index.
        if (!isActiveAndEnabled() || m_stopped || m_layers.size() <= static_cast<size_t>(layer) ||
            m_layers[layer].entries != entries) {
            return self.alive();
        }
    }
    return true;
}

void Animator::update(float seconds) {
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // time.
    if (!m_controller || !(seconds > 0.0f) || !isActiveAndEnabled()) return;
    Ref<Animator> self(this);
    std::shared_ptr<const AnimatorController> keep = m_controller;  // an event may swap controllers
    if (!m_stopped) {
        // Negative speeds count as 0 here and in the state's own speed below. A frame of 0.02 s at
        // speed 2 in a state of speed 0.5 advances 0.02 s.
        const double scaled = static_cast<double>(seconds) * std::max(speed, 0.0f);
        for (size_t i = 0; i < m_layers.size(); ++i) {
            const int layer = static_cast<int>(i);
            // Runs before the time step, so a state entered now is also advanced by this frame. It
            // runs even at speed 0, so parameters can still change the state of an animator whose
            // clock is held.
            evaluateTransitions(layer);
            const AnimState* s = stateOf(layer);
            if (!s) continue;
            if (!advance(layer, scaled * std::max(s->speed, 0.0f))) return;
            // After a swap the loop's layer numbers belong to the old controller, so the frame
            // ends here and the new one begins with the next update().
            if (!self || !isActiveAndEnabled() || m_controller != keep) return;
            // A receiver stopped playback: the remaining layers keep their time, but the pose
            // below is still applied.
            if (m_stopped) break;
        }
    }
    // A stopped animator gets here as well, so its held pose is written again and its hooks still
    // run each frame.
    applyPose();
    // Before the hooks, so that they read the state and time of this frame.
    mirror();
    runHooks();
}

void Animator::animate(const Frame& frame) {
    update(updateMode == AnimUpdateMode::UnscaledTime ? frame.realDt : frame.dt);
}

// ---- pose -------------------------------------------------------------------

Animator::Binding& Animator::binding(Object& target, AnimProperty property) {
    // One entry per object and property, whichever layers animate it, so that all of them blend
    // into the same value.
    for (auto& b : m_bindings) {
        if (b.property == property && b.target.get() == &target) return b;
    }
    // Read before anything is written for this pair, which makes it the value to return to. The
    // reference handed back is good only until the next call, since adding an entry may move the
    // list.
    const glm::vec4 rest = anim::read(target, property);
    m_bindings.push_back({Ref<Object>(&target), property, rest, rest});
    return m_bindings.back();
}

void Animator::applyPose() {
    // Without this reset each frame would blend over the last result and drift towards the target,
    // and a part its state no longer animates would stay where it was left.
    for (auto& b : m_bindings) b.value = b.rest;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const int layer = static_cast<int>(i);
        const AnimState* s = stateOf(layer);
        const float w = m_layers[i].weight;
        if (!s || w <= 0.0f || s->tracks.empty()) continue;
        double local = m_layers[i].time;
        // Folds the unbounded loop clock into one lap: 5 s in a 2 s state samples the tracks at 1
        // s.
        if (s->duration > 0.0f) local = s->loop ? std::fmod(local, s->duration) : std::min(local, double(s->duration));
        for (const auto& track : s->tracks) {
            Object* target = track.target.empty() ? &object() : object().findChild(track.target);
            if (!target) {
                warnOnce("part:" + track.target, "state \"" + s->name + "\" animates the missing part \"" + track.target + "\"");
                continue;
            }
            Binding& b = binding(*target, track.property);
            // The sample is converted to the stored form first, then laid over what earlier tracks
            // and layers left in b.value, so the order of the layers affects the result.
            b.value = anim::blend(track.property, b.value,
                                  anim::toStored(track.property, track.sample(static_cast<float>(local))), w);
        }
    }
    // Has to come before the write, which follows each handle without a check. Every remaining
    // binding is written, even if no track touched it this frame, so outside changes to an
    // animated property are overwritten.
    std::erase_if(m_bindings, [](const Binding& b) { return !b.target.alive(); });
    for (auto& b : m_bindings) anim::write(*b.target, b.property, b.value);
}

void Animator::runHooks() {
    const bool anyIK = m_controller && std::any_of(m_controller->layers.begin(), m_controller->layers.end(),
                                                   [](const AnimLayer& l) { return l.ikPass; });
    if (!applyRootMotion && !anyIK) return;
    // A copy of the list, because a hook may add or remove components while it is being walked.
    // The handles let a behaviour destroyed by an earlier hook be skipped.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& c : object().components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    }
    if (applyRootMotion) {
        for (auto& r : receivers) {
            if (r && r->isActiveAndEnabled()) Hooks::animatorMove(*r);
        }
    }
    if (!anyIK) return;
    Ref<Animator> self(this);
    // Keeps the layer list valid through the loop even if a hook sets another controller.
    std::shared_ptr<const AnimatorController> keep = m_controller;
    for (size_t i = 0; i < keep->layers.size(); ++i) {
        if (!keep->layers[i].ikPass) continue;
        for (auto& r : receivers) {
            if (r && r->isActiveAndEnabled()) Hooks::animatorIK(*r, static_cast<int>(i));
        }
    }
    // Comes last because the hooks are where goals are set. Limbs are therefore solved only when
    // at least one layer has its IK pass on.
    if (self) solveLimbs();
}

// ---- limbs ------------------------------------------------------------------

namespace {
// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. The small margin absorbs rounding.
bool sameTurn(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// Back to the pose from before the last solve, unless something else (the
// animation, a behaviour) has posed the joint since: then that is its pose.
void restore(Transform& t, glm::quat& rest, const glm::quat& wrote) {
    if (sameTurn(t.localRotation(), wrote)) {
        t.setLocalRotation(rest);
    } else {
        rest = t.localRotation();
    }
}
}  // namespace

void Animator::setIKLimb(IKGoal goal, Object* upper, Object* lower, Object* end, const glm::vec3& bendHint) {
    Limb& limb = m_limbs[static_cast<size_t>(goal)];
    // One missing joint clears the whole limb, including its remembered rotations.
    if (!upper || !lower || !end) {
        limb = Limb{};
        return;
    }
    limb.upper = Ref<Object>(upper);
    limb.lower = Ref<Object>(lower);
    limb.end = Ref<Object>(end);
    limb.bendHint = bendHint;
    // Both copies start equal to the present pose, so the first restore() finds the joint
    // unchanged and leaves it as it is.
    limb.restUpper = limb.wroteUpper = upper->transform().localRotation();
    limb.restLower = limb.wroteLower = lower->transform().localRotation();
    limb.restEnd = limb.wroteEnd = end->transform().localRotation();
}

// Also turns false when one of the joints is destroyed later, because the handles are tested on
// each call.
bool Animator::hasIKLimb(IKGoal goal) const {
    const Limb& limb = m_limbs[static_cast<size_t>(goal)];
    return limb.upper && limb.lower && limb.end;
}

void Animator::solveLimbs() {
    for (size_t i = 0; i < m_limbs.size(); ++i) {
        Limb& limb = m_limbs[i];
        if (!limb.upper || !limb.lower || !limb.end) continue;
        Transform& upper = limb.upper->transform();
        Transform& lower = limb.lower->transform();
        Transform& end = limb.end->transform();
        // All three joints are put back before any position is read; otherwise the chain would be
        // measured from the last solve's bend and the result would build up from frame to frame.
        restore(upper, limb.restUpper, limb.wroteUpper);
        restore(lower, limb.restLower, limb.wroteLower);
        restore(end, limb.restEnd, limb.wroteEnd);
        const IKTarget& goal = m_ik[i];
        if (goal.positionWeight > 0.0f) {
            const TwoBoneChain chain{upper.position(), lower.position(), end.position()};
            // The hint is stored in the animator object's axes and turned here, so the bend side
            // follows the object as it rotates.
            const glm::vec3 hint = transform().transformDirection(limb.bendHint);
            const TwoBoneSolution s = solveTwoBone(chain, goal.position, hint, goal.positionWeight);
            upper.setRotation(s.upper * upper.rotation());
            // The lower joint's rotation is read after the upper one has turned and carried it
            // along, so these two lines cannot change places.
            lower.setRotation(s.lower * lower.rotation());
        }
        // A rotation with a NaN or infinite part is ignored, since blending it in would spoil the
        // joint and whatever hangs from it.
        if (goal.rotationWeight > 0.0f && std::isfinite(goal.rotation.w) && std::isfinite(goal.rotation.x) &&
            std::isfinite(goal.rotation.y) && std::isfinite(goal.rotation.z)) {
            // Done after the bend, which moves the end joint too. A weight of 0.5 turns it
            // half-way to the goal.
            end.setRotation(glm::slerp(end.rotation(), glm::normalize(goal.rotation), goal.rotationWeight));
        }
        // Read back from the joints so the next restore() compares with what they really hold.
        // Recorded even at weight 0, where it is simply the restored pose.
        limb.wroteUpper = upper.localRotation();
        limb.wroteLower = lower.localRotation();
        limb.wroteEnd = end.localRotation();
    }
}

// Copies outwards only: writing to these fields does not change the animator, and the next call
// replaces them. Without a state, the name is empty and the time 0.
void Animator::mirror() {
    state = currentStateName(0);
    stateTime = normalizedTime(0);
    layerStates.resize(m_layers.size());
    layerWeights.resize(m_layers.size());
    for (size_t i = 0; i < m_layers.size(); ++i) {
        layerStates[i] = currentStateName(static_cast<int>(i));
        layerWeights[i] = m_layers[i].weight;
    }
}

// ---- life cycle -------------------------------------------------------------

void Animator::onEnable() { AnimationSystem::of(scene().engine()).add(*this, *this); }
// Looks the system up and tests for null, so an animator can still be disabled when the engine has
// no animation system.
void Animator::onDisable() {
    if (auto* sys = scene().engine().findSystem<AnimationSystem>()) sys->remove(*this);
}
// Repeats the removal in case the object goes away without being disabled first, so the animator
// may be removed twice.
void Animator::onDestroy() { onDisable(); }

// Makes the fields and operations reachable by name. "Play" is listed once per argument count
// because default arguments do not carry over to a member pointer, and these wrappers drop the
// success result.
MECHDRIVE_CLASS(Animator) {
    cls.field("speed", &Animator::speed)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("state", &Animator::state)
        .field("stateTime", &Animator::stateTime)
        .field("layerStates", &Animator::layerStates)
        .field("layerWeights", &Animator::layerWeights)
        .op("SetBool", &Animator::setBool)
        .op("GetBool", &Animator::getBool)
        .op("SetTrigger", &Animator::setTrigger)
        .op("ResetTrigger", &Animator::resetTrigger)
        .op("SetInteger", &Animator::setInteger)
        .op("SetFloat", &Animator::setFloat)
        .op("Play", [](Animator& a, std::string_view state) { a.play(state); })
        .op("Play", [](Animator& a, std::string_view state, int layer) { a.play(state, layer); })
        .op("Play", [](Animator& a, std::string_view state, int layer, float normalized) { a.play(state, layer, normalized); })
        .op("IsInState", [](const Animator& a, std::string_view state) { return a.isInState(state); })
        .op("SetLayerWeight", &Animator::setLayerWeight)
        .op("StopPlayback", &Animator::stopPlayback)
        .op("SetEnabled", &Animator::setEnabled);
}

}  // namespace platform
