#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

// The game's one source of randomness. A seed always produces the same
// sequence on every platform and compiler, so a replay or a scenario run with
// --seed sees exactly the rolls it saw before. That is why nothing here goes
// through the standard distributions (their output differs between standard
// libraries) or the clock.
//
// The generator is xoshiro256** seeded through splitmix64. Every call draws
// from it at least once whatever its arguments, so tuning a number down to a
// degenerate value (a chance of 0, an empty range) does not reshuffle the
// rolls that come after it.
//
// Not thread-safe: each thread that needs rolls should own an instance.
class Random {
public:
    explicit Random(uint64_t seed = 1);

    void seed(uint64_t seed);
    uint64_t seedValue() const { return m_seed; }

    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends reachable; the arguments may come in either order.
    float range(float min, float max);
    // Uniform float in [0, 1], both ends reachable.
    float value();

    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();
    glm::vec3 onUnitSphere();
    // A rotation drawn uniformly from all orientations.
    glm::quat rotation();
    // True with probability p: never for p <= 0, always for p >= 1.
    bool chance(float p);

private:
    uint64_t next();
    // Uniform in [0, bound) without modulo bias; bound must be > 0.
    uint64_t below(uint64_t bound);
    // Uniform in [0, 1) on a 2^-24 grid.
    float unitExclusive();

    uint64_t m_seed = 0;
    uint64_t m_state[4] = {};
};

}  // namespace platform
