/*
 * Turns the running game's state into JSON that can be compared as text between runs. BuildDump
 * gathers the clock, settings, scene objects and log, and DumpLine prints the result. The ordered
 * JSON type keeps keys as inserted, so the order of the assignments here is the order in the
 * output.
 */
#include "platform/app/dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/store/settings.h"
#include "platform/ui/label.h"

namespace platform {

namespace {

constexpr int kSignificantDigits = 6;

using Json = nlohmann::ordered_json;

Json Vec(Vec3 v) {
    return {StableNumber(v.x), StableNumber(v.y), StableNumber(v.z)};
}

Json Colour(Color c) {
    return {StableNumber(c.r), StableNumber(c.g), StableNumber(c.b), StableNumber(c.a)};
}

Json SettingsJson() {
    auto entries = Settings::All();
    // Sorted by key, so the output does not depend on the order in which the store lists its
    // entries.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    Json out = Json::object();
    for (const auto& e : entries) {
        if (e.isInt)
            out[e.key] = e.intValue;
        else
            out[e.key] = e.stringValue;
    }
    return out;
}

Json ObjectJson(const Object& obj) {
    const Transform& t = obj.transform();
    Json o;
    o["name"] = obj.name;
    o["path"] = t.Path();
    o["active"] = obj.activeSelf();
    o["position"] = Vec(t.position());
    o["scale"] = Vec(t.localScale());
    o["rotation"] = StableNumber(t.rotation());
    if (const auto* sr = obj.GetComponent<SpriteRenderer>()) {
        o["sortingOrder"] = sr->sortingOrder;
        o["sprite"] = sr->sprite ? Json(sr->sprite->name) : Json();
        o["rendererEnabled"] = sr->enabled();
        o["color"] = Colour(sr->color);
    }
    if (const auto* label = obj.GetComponent<Label>()) {
        // On an object with both a sprite renderer and a label, the sprite's colour stays and only
        // the label's text is added.
        if (!o.contains("color")) o["color"] = Colour(label->color);
        o["text"] = label->text;
    }
    Json components = Json::object();
    for (const auto& c : obj.components()) {
        Json fields = Json::object();
        FieldWriter writer(fields);
        c->Describe(writer);
        // Written only when off: a component without this entry is enabled.
        if (!c->enabled()) fields["enabled"] = false;
        // Three components of type T get the keys T, T#2 and T#3, in component order.
        std::string key = c->TypeName();
        // A second component of one type gets its own entry.
        for (int n = 2; components.contains(key); ++n)
            key = std::string(c->TypeName()) + "#" + std::to_string(n);
        components[key] = std::move(fields);
    }
    o["components"] = std::move(components);
    return o;
}

}  // namespace

double StableNumber(double v) {
    // NaN and infinities skip the rounding; the JSON library prints them as null.
    if (!std::isfinite(v)) return v;
    char buf[32];
    // A float 0.1 widens to 0.10000000149 and comes back as 0.1; 1234.567 becomes 1234.57.
    std::snprintf(buf, sizeof buf, "%.*g", kSignificantDigits, v);
    double r = std::strtod(buf, nullptr);
    return r == 0 ? 0.0 : r;
}

Json BuildDump() {
    Json d;
    d["time"] = StableNumber(Time::time());
    d["frame"] = Time::frameCount();
    d["scene"] = SceneManager::ActiveSceneName();
    d["settings"] = SettingsJson();
    Json objects = Json::array();
    for (const Object* obj : SceneManager::ActiveScene().Objects()) objects.push_back(ObjectJson(*obj));
    d["objects"] = std::move(objects);
    d["log"] = Log::TakeRecent();
    return d;
}

std::string DumpLine() {
    // Indent -1 keeps everything on one line, and invalid UTF-8 is replaced instead of throwing.
    return BuildDump().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace platform
