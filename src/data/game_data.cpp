#include "data/game_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/settings_keys.h"
#include "platform/core/log.h"

namespace zarvo {

namespace {

using Json = nlohmann::ordered_json;

// Bounds of a stored record read back: a record the game wrote is three levels deep, with eight
// entries of four members. Whatever lies beyond is dropped as it is read, so a hostile record
// can neither exhaust the stack nor fill memory and the log.
constexpr std::size_t kMaxDepth = 32;         // nested objects and lists
constexpr std::size_t kMaxMembers = 256;      // members of one object or list
constexpr std::size_t kMaxLevelEntries = 64;  // entries of "levels" kept

// Parses a record within the bounds; what was dropped is described in repairs.
Json ParseBounded(const std::string& text, std::vector<std::string>& repairs) {
    std::vector<char> isArray(kMaxDepth + 2, 0);         // the container whose members are at depth d
    std::vector<std::size_t> members(kMaxDepth + 2, 0);  // members seen so far at depth d
    bool levelsList = false, tooDeep = false, tooMany = false;
    std::string rootKey;
    std::size_t levelEntries = 0;
    auto member = [&](std::size_t d) {
        const std::size_t limit = d == 2 && levelsList ? kMaxLevelEntries : kMaxMembers;
        if (d == 2 && levelsList) levelEntries = std::max(levelEntries, members[d] + 1);
        if (++members[d] <= limit) return true;
        if (limit == kMaxMembers) tooMany = true;
        return false;
    };
    Json::parser_callback_t bound = [&](int depth, Json::parse_event_t event, Json& parsed) {
        const auto d = static_cast<std::size_t>(depth);
        if (d > kMaxDepth) return false;
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (d == kMaxDepth) {
                    tooDeep = true;
                    return false;
                }
                if (d > 0 && isArray[d] && !member(d)) return false;
                if (d == 1) levelsList = event == Json::parse_event_t::array_start && rootKey == "levels";
                isArray[d + 1] = event == Json::parse_event_t::array_start;
                members[d + 1] = 0;
                return true;
            case Json::parse_event_t::key:
                if (d == 1 && parsed.is_string()) rootKey = parsed.get<std::string>();
                return member(d);
            case Json::parse_event_t::value:
                return d == 0 || !isArray[d] || member(d);
            default:
                return true;
        }
    };
    Json doc = Json::parse(text, bound, false);
    if (tooDeep) repairs.push_back("parts nested more than " + std::to_string(kMaxDepth) + " deep dropped");
    if (tooMany) repairs.push_back("members past " + std::to_string(kMaxMembers) + " in one place dropped");
    if (levelEntries > kMaxLevelEntries)
        repairs.push_back("levels: " + std::to_string(levelEntries) + " entries, only the first " +
                          std::to_string(kMaxLevelEntries) + " kept");
    return doc;
}

// One warning line for a whole repair, however much was repaired.
void LogRepairs(const std::vector<std::string>& repairs) {
    constexpr std::size_t kShown = 8;
    std::string line = "gameData repaired: ";
    for (std::size_t i = 0; i < repairs.size() && i < kShown; ++i) line += (i ? "; " : "") + repairs[i];
    if (repairs.size() > kShown) line += "; and " + std::to_string(repairs.size() - kShown) + " more";
    platform::Log::Warning(line);
}

// How one member of a stored record reads.
enum class Member { Read, Missing, Unreadable };

Member ReadInt(const Json& obj, const char* name, int& out) {
    auto it = obj.find(name);
    if (it == obj.end()) return Member::Missing;
    if (!it->is_number_integer()) return Member::Unreadable;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > std::uint64_t(hi)) return Member::Unreadable;
    } else if (std::int64_t v = it->get<std::int64_t>(); v < lo || v > hi) {
        return Member::Unreadable;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return Member::Read;
}

Member ReadBool(const Json& obj, const char* name, bool& out) {
    auto it = obj.find(name);
    if (it == obj.end()) return Member::Missing;
    if (!it->is_boolean()) return Member::Unreadable;
    out = it->get<bool>();
    return Member::Read;
}

std::string LevelName(std::size_t i) {
    return "level " + std::to_string(i + 1);
}

// Reads the members of one entry into info. A missing member keeps info's value (the
// record's own default); one that cannot be read takes the repair's value from fallback.
void ReadEntry(const Json& e, std::size_t i, const LevelInfo& fallback, LevelInfo& info,
               std::vector<std::string>& repairs) {
    std::string reset;
    auto repairIfUnreadable = [&](Member read, const char* name, auto& field, auto repaired) {
        if (read != Member::Unreadable) return;
        field = repaired;
        reset += (reset.empty() ? "" : ", ") + std::string(name);
    };
    repairIfUnreadable(ReadBool(e, "locked", info.locked), "locked", info.locked, fallback.locked);
    repairIfUnreadable(ReadInt(e, "score", info.score), "score", info.score, fallback.score);
    repairIfUnreadable(ReadInt(e, "stars", info.stars), "stars", info.stars, fallback.stars);
    repairIfUnreadable(ReadInt(e, "difficulty", info.difficulty), "difficulty", info.difficulty,
                       fallback.difficulty);
    if (!reset.empty()) repairs.push_back(LevelName(i) + ": unreadable " + reset + " reset");
}

}  // namespace

GameData GameData::MakeDefault() {
    GameData data;
    data.music = 0;
    for (int i = 0; i < levelCount; ++i) {
        LevelInfo info;
        info.locked = i != 0;
        data.levels.push_back(info);
    }
    return data;
}

namespace {

// The record's own members in declaration order, each entry's four in order.
Json RecordJson(const GameData& data) {
    Json doc = Json::object();
    doc["music"] = data.music;
    Json arr = Json::array();
    for (const LevelInfo& info : data.levels) {
        Json e = Json::object();
        e["locked"] = info.locked;
        e["score"] = info.score;
        e["stars"] = info.stars;
        e["difficulty"] = info.difficulty;
        arr.push_back(std::move(e));
    }
    doc["levels"] = std::move(arr);
    return doc;
}

}  // namespace

std::string GameData::ToJson() const {
    return RecordJson(*this).dump();
}

void to_json(nlohmann::ordered_json& j, const GameData& data) {
    j = RecordJson(data);
}

GameData GameData::Parse(const std::string& text, std::vector<std::string>& repairs) {
    const GameData defaults = MakeDefault();
    const std::size_t repairedBefore = repairs.size();
    if (text.empty()) {
        repairs.push_back("no record; the default record is used");
        return defaults;
    }
    Json doc = ParseBounded(text, repairs);
    if (doc.is_discarded() || !doc.is_object()) {
        repairs.push_back("unreadable record; the default record is used");
        return defaults;
    }

    // A member the record does not hold reads as the record's own default, as a record
    // serialiser fills it; only what cannot be read, or a list of levels the screens cannot
    // use, is repaired.
    GameData data;
    if (ReadInt(doc, "music", data.music) == Member::Unreadable) {
        data.music = defaults.music;
        repairs.push_back("music: unreadable, reset");
    }
    auto levelsIt = doc.find("levels");
    if (levelsIt == doc.end() || !levelsIt->is_array()) {
        repairs.push_back("levels: missing or unreadable, default levels used");
        data.levels = defaults.levels;
    } else {
        for (std::size_t i = 0; i < levelsIt->size(); ++i) {
            const LevelInfo fallback = i < defaults.levels.size() ? defaults.levels[i] : LevelInfo{};
            const Json& e = (*levelsIt)[i];
            if (e.is_object()) {
                LevelInfo info;
                ReadEntry(e, i, fallback, info, repairs);
                data.levels.push_back(info);
            } else {
                repairs.push_back(LevelName(i) + ": unreadable entry reset");
                data.levels.push_back(fallback);
            }
        }
        if (data.levels.size() < defaults.levels.size()) {
            repairs.push_back("levels: " + std::to_string(data.levels.size()) + " entries, filled to " +
                              std::to_string(defaults.levels.size()));
            for (std::size_t i = data.levels.size(); i < defaults.levels.size(); ++i)
                data.levels.push_back(defaults.levels[i]);
        }
    }
    // A record that is rebuilt anyway opens level 1, as every record the game writes does; a
    // sound record is read as it is, even with level 1 locked.
    if (repairs.size() > repairedBefore && data.levels[0].locked) {
        data.levels[0].locked = false;
        repairs.push_back("level 1 was locked; opened");
    }
    return data;
}

GameData GameData::Load() {
    std::vector<std::string> repairs;
    GameData data = Parse(Read(keys::gameData), repairs);
    if (!repairs.empty()) LogRepairs(repairs);
    return data;
}

void GameData::Store() const {
    Write(keys::gameData, ToJson());
}

void GameData::EnsureStored() {
    if (!Has(keys::gameData)) {
        MakeDefault().Store();
        SaveSettings();
        return;
    }
    const std::string text = Read(keys::gameData);
    std::vector<std::string> repairs;
    GameData data = Parse(text, repairs);
    if (repairs.empty()) return;
    LogRepairs(repairs);
    if (!text.empty()) Write(keys::gameDataDamaged, text);
    data.Store();
    SaveSettings();
}

}  // namespace zarvo
