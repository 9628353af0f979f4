#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "platform/core/math.h"

namespace platform {

/// How a renderer draws: a shader by name ("Sprites/Default", "Custom/Blend"), a colour,
/// float properties ("_BlendOp1", ...) and keywords. Each renderer's material is its own
/// copy once touched through SpriteRenderer::material().
class Material {
public:
    std::string shader = "Sprites/Default";
    Color color;

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::set<std::string>& keywords() const { return keywords_; }

private:
    std::map<std::string, float> floats_;
    std::set<std::string> keywords_;
};

/// The dump's form: shader, colour, float properties by name and enabled keywords, both sorted.
void to_json(nlohmann::ordered_json& j, const Material& m);

}  // namespace platform
