#include "data/level_manager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace zarvo {

namespace {

constexpr const char* kResource = "levels";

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
    Take(j, "count", item.count);
    Take(j, "lanesPos", item.lanesPos);
    Take(j, "lanesScale", item.lanesScale);
}

void from_json(const nlohmann::json& j, Vehicle& vehicle) {
    RequireObject(j, "vehicle");
    Take(j, "type", vehicle.type);
    Take(j, "count", vehicle.count);
    Take(j, "lanesPos", vehicle.lanesPos);
    Take(j, "lanesScale", vehicle.lanesScale);
}

void from_json(const nlohmann::json& j, Level& level) {
    RequireObject(j, "level");
    Take(j, "level", level.level);
    Take(j, "items", level.items);
    Take(j, "vehicles", level.vehicles);
}

void from_json(const nlohmann::json& j, LevelManager& manager) {
    Take(j, "levels", manager.levels);
}

LevelManager LevelManager::Load() {
    std::string text = platform::Resources::LoadText(kResource);
    if (text.empty()) {
        platform::Log::Error(std::string("level definitions: resource \"") + kResource +
                             "\" is missing or empty");
        return {};
    }
    return Parse(text);
}

LevelManager LevelManager::Parse(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::Log::Error("level definitions: not a JSON object");
        return {};
    }
    try {
        return doc.get<LevelManager>();
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("level definitions: malformed: ") + e.what());
        return {};
    }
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
