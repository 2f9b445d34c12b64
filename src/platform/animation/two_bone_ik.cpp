#include "platform/animation/two_bone_ik.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace platform {

namespace {

constexpr float kTiny = 1e-6f;
// Short of locked straight by this share of the limb's length, so the bend
// keeps its side when the goal comes back into reach.
constexpr float kStraightMargin = 1e-4f;
constexpr float kReached = 1e-3f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Any unit vector at right angles to the unit vector `v`.
glm::vec3 perpendicular(const glm::vec3& v) {
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(v, other));
}

// The shortest turn taking the direction of `from` onto that of `to`; the
// half turn about a right angle when they are opposite.
glm::quat fromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kTiny || lt < kTiny) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = from / lf, t = to / lt;
    const float c = glm::dot(f, t);
    if (c < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), perpendicular(f));
    const glm::vec3 axis = glm::cross(f, t);
    const float s = std::sqrt((1.0f + c) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

// The part of `v` at right angles to the unit vector `dir`, made unit; zero
// when there is none to speak of.
glm::vec3 across(const glm::vec3& v, const glm::vec3& dir) {
    const glm::vec3 p = v - dir * glm::dot(v, dir);
    const float l = glm::length(p);
    return l > 1e-5f ? p / l : glm::vec3(0.0f);
}

}  // namespace

TwoBoneSolution solveTwoBone(const TwoBoneChain& chain, const glm::vec3& goal, const glm::vec3& bendHint,
                             float weight) {
    TwoBoneSolution out;
    out.mid = chain.mid;
    out.end = chain.end;
    const glm::vec3 upperBone = chain.mid - chain.root;
    const glm::vec3 lowerBone = chain.end - chain.mid;
    const float a = glm::length(upperBone);
    const float b = glm::length(lowerBone);
    const float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
    if (!finite(chain.root) || !finite(chain.mid) || !finite(chain.end) || !finite(goal) || a < kTiny || b < kTiny ||
        !std::isfinite(a) || !std::isfinite(b)) {
        out.reached = finite(goal) && finite(chain.end) && glm::length(chain.end - goal) < kReached;
        return out;
    }

    const glm::vec3 toGoal = goal - chain.root;
    float d = glm::length(toGoal);
    glm::vec3 dir;
    if (!std::isfinite(d)) {
        // Too far to measure in floats: only its direction matters.
        const glm::vec3 scaled = toGoal / std::max({std::abs(toGoal.x), std::abs(toGoal.y), std::abs(toGoal.z)});
        dir = glm::normalize(scaled);
        d = 2.0f * (a + b);
    } else if (d > kTiny) {
        dir = toGoal / d;
    } else {
        // A goal on the root names no direction: fold along the limb as it lies.
        const glm::vec3 now = chain.end - chain.root;
        dir = glm::length(now) > kTiny ? glm::normalize(now) : upperBone / a;
    }
    const float reach = (a + b) * (1.0f - kStraightMargin);
    const float shortest = std::abs(a - b) + (a + b) * kStraightMargin;
    const float c = std::clamp(d, std::min(shortest, reach), reach);

    // The plane of the bend: the hint's side, else the side the limb bends
    // to now, else any.
    glm::vec3 side = finite(bendHint) ? across(bendHint, dir) : glm::vec3(0.0f);
    if (side == glm::vec3(0.0f)) side = across(upperBone, dir);
    if (side == glm::vec3(0.0f)) side = perpendicular(dir);

    const float cosRoot = std::clamp((a * a + c * c - b * b) / (2.0f * a * c), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1.0f - cosRoot * cosRoot));
    const glm::vec3 wantedMid = chain.root + a * (dir * cosRoot + side * sinRoot);
    const glm::vec3 wantedEnd = chain.root + dir * c;

    glm::quat upper = fromTo(upperBone, wantedMid - chain.root);
    glm::quat lower = fromTo(upper * lowerBone, wantedEnd - wantedMid);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (w < 1.0f) {
        upper = glm::slerp(none, upper, w);
        lower = glm::slerp(none, lower, w);
    }
    out.upper = glm::normalize(upper);
    out.lower = glm::normalize(lower);
    out.mid = chain.root + out.upper * upperBone;
    out.end = out.mid + out.lower * (out.upper * lowerBone);
    out.reached = glm::length(out.end - goal) < kReached;
    return out;
}

}  // namespace platform
