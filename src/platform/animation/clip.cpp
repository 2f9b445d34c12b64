/*
 * Holds the value side of animation: sampling keyed tracks, moving values between tracks and
 * objects, and making the built-in clips. Every property travels as a vec4, whatever its real
 * shape. A sample goes through toStored, then blend, then write; read supplies values in the same
 * stored form.
 */
#include "platform/animation/clip.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/object.h"
#include "platform/transform.h"
#include "platform/widgets.h"

namespace platform {

// Relies on keys in time order, as the first key at or after the time ends the search. With keys
// of 0 at 0 s and 10 at 1 s, a time of 0.25 gives 2.5. A track without keys gives zero.
glm::vec4 AnimTrack::sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& b = keys[i];
        if (time > b.time) continue;
        const Keyframe& a = keys[i - 1];
        const float span = b.time - a.time;
        if (span <= 0.0f) return b.value;
        return glm::mix(a.value, b.value, (time - a.time) / span);
    }
    return keys.back().value;
}

namespace anim {
namespace {

glm::vec4 fromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first while the stored form keeps it last; mixing the two up would
// scramble rotations.
glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// An Image wins over a Text on the same object. The pointer leads into the component, so write can
// assign through it.
glm::vec4* colourOf(Object& o) {
    if (auto* img = o.getComponent<Image>()) return &img->color;
    if (auto* txt = o.getComponent<Text>()) return &txt->color;
    return nullptr;
}

}  // namespace

glm::vec4 read(Object& target, AnimProperty property) {
    Transform& t = target.transform();
    switch (property) {
        case AnimProperty::Position: return glm::vec4(t.localPosition(), 0.0f);
        case AnimProperty::Rotation: return fromQuat(t.localRotation());
        case AnimProperty::Scale: return glm::vec4(t.localScale(), 0.0f);
        case AnimProperty::Colour: {
            const glm::vec4* c = colourOf(target);
            return c ? *c : glm::vec4(1.0f);
        }
        case AnimProperty::Alpha: {
            float alpha = 1.0f;
            bool found = false;
            target.visit([&](Object& o) {
                // The visit goes on after a match, so the flag keeps the first graphic's alpha,
                // which stands for the whole tree.
                if (found) return;
                if (const glm::vec4* c = colourOf(o)) {
                    alpha = c->a;
                    found = true;
                }
            });
            return glm::vec4(alpha);
        }
    }
    return glm::vec4(0.0f);
}

void write(Object& target, AnimProperty property, const glm::vec4& value) {
    Transform& t = target.transform();
    switch (property) {
        case AnimProperty::Position: t.setLocalPosition(glm::vec3(value)); break;
        case AnimProperty::Rotation: t.setLocalRotation(toQuat(value)); break;
        case AnimProperty::Scale: t.setLocalScale(glm::vec3(value)); break;
        case AnimProperty::Colour:
            if (glm::vec4* c = colourOf(target)) *c = value;
            break;
        case AnimProperty::Alpha:
            target.visit([&](Object& o) {
                // Only alpha is set, so each graphic keeps its own colour.
                for (auto* img : o.getComponents<Image>()) img->color.a = value.x;
                for (auto* txt : o.getComponents<Text>()) txt->color.a = value.x;
            });
            break;
    }
}

glm::vec4 toStored(AnimProperty property, const glm::vec4& sampled) {
    // Must happen before blending, which treats rotation values as quaternions and not as angles.
    if (property == AnimProperty::Rotation) return fromQuat(quatFromEuler(glm::vec3(sampled)));
    return sampled;
}

glm::vec4 blend(AnimProperty property, const glm::vec4& from, const glm::vec4& to, float weight) {
    // Full weight returns the target exactly, without rounding from a mix.
    if (weight >= 1.0f) return to;
    if (weight <= 0.0f) return from;
    // Mixing quaternions component by component would not keep them at unit length, so rotations
    // turn along the arc instead.
    if (property == AnimProperty::Rotation) return fromQuat(glm::slerp(toQuat(from), toQuat(to), weight));
    return glm::mix(from, to, weight);
}

bool hasGraphic(Object& root) {
    bool found = false;
    root.visit([&](Object& o) {
        if (!found && colourOf(o)) found = true;
    });
    return found;
}

// Must list the same names that builtIn handles; a new clip needs adding to both.
bool isBuiltIn(std::string_view name) { return name == "popup" || name == "fade_in" || name == "fade_out"; }

AnimClip builtIn(std::string_view name, Object& root) {
    AnimClip clip;
    clip.name = std::string(name);
    if (name == "popup") {
        // A quick grow past full size and back reads as a pop rather than a zoom.
        clip.length = 0.35f;
        // Each number fills the whole vector, so the axes scale alike: 0.56 at 0.125 s, 1.12 at
        // 0.25 s, then down to 1.
        clip.tracks.push_back({"", AnimProperty::Scale, {{0.0f, 0.0f}, {0.25f, 1.12f}, {0.35f, 1.0f}}});
        return clip;
    }
    const bool in = name == "fade_in";
    // An unknown name yields a clip that carries the name but has no tracks.
    if (name != "fade_out" && !in) return clip;
    clip.length = 0.3f;
    const float from = in ? 0.0f : 1.0f;
    const float to = in ? 1.0f : 0.0f;
    // Plain 3D parts have nothing to fade; shrinking them away is the nearest look.
    const AnimProperty p = hasGraphic(root) ? AnimProperty::Alpha : AnimProperty::Scale;
    clip.tracks.push_back({"", p, {{0.0f, from}, {clip.length, to}}});
    return clip;
}

}  // namespace anim
}  // namespace platform
