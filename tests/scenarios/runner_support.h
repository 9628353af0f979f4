#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zarvo_test {

/// What one run of the zarvo binary left behind.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    /// Every stdout line that parses as JSON (the runner's dumps), in order.
    std::vector<nlohmann::ordered_json> dumps;
};

/// Runs the zarvo binary with args and the script on its standard input (--script - is added
/// unless args hold a --script), with a data folder of its own unless args give one.
/// env is a list of NAME=VALUE (or -NAME to unset) applied to the child only.
RunResult RunZarvo(const std::vector<std::string>& args, const std::string& script,
                   const std::vector<std::string>& env = {});

/// The object of a dump by name (the first of that name); null json when absent.
const nlohmann::ordered_json& DumpObject(const nlohmann::ordered_json& dump, const std::string& name);

}  // namespace zarvo_test
