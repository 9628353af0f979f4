#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <set>

#include "platform/core/random.h"

using namespace platform;

namespace {

TEST(RandomTest, IntegerDrawsExcludeTheUpperBound) {
    Random::Seed(7);
    struct Case {
        int min, max;
    };
    for (const Case& c : {Case{0, 3}, Case{-2, 2}, Case{10, 11}, Case{INT_MIN, INT_MAX}}) {
        SCOPED_TRACE(c.min);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Small spans are covered completely.
        if (static_cast<long long>(c.max) - c.min <= 4) {
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
        }
    }
    // An empty or reversed span gives the lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, FloatDrawsStayWithinBothEnds) {
    Random::Seed(11);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        const float u = Random::value();
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    const float reversed = Random::Range(2.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 2.0f);
}

TEST(RandomTest, SameSeedSameSequenceFromTheStandardEngine) {
    // The mapping uses the engine's raw output, which the language fixes for every library.
    Random::Seed(42);
    std::mt19937_64 reference(42);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(0, 100), static_cast<int>(reference() % 100));
    Random::Seed(42);
    const int first = Random::Range(0, 1000000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(RandomTest, RoundToIntTakesHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // Inputs: exact halves. Expected: the even neighbour.
    for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
                          Case{-1.5f, -2}, Case{-2.5f, -2}}) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    }
    // Inputs: off the half. Expected: the nearest integer.
    for (const Case& c : {Case{2.49f, 2}, Case{2.51f, 3}, Case{-2.51f, -3}, Case{-2.49f, -2}, Case{7, 7},
                          Case{0.49999997f, 0}}) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    }
    // Inputs: beyond int or not a number. Expected: clamped, and 0.
    EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(RoundToInt(std::nanf("")), 0);
}

}  // namespace
