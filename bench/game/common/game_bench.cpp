/*
 * Builds the options for a drawn benchmark run, starts the caller's engine with them, and reduces
 * the timings gathered to one figure.
 */
#include "common/game_bench.h"

#include <algorithm>
#include <cstdio>

namespace gamebench {

double Median(std::vector<double> samples) {
    // An empty vector has no element 0 for the last line to read.
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Four samples give index 2, the third smallest, with no averaging.
    return samples[samples.size() / 2];
}

platform::EngineOptions DrawnOptions(const std::string& assetsDir, const std::string& dataDir) {
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::GlHeadless;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir;
    options.vsync = false;
    return options;
}

bool Start(platform::Engine& engine, const platform::EngineOptions& options, const char* bench) {
    if (engine.Init(options)) return true;
    std::fprintf(stderr, "%s: the engine did not start\n", bench);
    return false;
}

}  // namespace gamebench
