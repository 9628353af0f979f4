#pragma once

#include <optional>
#include <string>

#include "platform/core/math.h"

namespace platform {
class Object;
}

namespace zarvo {

/// The floating money text over the rider: "+300" rises a third of the screen and is gone.
class PointsAnimate {
public:
    static constexpr float kOutlineWidth = 0.2f;
    static constexpr float kFontPerWidth = 0.04f;  // of the screen width in pixels
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kGlyphWidthPerFont = 0.7f;  // a digit's width with its rim, of the font size
    static constexpr float kEdgeGapPerFont = 0.5f;     // kept clear at the screen's edges

    /// Shows points over obj on the "Canvas", in color ("#RRGGBB", "navy") when it parses, else in
    /// the "Prefabs/points" template's colour. The label destroys itself when it has risen.
    static void showPoints(float points, platform::Object& obj, const std::string& color);

    /// "+300" for a gain, "-50" for a loss, "0" for nothing; a part of a Naira in plain
    /// decimal ("+2.5"), with no exponent and no trailing zeros.
    static std::string PointsText(float points);
    /// An HTML colour text: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", hex digits in either
    /// case, or one of the sixteen colour names of HTML 4 ("red", "Teal"), in any case;
    /// nothing for any other text.
    static std::optional<platform::Color> ParseHtmlColor(const std::string& text);
};

}  // namespace zarvo
