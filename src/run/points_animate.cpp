/*
 * Floats a short amount text up the screen from a template object and removes it when the rise
 * ends. showPoints makes the label, sizes and places it in screen pixels, and hands the rest of
 * its life to a tween whose completion callback destroys it. The text comes from PointsText and
 * the colour from ParseHtmlColor, which work from their arguments alone. No state is kept between
 * calls, but the scene has to hold an object named "Canvas" and a main camera, since both are
 * dereferenced directly.
 */
#include "run/points_animate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"

namespace zarvo {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    const char* hex;
};
// The sixteen colour names every HTML page knows.
constexpr NamedColor kNamedColors[] = {
    {"black", "#000000"},  {"silver", "#C0C0C0"}, {"gray", "#808080"},   {"white", "#FFFFFF"},
    {"maroon", "#800000"}, {"red", "#FF0000"},    {"purple", "#800080"}, {"fuchsia", "#FF00FF"},
    {"green", "#008000"},  {"lime", "#00FF00"},   {"olive", "#808000"},  {"yellow", "#FFFF00"},
    {"navy", "#000080"},   {"blue", "#0000FF"},   {"teal", "#008080"},   {"aqua", "#00FFFF"},
};

// Only text is lowered, so the names in the table must be lower case. Both strings have to end
// together: "re" and "redd" each fail against "red".
bool SameNameIgnoringCase(const std::string& text, const char* name) {
    std::size_t i = 0;
    for (; i < text.size() && name[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != name[i]) return false;
    return i == text.size() && !name[i];
}

}  // namespace

std::optional<platform::Color> PointsAnimate::ParseHtmlColor(const std::string& text) {
    // A name is resolved by parsing its hex text through this same function. That text starts with
    // '#', so it matches no name and the recursion ends after one level.
    for (const NamedColor& named : kNamedColors)
        if (SameNameIgnoringCase(text, named.name)) return ParseHtmlColor(named.hex);
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    if (hex.size() == 3 || hex.size() == 4) {
        std::string full;
        // Each short digit is doubled, so "F80" becomes "FF8800".
        for (char c : hex) full += {c, c};
        hex = full;
    }
    // From here on the length is even, which keeps hex[i + 1] inside the string.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 and stays there when six digits leave the fourth channel unwritten.
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return platform::Color{channel[0], channel[1], channel[2], channel[3]};
}

std::string PointsAnimate::PointsText(float points) {
    // Nothing gained shows as "0", not "-0".
    if (points == 0) return "0";
    // NaN and infinity must leave before the search below: their printed form has no 'e', so
    // strchr would return null.
    if (std::isnan(points)) return "nan";
    if (std::isinf(points)) return points > 0 ? "+inf" : "-inf";
    // The shortest digits that read back as the same amount (the browser's library has no
    // floating-point to_chars), then written out without an exponent.
    char scientific[32];
    // Precision 8 gives nine significant digits, enough for any finite float to read back exactly.
    // 2.5 fails as "2e+00" and stops at "2.5e+00".
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(points));
        if (std::strtof(scientific, nullptr) == points) break;
    }
    const char* e = std::strchr(scientific, 'e');
    std::string digits;
    for (const char* c = scientific; c != e; ++c)
        if (std::isdigit(static_cast<unsigned char>(*c))) digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // digits read d.ddd times ten to the exponent: the point goes exponent + 1 digits in.
    const int point = std::atoi(e + 1) + 1;
    std::string text;
    // 0.05 has digits "5" and point -1, giving "0.05"; 300 has "3" and point 3, giving "300"; 2.5
    // has "25" and point 1, giving "2.5".
    if (point <= 0) {
        text = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        text = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return (points > 0 ? "+" : "-") + text;
}

void PointsAnimate::showPoints(float points, platform::Object& obj, const std::string& color) {
    platform::Object* canvas = platform::Find("Canvas");
    platform::Object& made = platform::Instantiate(*platform::Resources::LoadTemplate("Prefabs/points"));
    auto* label = made.GetComponent<platform::Label>();
    label->outlineWidth = kOutlineWidth;
    label->text = PointsText(points);
    const float width = static_cast<float>(platform::Screen::width());
    label->fontSize = width * kFontPerWidth;
    label->alignment = platform::TextAlignment::Center;
    made.transform().SetParent(&canvas->transform(), true);

    // Half-way between the screen's left edge and the rider, but never so far left that the
    // text is cut: a "+300" cut at its plus sign would read as a loss.
    const platform::Vec3 p = platform::Camera::main()->WorldToScreenPoint(obj.transform().position());
    const float halfText = kGlyphWidthPerFont * label->fontSize * static_cast<float>(label->text.size()) / 2 +
                           kEdgeGapPerFont * label->fontSize;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. On a 1000 pixel wide screen the font is 40, so "+300" has a halfText of 56 + 20 =
    // 76 and x stays within 76 to 924.
    const float x = std::clamp(p.x * 0.5f, halfText, std::max(halfText, width - halfText));
    made.transform().SetPosition({x, p.y, 0});

    const float rise = static_cast<float>(platform::Screen::height() / 3);
    // The callback runs after this function has returned, so it copies the object's address
    // instead of referring to a local.
    platform::Object* self = &made;
    platform::Tween::MoveY(made, p.y + rise, kRiseSeconds)
        .SetEase(platform::Ease::EaseOutBack)
        .SetOnComplete([self] { platform::Destroy(*self); });

    if (auto parsed = ParseHtmlColor(color)) label->color = *parsed;
}

}  // namespace zarvo
