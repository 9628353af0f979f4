#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/renderer.h"

namespace platform {

class Label;

/// A label's text as a picture (straight alpha, rows from the top).
struct TextImage {
    Image pixels;
    /// Unique per rasterisation, so a renderer can keep one texture per picture.
    std::uint64_t id = 0;
};

/// Rasterises labels with SDL_ttf and the bundled bold DejaVu font. A label is drawn again
/// only when its text, font size, outline width or colour (red, green, blue; alpha is applied
/// when drawing, so fades cost nothing) changes, or, on the canvas, its wrap width.
class TextCache {
public:
    /// The picture for the label as it is now; nullptr for empty text or a missing font.
    static const TextImage* Get(const Label& label);
    /// How many pictures have been made since start (tests).
    static long rasterisations();
    /// The font file; default <assets>/fonts/DejaVuSans-Bold.ttf.
    static void SetFontPath(const std::string& path);
    /// Outline pixels for a label's width fraction and font size.
    static int OutlinePixels(float outlineWidth, float fontSize);
    /// Closes the fonts (the main loop at exit; tests).
    static void Shutdown();
};

}  // namespace platform
