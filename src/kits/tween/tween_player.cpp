/*
 * Stores tween settings, turns them into a Tween component on the target, and advances that
 * component each frame. `move`, `rotate` and `scale` check that a target value was given, let
 * `begin` add the component and read the common settings, then fill in `to`. `onFrame` waits out
 * the delay, has `takeStart` record the starting value, and from then on passes blended values to
 * `apply`. `finished` is the shared end mark: `stop` sets it, and `onFrame` and `countOn` pass
 * over a tween that has it.
 */
#include "kits/tween/tween_player.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace kits {

using namespace platform;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// ---- the settings --------------------------------------------------------------------------------

TweenArgs& TweenArgs::set(std::string_view key, Value value) {
    // Keys are stored in lower case and looked up the same way, so entries() shows "easetype" for
    // "easeType". Replacing a value keeps the key's place in the list.
    const std::string k = lower(key);
    for (auto& [name, v] : m_entries)
        if (name == k) {
            v = std::move(value);
            return *this;
        }
    m_entries.emplace_back(k, std::move(value));
    return *this;
}

// The pointer leads into m_entries, so do not keep it across a later `set`, which may move the
// entries.
const TweenArgs::Value* TweenArgs::find(std::string_view key) const {
    const std::string k = lower(key);
    for (const auto& [name, v] : m_entries)
        if (name == k) return &v;
    return nullptr;
}

bool TweenArgs::has(std::string_view key) const { return find(key) != nullptr; }

// Only a finite float is accepted; NaN or infinity gives the fallback, which keeps them out of the
// durations and speeds read in `begin`.
float TweenArgs::number(std::string_view key, float fallback) const {
    const Value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f && std::isfinite(*f) ? *f : fallback;
}

glm::vec3 TweenArgs::vector(std::string_view key, glm::vec3 fallback) const {
    const Value* v = find(key);
    const glm::vec3* p = v ? std::get_if<glm::vec3>(v) : nullptr;
    return p ? *p : fallback;
}

bool TweenArgs::flag(std::string_view key, bool fallback) const {
    const Value* v = find(key);
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b ? *b : fallback;
}

std::string TweenArgs::text(std::string_view key, std::string fallback) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::move(fallback);
}

// ---- starting and stopping -----------------------------------------------------------------------

Tween& Tween::begin(Object& target, Kind kind, const TweenArgs& args) {
    Tween& t = target.addComponent<Tween>();
    t.kind = kind;
    t.duration = std::max(0.0f, args.number("time", 1.0f));
    t.speed = std::max(0.0f, args.number("speed", 0.0f));
    // A duration of 0 tells `takeStart` to work the time out from the speed. Without this line the
    // default of one second would win over a speed given alone.
    if (args.has("speed") && !args.has("time")) t.duration = 0.0f;
    t.delay = std::max(0.0f, args.number("delay", 0.0f));
    t.isLocal = args.flag("isLocal", false);
    // Looks the entry up directly so that an absent key stays silent, while an unknown name and a
    // value that is not a string both warn and keep the default.
    if (const auto* v = args.find("easeType")) {
        std::optional<EaseType> e;
        if (const auto* s = std::get_if<std::string>(v)) e = parseEase(*s);
        if (e) t.easeType = *e;
        else Log::warning("tween on \"" + target.name() + "\": easeType is not an ease; using " +
                          std::string(easeName(t.easeType)));
    }
    if (const auto* v = args.find("loopType")) {
        std::optional<LoopType> l;
        if (const auto* s = std::get_if<std::string>(v)) l = parseLoop(*s);
        if (l) t.loopType = *l;
        else Log::warning("tween on \"" + target.name() + "\": loopType is not none, loop or pingPong; using none");
    }
    return t;
}

Tween* Tween::move(Object& target, const TweenArgs& args) {
    if (!args.has("position")) {
        Log::warning("tween on \"" + target.name() + "\": a move without a position; nothing moves");
        return nullptr;
    }
    Tween& t = begin(target, Kind::Move, args);
    t.to = args.vector("position", target.transform().position());
    return &t;
}

Tween* Tween::rotate(Object& target, const TweenArgs& args) {
    glm::vec3 to(0.0f);
    int axes = 0;
    // "rotation" claims all three axes, and single axis keys then override their part: a rotation
    // of (0, 90, 0) with x = 45 gives (45, 90, 0). With "y" alone, axes is 2.
    if (args.has("rotation")) {
        to = args.vector("rotation", to);
        axes = 7;
    }
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        if (args.has(names[i])) {
            to[i] = args.number(names[i], 0.0f);
            axes |= 1 << i;
        }
    if (axes == 0) {
        Log::warning("tween on \"" + target.name() + "\": a rotation without x, y, z or rotation; nothing turns");
        return nullptr;
    }
    // Called only after the check, so a refused rotation leaves no component behind.
    Tween& t = begin(target, Kind::Rotate, args);
    t.to = to;
    t.axes = axes;
    return &t;
}

Tween* Tween::scale(Object& target, const TweenArgs& args) {
    if (!args.has("scale")) {
        Log::warning("tween on \"" + target.name() + "\": a scale without a scale; nothing grows");
        return nullptr;
    }
    Tween& t = begin(target, Kind::Scale, args);
    // `has` checks only that the key exists; a value that is not a vector makes the present local
    // scale the target.
    t.to = args.vector("scale", target.transform().localScale());
    return &t;
}

void Tween::stopAll(Object& target) {
    for (Tween* t : target.getComponents<Tween>()) t->stop();
}

int Tween::countOn(const Object& target) {
    int n = 0;
    // Tests the mark and not mere presence, so a stopped tween is left out even if it is still
    // attached.
    for (Tween* t : target.getComponents<Tween>())
        if (!t->finished) ++n;
    return n;
}

void Tween::stop() {
    // Makes repeated calls harmless, so removal is requested once. The target value is not applied
    // here; `onFrame` does that itself before stopping at a natural end.
    if (finished) return;
    finished = true;
    setEnabled(false);
    scene().destroy(*this);
}

// ---- playing -----------------------------------------------------------------------------------

glm::vec3 Tween::current() const {
    // `apply` must use the same space for each kind as this does, or the object would jump on its
    // first frame. Scale is local whatever `isLocal` says.
    const Transform& tr = transform();
    switch (kind) {
        case Kind::Move: return isLocal ? tr.localPosition() : tr.position();
        case Kind::Rotate: return eulerFromQuat(isLocal ? tr.localRotation() : tr.rotation());
        case Kind::Scale: return tr.localScale();
    }
    return glm::vec3(0.0f);
}

void Tween::apply(const glm::vec3& value) {
    Transform& tr = transform();
    switch (kind) {
        case Kind::Move: isLocal ? tr.setLocalPosition(value) : tr.setPosition(value); break;
        case Kind::Rotate: isLocal ? tr.setLocalRotation(quatFromEuler(value)) : tr.setRotation(quatFromEuler(value)); break;
        case Kind::Scale: tr.setLocalScale(value); break;
    }
}

void Tween::takeStart() {
    // Read after the delay, so anything that moved the object meanwhile counts towards the start.
    from = current();
    if (kind == Kind::Rotate)
        for (int i = 0; i < 3; ++i)
            if (!(axes & (1 << i))) to[i] = from[i];
    // Turns speed into time. The axes of a rotation turn together, so the largest angle decides:
    // differences of (30, 90, 0) at 45 degrees a second take 2 seconds. Moves and scales use the
    // straight distance.
    if (duration <= 0.0f && speed > 0.0f) {
        const glm::vec3 d = to - from;
        const float way = kind == Kind::Rotate ? std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}) : glm::length(d);
        duration = way / speed;
    }
    started = true;
}

void Tween::onFrame(const Frame& frame) {
    if (finished) return;
    float dt = frame.dt;
    if (!started) {
        m_waited += dt;
        if (m_waited < delay) return;
        // Carries over the time beyond the delay: with a delay of 0.5 and 0.52 waited, the tween
        // begins 0.02 seconds in.
        dt = m_waited - delay;
        takeStart();
    }
    elapsed += dt;
    // Guards the division below. A looping tween without a duration stays alive and sets the
    // target again every frame.
    if (duration <= 0.0f) {
        apply(to);
        if (loopType == LoopType::None) stop();
        return;
    }
    float share = elapsed / duration;
    // Sets the exact target, since the last frame usually lands past the end.
    if (share >= 1.0f && loopType == LoopType::None) {
        apply(to);
        stop();
        return;
    }
    if (loopType == LoopType::Loop) {
        share -= std::floor(share);
    } else if (loopType == LoopType::PingPong) {
        // Odd legs run backwards: a share of 1.25 is leg 1 with 0.25 left, which becomes 0.75.
        // Easing comes after the flip, so the way back retraces the same curve.
        const float leg = std::floor(share);
        share -= leg;
        if (static_cast<long long>(leg) % 2 == 1) share = 1.0f - share;
    }
    const float k = ease(easeType, share);
    // Rotations blend the angles themselves, so going from 0 to 720 degrees makes two full turns.
    apply(from + (to - from) * k);
}

MECHDRIVE_CLASS_NAMED(Tween, "Tween") {
    cls.field("to", &Tween::to)
        .field("axes", &Tween::axes)
        .field("duration", &Tween::duration)
        .field("speed", &Tween::speed)
        .field("delay", &Tween::delay)
        .field("isLocal", &Tween::isLocal)
        .field("from", &Tween::from)
        .field("elapsed", &Tween::elapsed)
        .field("started", &Tween::started)
        .field("finished", &Tween::finished)
        .op("Stop", &Tween::stop);
}

}  // namespace kits
