#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/texture.h"

namespace platform {

/// Where a glyph's picture sits on an atlas page, in texels from the page's top-left.
struct AtlasSlot {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
};

/// A rectangle of a page, texels from its top-left.
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Shared pages that hold the glyph pictures of every font size, packed in shelves. A page
/// keeps its texels (each the glyph's cover of it, one byte) and the rectangle changed since a
/// renderer last took it, so only new glyphs are uploaded. When every page is full and no more may open, the
/// page least recently drawn from (not in this frame) is emptied for new glyphs; its owner hears of it first
/// through onEvict. Main thread only.
class GlyphAtlas {
public:
    /// Texels per page side; a glyph larger than a page gets a page of its own size.
    static constexpr int kDefaultPageSize = 512;
    /// Pages kept before the least used is emptied (256 KiB each at the default size).
    static constexpr int kDefaultMaxPages = 8;
    /// Clear texels round every glyph that belong to it alone: a glyph drawn with them keeps
    /// its soft edge when scaled, and linear filtering never reads a neighbour.
    static constexpr int kGutter = 1;

    explicit GlyphAtlas(int pageSize = kDefaultPageSize, int maxPages = kDefaultMaxPages);

    /// Copies a glyph's cover into a page, inside its gutter. nullopt for an empty picture.
    std::optional<AtlasSlot> Add(const CoverageImage& glyph);
    /// The page is drawn from in this frame: it is not emptied before the frame ends.
    void MarkUsed(int page);
    /// A frame has been drawn (the renderer's canvas pass, once a frame).
    void EndFrame() { ++frame_; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const CoverageImage& pixels(int page) const { return pages_[page].pixels; }
    /// Moves on whenever the page's pixels change; never the same for two pages of any atlas.
    std::uint64_t version(int page) const { return pages_[page].version; }
    /// The texels changed since the last call (all of a new or emptied page), then none.
    std::optional<AtlasRect> TakeChanges(int page);
    /// How many pages have been emptied for new glyphs since the atlas was made.
    long evictions() const { return evictions_; }
    /// Called with a page's index just before its glyphs are wiped.
    std::function<void(int page)> onEvict;

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        CoverageImage pixels;
        std::vector<Shelf> shelves;
        std::uint64_t version = 0;
        long lastUsed = -1;
        std::optional<AtlasRect> changed;
    };

    std::optional<AtlasSlot> Place(int page, int w, int h);
    int OpenPage(int side);
    void Empty(int page);
    void Touch(Page& page, AtlasRect r);

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    long frame_ = 0;
    long evictions_ = 0;
};

}  // namespace platform
