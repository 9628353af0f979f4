#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/texture.h"

namespace platform {

enum class TextAlignment { Left, Center, Right };

/// How a text is set: pixel size, outline rim in pixels (0 for none), the width at which lines
/// break between words (0: only at line breaks) and the alignment of lines to each other.
struct TextStyle {
    int sizePx = 36;
    int outlinePx = 0;
    int wrapPx = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool operator==(const TextStyle&) const = default;
};

/// One glyph of a laid-out text: its rectangle on the text's picture (pixels from the
/// picture's top-left) and its region of an atlas page.
struct GlyphQuad {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
    UvRect uv;
    /// Drawn in the outline colour; every rim comes before every fill.
    bool rim = false;
};

/// A text laid out from glyph metrics the way SDL_ttf sets a line: the size of its picture
/// (the widest line plus the rim on both sides, by the lines' height), which placement and
/// layout use, and its glyph quads. A rim may reach a little past the picture; it is drawn.
struct TextLayout {
    int width = 0, height = 0;
    std::vector<GlyphQuad> quads;
    /// The atlas pages the quads use, each once.
    std::vector<int> pages;

    /// nullopt when there is nothing to draw: empty text, no font, a picture of no size.
    /// Rasterises the glyphs not yet in the atlas.
    static std::optional<TextLayout> Build(const std::string& utf8, const TextStyle& style);
    /// One line's width in pixels without a rim, as SDL_ttf measures it.
    static int LineWidth(const std::u32string& line, int sizePx);
};

/// UTF-8 in and out; a malformed sequence reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform
