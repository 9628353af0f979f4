#include "data/level_manager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace zarvo {

namespace {

constexpr const char* kResource = "levels";

// How many of one kind a level may lay, and the bounds of its lane tables.
constexpr std::int64_t kMaxCount = 10000;
constexpr std::size_t kMaxLanes = 64;
constexpr double kMaxLaneValue = 1e6;  // world units or scale; well inside a float

// Counts out of bounds are refused one by one while the rest of the level loads.
thread_local std::vector<std::string>* problems = nullptr;

// A whole number within [lo, hi]; anything else is told and read as fallback.
void ReadBounded(const nlohmann::json& j, const char* name, std::int64_t lo, std::int64_t hi, int fallback,
                 const std::string& what, int& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_number()) throw std::runtime_error(std::string(name) + " of " + what + " is not a number");
    const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                      : it->is_number_integer()
                          ? it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi
                          : false;
    out = fits ? static_cast<int>(it->get<std::int64_t>()) : fallback;
    if (!fits && problems)
        problems->push_back(std::string(name) + " " + it->dump() + " of " + what +
                            " is not a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi));
}

void ReadCount(const nlohmann::json& j, const std::string& type, int& out) {
    ReadBounded(j, "count", 0, kMaxCount, 0, "\"" + type + "\" (none are laid)", out);
}

void ReadLanes(const nlohmann::json& j, const char* name, std::vector<float>& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_array() || it->size() > kMaxLanes)
        throw std::runtime_error(std::string(name) + " is not a list of at most " +
                                 std::to_string(kMaxLanes) + " numbers");
    out.clear();
    for (const auto& v : *it) {
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= kMaxLaneValue))
            throw std::runtime_error(std::string(name) + " holds " + v.dump() + ", not a number within " +
                                     std::to_string(static_cast<long>(kMaxLaneValue)));
        out.push_back(v.get<float>());
    }
}

// Members left out of the text keep their defaults; a member of the wrong type makes the
// whole text malformed (json::type_error).
template <class T>
void Take(const nlohmann::json& j, const char* name, T& out) {
    if (auto it = j.find(name); it != j.end()) it->get_to(out);
}

void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + " is not an object");
}

}  // namespace

void from_json(const nlohmann::json& j, Item& item) {
    RequireObject(j, "item");
    Take(j, "type", item.type);
    ReadCount(j, item.type, item.count);
    ReadLanes(j, "lanesPos", item.lanesPos);
    ReadLanes(j, "lanesScale", item.lanesScale);
}

void from_json(const nlohmann::json& j, Vehicle& vehicle) {
    RequireObject(j, "vehicle");
    Take(j, "type", vehicle.type);
    ReadCount(j, vehicle.type, vehicle.count);
    ReadLanes(j, "lanesPos", vehicle.lanesPos);
    ReadLanes(j, "lanesScale", vehicle.lanesScale);
}

namespace {
// The numbers as every dumped field writes them.
template <class Kind>
nlohmann::ordered_json KindJson(const Kind& kind) {
    using platform::FieldWriter;
    return {{"type", kind.type},
            {"count", kind.count},
            {"lanesPos", FieldWriter::ToJson(kind.lanesPos)},
            {"lanesScale", FieldWriter::ToJson(kind.lanesScale)}};
}
}  // namespace

namespace {
template <class Kind>
std::string ShortLanes(const Kind& kind, int lanes) {
    return "level definitions: \"" + kind.type + "\" gives " + std::to_string(kind.lanesPos.size()) +
           " lane heights and " + std::to_string(kind.lanesScale.size()) + " scales for " +
           std::to_string(lanes) + " lanes; its template keeps its own";
}
}  // namespace

std::string ShortLanesMessage(const Item& item, int lanes) {
    return ShortLanes(item, lanes);
}

std::string ShortLanesMessage(const Vehicle& vehicle, int lanes) {
    return ShortLanes(vehicle, lanes);
}

void to_json(nlohmann::ordered_json& j, const Item& item) {
    j = KindJson(item);
}

void to_json(nlohmann::ordered_json& j, const Vehicle& vehicle) {
    j = KindJson(vehicle);
}

void from_json(const nlohmann::json& j, Level& level) {
    RequireObject(j, "level");
    ReadBounded(j, "level", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, "a level",
                level.level);
    Take(j, "items", level.items);
    Take(j, "vehicles", level.vehicles);
}

void from_json(const nlohmann::json& j, LevelManager& manager) {
    Take(j, "levels", manager.levels);
}

namespace {

// Parses a levels text; what is wrong with it goes to errors rather than the log.
LevelManager ParseInto(const std::string& text, std::vector<std::string>& errors) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back("level definitions: not a JSON object");
        return {};
    }
    std::vector<std::string> found;
    problems = &found;
    LevelManager manager;
    try {
        manager = doc.get<LevelManager>();
    } catch (const std::exception& e) {
        problems = nullptr;
        errors.push_back(std::string("level definitions: malformed: ") + e.what());
        return {};
    }
    problems = nullptr;
    if (!found.empty())
        errors.push_back("level definitions: " + found.front() +
                         (found.size() > 1 ? " (and " + std::to_string(found.size() - 1) + " more)" : ""));
    return manager;
}

void LogAll(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) platform::Log::Error(e);
}

// The last text read and what it gave: every road of a run reads the same text, and the
// spawners read it again as the road starts.
struct ParsedLevels {
    bool filled = false;
    std::string text;
    LevelManager manager;
    std::vector<std::string> errors;
};

}  // namespace

const LevelManager& LevelManager::Load() {
    static ParsedLevels parsed;
    static const LevelManager none;
    std::string text = platform::Resources::LoadText(kResource);
    if (text.empty()) {
        platform::Log::Error(std::string("level definitions: resource \"") + kResource +
                             "\" is missing or empty");
        return none;
    }
    if (!parsed.filled || parsed.text != text) {
        parsed.errors.clear();
        parsed.manager = ParseInto(text, parsed.errors);
        parsed.text = std::move(text);
        parsed.filled = true;
    }
    // A faulty text is told at every read, as it was when each read parsed it.
    LogAll(parsed.errors);
    return parsed.manager;
}

LevelManager LevelManager::Parse(const std::string& text) {
    std::vector<std::string> errors;
    LevelManager manager = ParseInto(text, errors);
    LogAll(errors);
    return manager;
}

Level LevelManager::GetLevel(int val) const {
    if (val < 1 || val > static_cast<int>(levels.size())) {
        platform::Log::Error("level definitions: no entry for level " + std::to_string(val) + " (" +
                             std::to_string(levels.size()) + " entries)");
        return {};
    }
    return levels[static_cast<std::size_t>(val - 1)];
}

}  // namespace zarvo
