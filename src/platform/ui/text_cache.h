#pragma once

#include <string>

#include "platform/ui/text_layout.h"

namespace platform {

class Label;

/// Lays labels out with the bundled bold DejaVu font, glyph by glyph from the shared glyph
/// atlas. A label is laid out again only when its text, font size, outline width, alignment or,
/// on the canvas, its wrap width changes (or the atlas lets some of its glyphs go); colours and
/// alpha are applied when drawing, so colour changes and fades cost nothing.
class TextCache {
public:
    /// The layout for the label as it is now; nullptr for empty text or a missing font.
    /// Valid until the label changes or dies.
    static const TextLayout* Get(const Label& label);
    /// How many layouts have been made since start (tests).
    static long layouts();
    /// Outline pixels for a label's width fraction and font size.
    static int OutlinePixels(float outlineWidth, float fontSize);
    /// Closes the fonts and empties the glyph atlas (the main loop at exit; tests).
    static void Shutdown();
};

}  // namespace platform
