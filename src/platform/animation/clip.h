#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

// What a track drives on its target. There are no model files: every clip
// moves, turns, scales or recolours parts of an object tree procedurally.
enum class AnimProperty {
    Position,  // local position, xyz
    Rotation,  // local Euler angles in degrees, xyz (turned into a rotation per sample)
    Scale,     // local scale, xyz
    Colour,    // rgba of the target's first Image or Text
    Alpha,     // x: alpha of every Image and Text on the target and its children
};

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    glm::vec4 value{0.0f};

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, const glm::vec3& v) : time(t), value(v, 1.0f) {}
    Keyframe(float t, const glm::vec4& v) : time(t), value(v) {}
};

// One property of one part. `target` is a child path below the animated
// object ("Arm/Hand"); empty is the object itself. Keys are in time order;
// values between keys are linear, before the first and after the last key
// they hold.
struct AnimTrack {
    std::string target;
    AnimProperty property = AnimProperty::Position;
    std::vector<Keyframe> keys;

    glm::vec4 sample(float time) const;
};

// A named clip of the clip player.
struct AnimClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

namespace anim {

// Reads and writes one property in the form tracks use. Rotation travels as
// a quaternion (x, y, z, w) so layers can blend it; colours and alpha of an
// object without an Image or Text read as opaque white and write nowhere.
glm::vec4 read(Object& target, AnimProperty property);
void write(Object& target, AnimProperty property, const glm::vec4& value);
// A track's sample in that form (Euler keys become a quaternion).
glm::vec4 toStored(AnimProperty property, const glm::vec4& sampled);
glm::vec4 blend(AnimProperty property, const glm::vec4& from, const glm::vec4& to, float weight);

// Whether the object or one of its children shows an Image or a Text.
bool hasGraphic(Object& root);

// The player's built-in clips, made for the object they will play on:
// "popup" (grows from nothing, overshoots a little, settles at 1), "fade_in"
// and "fade_out" (alpha of the tree's images and texts; scale when it has none).
bool isBuiltIn(std::string_view name);
AnimClip builtIn(std::string_view name, Object& root);

}  // namespace anim
}  // namespace platform
