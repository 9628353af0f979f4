// The saved progress record as the settings store hands it back: any bytes.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Log::SetEcho(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> repairs;
    const zarvo::GameData record = zarvo::GameData::Parse(text, repairs);
    // A record that reads cleanly is kept as stored, level 1 locked or not; one that needed
    // repairs always opens level 1, so the player is never left with nothing to ride.
    if (record.levels.size() < static_cast<std::size_t>(zarvo::GameData::levelCount) ||
        (!repairs.empty() && record.levels[0].locked))
        __builtin_trap();
    // What the game writes back must read back as the same record.
    const std::string stored = record.ToJson();
    std::vector<std::string> again;
    if (zarvo::GameData::Parse(stored, again).ToJson() != stored) __builtin_trap();
    // It holds the record's own members only, in declaration order, whatever else was read.
    const auto doc = nlohmann::ordered_json::parse(stored);
    auto keysOf = [](const nlohmann::ordered_json& obj) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : obj.items()) keys.push_back(key);
        return keys;
    };
    if (keysOf(doc) != std::vector<std::string>{"music", "levels"}) __builtin_trap();
    for (const auto& entry : doc["levels"])
        if (keysOf(entry) != std::vector<std::string>{"locked", "score", "stars", "difficulty"})
            __builtin_trap();
    platform::Log::TakeRecent();
    return 0;
}
