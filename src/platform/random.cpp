#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// splitmix64 spreads any seed, including 0 and small consecutive numbers, over
// the whole state. It is a bijection of its counter, so four consecutive
// outputs can never all be zero, which xoshiro must not start from.
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(uint64_t seed) { this->seed(seed); }

void Random::seed(uint64_t seed) {
    m_seed = seed;
    uint64_t x = seed;
    for (auto& word : m_state) word = splitmix64(x);
}

uint64_t Random::next() {
    const uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

uint64_t Random::below(uint64_t bound) {
    // Draws under 2^64 mod bound would make the low results slightly more
    // likely than the rest; rejecting them leaves a whole number of copies of
    // [0, bound). At most one draw in two is rejected, and for the spans the
    // game asks for it practically never happens.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = next();
        if (r >= threshold) return r % bound;
    }
}

float Random::unitExclusive() {
    // 24 bits fill a float's significand, so every grid point is exact.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        next();
        return minInclusive;
    }
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(below(span)));
}

float Random::value() {
    // 2^24 evenly spaced steps from 0 to 1 with both ends on the grid.
    return static_cast<float>(static_cast<double>(next() >> 40) / 16777215.0);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Doubles keep max - min finite even for the widest float range, and the
    // clamp keeps rounding from stepping outside the bounds.
    const double t = value();
    const double lo = min;
    const double hi = max;
    const auto result = static_cast<float>(lo + (hi - lo) * t);
    return std::clamp(result, min, max);
}

glm::vec2 Random::insideUnitCircle() {
    // Rejection from the enclosing square keeps the density even; a polar
    // draw would need a square root to avoid bunching at the centre.
    for (;;) {
        const glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    // Archimedes: a uniform height and a uniform angle around the axis give
    // a uniform point on the sphere, with a fixed number of draws.
    const double y = static_cast<double>(range(-1.0f, 1.0f));
    const double angle = kTwoPi * unitExclusive();
    const double r = std::sqrt(std::max(0.0, 1.0 - y * y));
    return glm::normalize(glm::vec3(static_cast<float>(r * std::cos(angle)), static_cast<float>(y),
                                    static_cast<float>(r * std::sin(angle))));
}

glm::quat Random::rotation() {
    // Shoemake's construction: uniform over all orientations, unlike random
    // Euler angles, which crowd around the poles.
    const double u1 = value();
    const double a = kTwoPi * unitExclusive();
    const double b = kTwoPi * unitExclusive();
    const double s1 = std::sqrt(1.0 - u1);
    const double s2 = std::sqrt(u1);
    const glm::quat q(static_cast<float>(s2 * std::cos(b)), static_cast<float>(s1 * std::sin(a)),
                      static_cast<float>(s1 * std::cos(a)), static_cast<float>(s2 * std::sin(b)));
    return glm::normalize(q);
}

bool Random::chance(float p) {
    // u is below 1, so p = 1 always succeeds and p = 0 never does; a NaN fails.
    return unitExclusive() < p;
}

}  // namespace platform
