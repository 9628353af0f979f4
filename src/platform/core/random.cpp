/*
 * Draws integers and floats from one shared 64-bit Mersenne Twister, so the same seed and order of
 * calls repeat the same results. The float range builds on value(). RoundToInt uses no random
 * state.
 */
#include "platform/core/random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

namespace platform {

namespace {

constexpr std::uint64_t kDefaultSeed = 0;
// Float draws use 24 random bits, every one a float exactly, divided by the largest so 1 is reachable.
constexpr int kFloatBits = 24;
constexpr float kFloatSteps = static_cast<float>((1u << kFloatBits) - 1);

std::mt19937_64& Engine() {
    static std::mt19937_64 engine(kDefaultSeed);
    return engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Rejection keeps every value equally likely; std::uniform_int_distribution differs between libraries.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For span 10 the limit ends in 610, and the six draws from there up are redrawn, as they
    // would favour remainders 0 to 5.
    std::uint64_t draw = Engine()();
    while (draw >= limit) draw = Engine()();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    const auto bits = static_cast<std::uint32_t>(Engine()() >> (64 - kFloatBits));
    return static_cast<float>(bits) / kFloatSteps;
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding may overshoot a bound, and reversed bounds are accepted.
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    const double d = v;
    const double lower = std::floor(d);
    const double fraction = d - lower;
    double r = lower;
    // -2.5 has the odd floor -3, so it goes up to -2; 2.5 stays at 2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0)) r = lower + 1;
    // Out-of-range and infinite values saturate, since casting them to int would be undefined.
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace platform
