/*
 * Checks a seeded random generator for repeatable sequences, exact range limits and an even
 * spread. Every test builds its own Random from a fixed seed, so the statistical bounds meet the
 * same draws on each run and a failure can be repeated. Counts are compared with the share an even
 * spread would give, within a margin wide enough for noise.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

namespace platform {
namespace {

// One draw of every kind, so a sequence covers every path through the generator.
std::vector<float> mixedDraws(Random& r, int rounds) {
    // Draws are appended in a fixed order, eight per round, so 200 rounds give 1600 floats. The
    // generator comes by reference and has moved on when the function returns, so a caller that
    // wants the start of a sequence again needs a new Random or a reseed.
    std::vector<float> out;
    for (int i = 0; i < rounds; ++i) {
        out.push_back(static_cast<float>(r.range(-1000, 1000)));
        out.push_back(r.range(-5.0f, 5.0f));
        out.push_back(r.value());
        out.push_back(r.insideUnitSphere().x);
        out.push_back(r.insideUnitCircle().y);
        out.push_back(r.onUnitSphere().z);
        out.push_back(r.rotation().w);
        out.push_back(r.chance(0.5f) ? 1.0f : 0.0f);
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random a(42);
    Random b(42);
    EXPECT_EQ(mixedDraws(a, 200), mixedDraws(b, 200));

    Random other(43);
    Random again(42);
    EXPECT_NE(mixedDraws(other, 20), mixedDraws(again, 20));
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random r(7);
    const auto first = mixedDraws(r, 50);
    r.seed(7);
    EXPECT_EQ(r.seedValue(), 7u);
    EXPECT_EQ(mixedDraws(r, 50), first);

    Random zero(0);
    EXPECT_EQ(zero.seedValue(), 0u);
    // A zero seed must still produce a live generator, not a stuck one.
    std::map<int, int> seen;
    // A hundred even draws from 1000 values give about 95 different ones, so asking for more than
    // 50 leaves wide room.
    for (int i = 0; i < 100; ++i) ++seen[zero.range(0, 1000)];
    EXPECT_GT(seen.size(), 50u);
}

TEST(RandomTest, IntegerRangeExcludesUpperBoundAndCoversEveryValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 2}, {0, 6}, {-3, 3}, {10, 13}, {-7, -4}};
    Random r(2024);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::map<int, int> counts;
        // Draws grow with the width so that each value expects 2000 hits: [-3, 3) holds six values
        // and gets 12000 draws.
        const int draws = 2000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) ++counts[r.range(c.min, c.max)];
        ASSERT_EQ(counts.size(), static_cast<size_t>(c.max - c.min));
        EXPECT_EQ(counts.begin()->first, c.min);
        EXPECT_EQ(counts.rbegin()->first, c.max - 1);
        // Each value near its fair share: catches a skewed mapping, not noise.
        for (const auto& [value, count] : counts) {
            // With six values the standard deviation is about 41, so 200 is nearly five of them.
            EXPECT_NEAR(count, 2000, 200) << "value " << value;
        }
    }
}

TEST(RandomTest, IntegerRangeHandlesExtremesAndDegenerateRanges) {
    Random r(5);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width, 2^32 - 1, does not fit in an int, so a signed max - min would overflow.
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);

    struct Case {
        int min;
        int max;
    };
    // An empty or reversed range returns min, even when that is INT_MAX; [-4, -3) holds just one
    // value.
    for (const auto& c : {Case{5, 5}, Case{7, 3}, Case{INT_MAX, INT_MIN}, Case{-4, -3}}) {
        EXPECT_EQ(r.range(c.min, c.max), c.min) << c.min << ", " << c.max;
    }
}

TEST(RandomTest, FloatRangeStaysWithinInclusiveBounds) {
    struct Case {
        float a;
        float b;
    };
    const float big = std::numeric_limits<float>::max();
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 4.0f}, {10.0f, -10.0f}, {-big, big}, {3.0f, 3.0f}};
    Random r(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        // Starting each extreme at the opposite bound lets the first draw replace both; for 3.0 ..
        // 3.0 they simply stay at 3.
        float seenLo = hi;
        float seenHi = lo;
        for (int i = 0; i < 2000; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the range rather than sitting at one spot.
        EXPECT_LE(seenLo, lo + 0.01f * (hi - lo));
        EXPECT_GE(seenHi, hi - 0.01f * (hi - lo));
    }

    for (int i = 0; i < 2000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // Between two neighbouring floats every draw lands on an end, so both
    // ends turn up only if the upper one is truly included.
    const float lo = 1.0f;
    const float hi = std::nextafter(lo, 2.0f);
    Random r(3);
    bool sawLo = false;
    bool sawHi = false;
    for (int i = 0; i < 200; ++i) {
        const float v = r.range(lo, hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

TEST(RandomTest, ChanceFollowsProbability) {
    Random r(17);
    struct Case {
        float p;
        int minHits;
        int maxHits;
    };
    // Equal limits demand an exact count: p at or below 0 must miss, and p at or above 1 must hit,
    // on all 10000 draws. For 0.25 the expected 2500 hits have a standard deviation of about 43.
    const Case cases[] = {{-1.0f, 0, 0},   {0.0f, 0, 0},       {0.25f, 2300, 2700},
                          {1.0f, 10000, 10000}, {2.0f, 10000, 10000}};
    for (const auto& c : cases) {
        int hits = 0;
        for (int i = 0; i < 10000; ++i) hits += r.chance(c.p) ? 1 : 0;
        EXPECT_GE(hits, c.minHits) << "p = " << c.p;
        EXPECT_LE(hits, c.maxHits) << "p = " << c.p;
    }
}

TEST(RandomTest, PointsStayInsideTheUnitShapesAndFillThem) {
    Random r(8);
    float longestCircle = 0.0f;
    float longestSphere = 0.0f;
    int negativeX = 0;
    int negativeZ = 0;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec2 c = r.insideUnitCircle();
        const glm::vec3 s = r.insideUnitSphere();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(s), 1.0f + 1e-6f);
        longestCircle = std::max(longestCircle, glm::length(c));
        longestSphere = std::max(longestSphere, glm::length(s));
        negativeX += c.x < 0 ? 1 : 0;
        negativeZ += s.z < 0 ? 1 : 0;
    }
    // About 10% of an evenly filled disc and 14% of a ball lie beyond radius 0.95, so 2000 points
    // should reach there.
    EXPECT_GT(longestCircle, 0.95f);
    EXPECT_GT(longestSphere, 0.95f);
    EXPECT_NEAR(negativeX, 1000, 150);
    EXPECT_NEAR(negativeZ, 1000, 150);
}

TEST(RandomTest, SphereSurfaceAndRotationsAreUnitAndCoverAllDirections) {
    Random r(9);
    std::map<int, int> octantsOnSphere;
    std::map<int, int> octantsRotated;
    // Packs the three signs into 0 to 7: (-1, 2, -3) gives 1 | 0 | 4 = 5, and a zero counts as
    // positive.
    auto octant = [](const glm::vec3& v) { return (v.x < 0 ? 1 : 0) | (v.y < 0 ? 2 : 0) | (v.z < 0 ? 4 : 0); };
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 p = r.onUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        ++octantsOnSphere[octant(p)];

        const glm::quat q = r.rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // An even spread of rotations carries a fixed axis evenly over the sphere, so turning +Z
        // lets rotations be counted as directions.
        ++octantsRotated[octant(q * glm::vec3(0.0f, 0.0f, 1.0f))];
    }
    // Both sizes are checked first because operator[] below would insert a missing octant with
    // count 0.
    ASSERT_EQ(octantsOnSphere.size(), 8u);
    ASSERT_EQ(octantsRotated.size(), 8u);
    for (int o = 0; o < 8; ++o) {
        EXPECT_NEAR(octantsOnSphere[o], 500, 100) << "octant " << o;
        EXPECT_NEAR(octantsRotated[o], 500, 100) << "octant " << o;
    }
}

}  // namespace
}  // namespace platform
