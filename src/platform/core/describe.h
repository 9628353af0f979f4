#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Object;
class Component;

/// Collects a component's public fields as JSON for the scenario runner's dump.
/// Object and component references are written as the referenced object's name (null if none).
class FieldWriter {
public:
    explicit FieldWriter(nlohmann::ordered_json& out) : out_(out) {}

    /// names is the stringised comma-separated list from ZARVO_DESCRIBE.
    template <class... Ts>
    void Fields(std::string_view names, const Ts&... values) {
        (Field(NextName(names), values), ...);
    }

    template <class T>
    void Field(std::string_view name, const T& value) {
        out_[std::string(name)] = ToJson(value);
    }

    static nlohmann::ordered_json ObjectName(const Object* o);

    template <class T>
    static nlohmann::ordered_json ToJson(const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, nlohmann::ordered_json>) {
            // Already JSON (a component that writes its own form): as it is, never element-wise.
            return v;
        } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
            return Number(static_cast<double>(v));
        } else if constexpr (std::is_arithmetic_v<U> || std::is_same_v<U, std::string>) {
            return v;
        } else if constexpr (std::is_enum_v<U>) {
            return static_cast<long long>(v);
        } else if constexpr (std::is_same_v<U, Vec2>) {
            return {Number(v.x), Number(v.y)};
        } else if constexpr (std::is_same_v<U, Vec3>) {
            return {Number(v.x), Number(v.y), Number(v.z)};
        } else if constexpr (std::is_same_v<U, Color>) {
            return {Number(v.r), Number(v.g), Number(v.b), Number(v.a)};
        } else if constexpr (std::is_pointer_v<U>) {
            using P = std::remove_cv_t<std::remove_pointer_t<U>>;
            if constexpr (std::is_same_v<P, Object>) {
                return ObjectName(v);
            } else if constexpr (!requires { sizeof(P); }) {
                // A field's dump must not hang on which headers a file happens to include: a
                // pointee known only by name here would be written one way in one file and
                // another way in the next.
                static_assert(
                    requires { sizeof(P); },
                    "include the definition of a described field's pointee in the component's header");
                return nlohmann::ordered_json();
            } else if constexpr (std::is_base_of_v<Component, P>) {
                return v ? ComponentOwnerName(v) : nlohmann::ordered_json();
            } else if constexpr (requires { v->name(); }) {
                return v ? nlohmann::ordered_json(v->name()) : nlohmann::ordered_json();
            } else if constexpr (requires { v->name; }) {
                return v ? nlohmann::ordered_json(v->name) : nlohmann::ordered_json();
            } else {
                return v ? nlohmann::ordered_json("<set>") : nlohmann::ordered_json();
            }
        } else if constexpr (requires {
                                 v.begin();
                                 v.end();
                             }) {
            nlohmann::ordered_json arr = nlohmann::ordered_json::array();
            for (const auto& e : v) arr.push_back(ToJson(e));
            return arr;
        } else if constexpr (requires { v.target_type(); }) {
            // A callback: whether one is set.
            return v ? nlohmann::ordered_json("<set>") : nlohmann::ordered_json();
        } else if constexpr (requires(nlohmann::ordered_json & j) { to_json(j, v); }) {
            // A plain record of the game that says how it reads as JSON.
            nlohmann::ordered_json j;
            to_json(j, v);
            return j;
        } else {
            return "<opaque>";
        }
    }

private:
    static nlohmann::ordered_json Number(double d);
    static nlohmann::ordered_json ComponentOwnerName(const Component* c);
    static std::string_view NextName(std::string_view& names);

    nlohmann::ordered_json& out_;
};

}  // namespace platform

/// Inside a component class: its dump name and the public fields the dump shows.
///   ZARVO_DESCRIBE(PlayerController, speed, turbo, laneIndex)
#define ZARVO_DESCRIBE(Type, ...)                              \
    const char* TypeName() const override {                    \
        return #Type;                                          \
    }                                                          \
    void Describe(::platform::FieldWriter& w) const override { \
        w.Fields(#__VA_ARGS__, __VA_ARGS__);                   \
    }

/// In a source file, for a component whose header declares Describe itself (so that the header
/// need not include the definitions of the fields' pointees):
///   void Rider::Describe(platform::FieldWriter& w) const { ZARVO_DESCRIBE_FIELDS(w, speed, lane); }
#define ZARVO_DESCRIBE_FIELDS(writer, ...) (writer).Fields(#__VA_ARGS__, __VA_ARGS__)

/// Inside a component class with nothing to show but its name.
#define ZARVO_TYPE_NAME(Type)               \
    const char* TypeName() const override { \
        return #Type;                       \
    }
