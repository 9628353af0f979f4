#pragma once

#include <cstdint>

namespace platform {

/// The one seeded generator of the game (--seed), so a run can be repeated exactly.
class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
};

/// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundToInt(float v);

}  // namespace platform
