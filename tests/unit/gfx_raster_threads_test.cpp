// Which core each software rasteriser thread is given.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/raster_threads.h"

namespace {

using platform::PlanRasteriserCores;
using platform::ProcessThread;
using Plan = std::vector<std::pair<int, int>>;

// Runs a table of thread lists and core lists through PlanRasteriserCores and compares each whole
// plan. Threads named "llvmpipe-" plus a number are ordered by that number, so 10 follows 2, and
// take cores from the front of the list.
TEST(RasteriserCores, EachRasteriserThreadGetsACoreOfItsOwnInItsOwnOrder) {
    struct Case {
        const char* what;
        std::vector<ProcessThread> threads;
        // Core numbers may have gaps, as in 0, 1, 4, 7.
        std::vector<int> cores;
        // Pairs of thread id and core number, not core index: thread 7 with cores 4, 5, 6 gives
        // {7, 4}. Empty means no thread is placed.
        Plan expected;
    } cases[] = {
        {"two threads, two cores",
         {{100, "game"}, {101, "llvmpipe-0"}, {102, "llvmpipe-1"}},
         {2, 3},
         {{101, 2}, {102, 3}}},
        {"listed out of order: placed by their number, not the listing",
         {{205, "llvmpipe-1"}, {204, "llvmpipe-0"}, {210, "llvmpipe-10"}, {206, "llvmpipe-2"}},
         {0, 1, 4, 7},
         {{204, 0}, {205, 1}, {206, 4}, {210, 7}}},
        {"more cores than threads: the first ones", {{7, "llvmpipe-0"}}, {4, 5, 6}, {{7, 4}}},
        {"more threads than cores: left to the kernel",
         {{1, "llvmpipe-0"}, {2, "llvmpipe-1"}, {3, "llvmpipe-2"}},
         {0, 1},
         {}},
        {"no rasteriser (a GPU driver)", {{1, "game"}, {2, "SDLAudioP2"}}, {0, 1}, {}},
        {"names that only look alike are not rasterisers",
         {{1, "llvmpipe-"}, {2, "llvmpipe-x"}, {3, "xllvmpipe-0"}, {4, "llvmpipe-0"}},
         {0, 1},
         {{4, 0}}},
    };
    // Vector equality also checks order and length, and a failed row does not stop the later ones.
    for (const Case& c : cases) EXPECT_EQ(PlanRasteriserCores(c.threads, c.cores), c.expected) << c.what;
}

}  // namespace
