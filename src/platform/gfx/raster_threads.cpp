/*
 * Pins the threads of this process named "llvmpipe-" plus digits to one allowed core each.
 * SpreadRasteriserThreads reads the affinity mask and the thread names from the system,
 * PlanRasteriserCores turns them into pairs without any system call, and the pairs are then
 * applied one by one. Outside Linux, and under Emscripten, nothing is pinned and the result is 0.
 */
#include "platform/gfx/raster_threads.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>

#include <filesystem>
#include <fstream>
#endif

namespace platform {

namespace {
constexpr const char* kRasteriserPrefix = "llvmpipe-";
}  // namespace

std::vector<std::pair<int, int>> PlanRasteriserCores(const std::vector<ProcessThread>& threads,
                                                     const std::vector<int>& cores) {
    struct Numbered {
        int number, tid;
    };
    std::vector<Numbered> rasterisers;
    const std::string prefix = kRasteriserPrefix;
    for (const ProcessThread& t : threads) {
        // The size test also drops a name that is the bare prefix, so at least one digit is left
        // to parse below.
        if (t.name.size() <= prefix.size() || t.name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string number = t.name.substr(prefix.size());
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        rasterisers.push_back({std::atoi(number.c_str()), t.tid});
    }
    std::vector<std::pair<int, int>> plan;
    // With fewer cores than threads some must share anyway: the kernel keeps them all.
    if (rasterisers.size() > cores.size()) return plan;
    // Sorted as numbers, because as text "10" would come before "2". With cores {2, 5}, thread 0
    // gets core 2 and thread 1 gets core 5, whatever order they were listed in.
    std::sort(rasterisers.begin(), rasterisers.end(),
              [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    for (std::size_t i = 0; i < rasterisers.size(); ++i) plan.emplace_back(rasterisers[i].tid, cores[i]);
    return plan;
}

int SpreadRasteriserThreads() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    std::vector<ProcessThread> threads;
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(entry.path() / "comm");
        ProcessThread t;
        // If the thread has ended since it was listed, the read fails and the name stays empty,
        // which the plan ignores.
        std::getline(comm, t.name);
        t.tid = std::atoi(entry.path().filename().c_str());
        if (t.tid > 0) threads.push_back(t);
    }
    int placed = 0;
    for (const auto& [tid, core] : PlanRasteriserCores(threads, cores)) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        // A refused call, such as for a thread that has just ended, is left out of the count and
        // the others still get their cores.
        if (sched_setaffinity(tid, sizeof one, &one) == 0) ++placed;
    }
    return placed;
#else
    return 0;
#endif
}

}  // namespace platform
