#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace zarvo {

/// One kind of item laid on a level's road: how many, and the lanes' heights and scales.
struct Item {
    std::string type;
    int count = 0;
    std::vector<float> lanesPos;
    std::vector<float> lanesScale;
};

/// One kind of traffic of a level; count is carried but the traffic spawner does not use it.
struct Vehicle {
    std::string type;
    int count = 0;
    std::vector<float> lanesPos;
    std::vector<float> lanesScale;
};

/// Whether a kind's lane tables give a height and a scale for each of lanes lanes.
template <class Kind>
bool CoversLanes(const Kind& kind, int lanes) {
    return static_cast<int>(kind.lanesPos.size()) >= lanes &&
           static_cast<int>(kind.lanesScale.size()) >= lanes;
}

/// The error told when a kind's lane tables are too short for lanes lanes.
std::string ShortLanesMessage(const Item& item, int lanes);
std::string ShortLanesMessage(const Vehicle& vehicle, int lanes);

/// The members of the definitions, as the dump shows them.
void to_json(nlohmann::ordered_json& j, const Item& item);
void to_json(nlohmann::ordered_json& j, const Vehicle& vehicle);

/// One level's definitions; level is for people reading the data, lookups ignore it.
struct Level {
    int level = 0;
    std::vector<Item> items;
    std::vector<Vehicle> vehicles;
};

/// The level definitions of the text resource "levels"; entry 0 is level 1.
struct LevelManager {
    std::vector<Level> levels;

    /// The definitions of the text resource "levels", parsed again only when its text changed.
    /// A missing or malformed resource logs its error at every call and gives no levels. The
    /// answer stays valid until the next call.
    static const LevelManager& Load();
    /// Parses a levels text; a malformed text logs an error and gives no levels.
    static LevelManager Parse(const std::string& text);

    /// The entry at position val - 1 (val counts from 1), whatever its level field says.
    /// A position without an entry logs an error and gives an empty level.
    Level GetLevel(int val) const;
};

}  // namespace zarvo
