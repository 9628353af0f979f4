#pragma once

#include <string>
#include <vector>

#include "platform/app/engine.h"

namespace gamebench {

/// The middle of the samples (the upper middle of an even count); 0 when there are none.
double Median(std::vector<double> samples);

/// A drawn run of the game's screens as the benchmarks time it: offscreen GL at the game's own
/// size, no waiting for vsync, the given assets and store folder.
platform::EngineOptions DrawnOptions(const std::string& assetsDir, const std::string& dataDir);

/// Starts the engine; when it does not start, says so as "<bench>: the engine did not start".
bool Start(platform::Engine& engine, const platform::EngineOptions& options, const char* bench);

}  // namespace gamebench
