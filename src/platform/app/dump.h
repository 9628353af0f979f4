#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

/// A float rounded to 6 significant digits, -0 as 0, so dumps print the same text on every run.
double StableNumber(double v);

/// The state of the running game for the scenario runner: time, frame, active scene, every
/// settings key, every object of the active scene in creation order with its components'
/// public fields, and the log lines since the previous dump (which it drains).
nlohmann::ordered_json BuildDump();

/// BuildDump() as one line of JSON, without a newline.
std::string DumpLine();

}  // namespace platform
