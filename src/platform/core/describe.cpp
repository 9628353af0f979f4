/*
 * Supplies the non-template parts of the dump: numbers rounded to a fixed precision, references
 * turned into names or null, and the field list cut into single names as FieldWriter::Fields walks
 * its values.
 */
#include "platform/core/describe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/core_internal.h"
#include "platform/core/object.h"

namespace platform {

namespace {

// Dumps must be byte-identical across runs and libraries: floats show 6 significant digits.
constexpr int kSignificantDigits = 6;

}  // namespace

nlohmann::ordered_json FieldWriter::Number(double d) {
    if (!std::isfinite(d)) return nullptr;
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", kSignificantDigits, d);
    // Reading the text back drops the digits after the sixth: 0.1f widened to double is about
    // 0.1000000015, prints as 0.1 and is stored as 0.1.
    const double rounded = std::strtod(text, nullptr);
    // -0 and 0 print alike.
    return rounded == 0 ? 0.0 : rounded;
}

nlohmann::ordered_json FieldWriter::ObjectName(const Object* o) {
    if (!Object::IsAlive(o)) return nullptr;
    return o->name;
}

nlohmann::ordered_json FieldWriter::ComponentOwnerName(const Component* c) {
    if (!Lifecycle::Core::IsAliveComponent(c)) return nullptr;
    return ObjectName(c->object_);
}

// Cuts the first name off the list and shortens the caller's view: "speed, lane" gives "speed" and
// leaves " lane", whose blank the next call trims.
std::string_view FieldWriter::NextName(std::string_view& names) {
    const size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

}  // namespace platform
