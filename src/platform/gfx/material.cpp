/*
 * Writes a material as an ordered JSON object, whose keys stay in the order they are assigned
 * here, while the float names come sorted from their map.
 */
#include "platform/gfx/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/describe.h"

namespace platform {

void to_json(nlohmann::ordered_json& j, const Material& m) {
    nlohmann::ordered_json floats = nlohmann::ordered_json::object();
    for (const auto& [name, value] : m.floats()) floats[name] = FieldWriter::ToJson(value);
    j = nlohmann::ordered_json::object();
    j["shader"] = m.shader;
    j["color"] = FieldWriter::ToJson(m.color);
    j["floats"] = std::move(floats);
    j["keywords"] = FieldWriter::ToJson(m.keywords());
}

}  // namespace platform
