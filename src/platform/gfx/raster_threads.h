#pragma once

#include <string>
#include <vector>

namespace platform {

/// A thread of this process: its kernel id and name.
struct ProcessThread {
    int tid = 0;
    std::string name;
};

/// Which core each of Mesa's software rasteriser threads ("llvmpipe-0", "llvmpipe-1", ...)
/// gets: one core each, in the threads' own order, from the cores the process may use. None
/// when there are more such threads than cores. Pairs of thread id and core.
std::vector<std::pair<int, int>> PlanRasteriserCores(const std::vector<ProcessThread>& threads,
                                                     const std::vector<int>& cores);

/// Gives each software rasteriser thread of this process a core of its own (PlanRasteriserCores).
/// After a quiet spell (a scene's load) the kernel can wake both on one core and leave them
/// sharing it for a tenth of a second while another core idles, which doubles a frame's time.
/// Returns how many threads were placed; 0 where there are none (a real GPU, the browser).
int SpreadRasteriserThreads();

}  // namespace platform
