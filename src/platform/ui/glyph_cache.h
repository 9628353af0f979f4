#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/glyph_atlas.h"

namespace platform {

/// One glyph's measures at a font size, in pixels: its ink box from the pen (x to the right,
/// y up from the baseline) and the pen's advance.
struct GlyphMetrics {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int advance = 0;
    /// False when the font has no such glyph (it then shows the font's missing-glyph box).
    bool provided = true;
};

/// A glyph's picture in the atlas and where its top-left texel sits from the pen at the top of
/// its line (pixels, y down).
struct GlyphPicture {
    AtlasSlot slot;
    int left = 0, top = 0;
};

/// The bundled bold DejaVu font through SDL_ttf, one face per pixel size and outline, and the
/// pictures of its glyphs, each rasterised once into the shared GlyphAtlas (white, coverage in
/// alpha: a label tints them with its colours when drawing). Main thread only.
class GlyphCache {
public:
    /// Whether the font opens at the size (false, logged once, when the file is missing).
    static bool Ready(int sizePx);
    /// Pixels from one line's top to the next.
    static int LineSkip(int sizePx);
    static const GlyphMetrics& Metrics(int sizePx, char32_t c);
    /// The pen's extra move between two glyphs, as SDL_ttf's own line layout spaces them.
    static int Kerning(int sizePx, char32_t first, char32_t second);
    /// The glyph's fill (outlinePx 0) or its outline rim, rasterised on first use; nullptr when
    /// it has no ink (a space). The page is kept for this frame. Valid until epoch() moves on.
    static const GlyphPicture* Picture(int sizePx, int outlinePx, char32_t c);

    static GlyphAtlas& Atlas();
    /// Moves on whenever pictures handed out before may have gone (a page emptied, Shutdown).
    static long epoch();
    /// Glyph pictures rasterised since start (tests, benchmarks).
    static long rasterisations();
    /// The font file; default <assets>/fonts/DejaVuSans-Bold.ttf.
    static void SetFontPath(const std::string& path);
    /// Closes the fonts and empties the atlas (the main loop at exit; tests). pageSize and
    /// maxPages shape the next atlas (tests make small ones).
    static void Shutdown(int pageSize = GlyphAtlas::kDefaultPageSize,
                         int maxPages = GlyphAtlas::kDefaultMaxPages);
};

}  // namespace platform
