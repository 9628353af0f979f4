/*
 * Packs glyph pictures into square pages and records which texels a renderer still has to upload.
 * Add looks for room on the open pages through Place, then empties the page least recently used,
 * then opens another. Every change of pixels goes through Touch, which gives the page a new
 * version and widens its changed rectangle until TakeChanges collects it. Page ages are counted in
 * frames, so EndFrame has to be called for pages to become old enough to empty.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {
// Versions are unique across atlases, so a renderer never takes a new page for one it uploaded.
std::uint64_t NextVersion() {
    static std::uint64_t version = 0;
    return ++version;
}
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages) : pageSize_(std::max(1, pageSize)), maxPages_(maxPages) {}

std::optional<AtlasSlot> GlyphAtlas::Add(const CoverageImage& glyph) {
    if (glyph.width <= 0 || glyph.height <= 0) return std::nullopt;
    // The gutter counts on both sides, so a 10 by 14 glyph takes 12 by 16 texels.
    const int w = glyph.width + 2 * kGutter, h = glyph.height + 2 * kGutter;
    std::optional<AtlasSlot> slot;
    if (w > pageSize_ || h > pageSize_) {
        // Such a page opens even past maxPages_, and the width test below keeps it from being
        // emptied.
        slot = Place(OpenPage(std::max(w, h)), w, h);
    } else {
        for (int p = 0; p < pageCount() && !slot; ++p) slot = Place(p, w, h);
        if (!slot && pageCount() >= maxPages_) {
            // Empty the page drawn from longest ago; one drawn in this frame must keep its glyphs.
            int oldest = -1;
            for (int p = 0; p < pageCount(); ++p)
                if (pages_[p].lastUsed < frame_ && pages_[p].pixels.width == pageSize_ &&
                    (oldest < 0 || pages_[p].lastUsed < pages_[oldest].lastUsed))
                    oldest = p;
            if (oldest >= 0) {
                Empty(oldest);
                slot = Place(oldest, w, h);
            }
        }
        // Also reached at the limit when every normal page was used in this frame; the page count
        // then grows past maxPages_.
        if (!slot) slot = Place(OpenPage(pageSize_), w, h);
    }
    if (!slot) return std::nullopt;
    // Looked up only now, because OpenPage may grow pages_ and move its elements.
    Page& page = pages_[slot->page];
    for (int row = 0; row < glyph.height; ++row)
        std::memcpy(&page.pixels.At(slot->x, slot->y + row),
                    glyph.texels.data() + static_cast<std::size_t>(row) * glyph.width,
                    static_cast<std::size_t>(glyph.width));
    Touch(page, {slot->x, slot->y, slot->width, slot->height});
    return slot;
}

std::optional<AtlasRect> GlyphAtlas::TakeChanges(int page) {
    if (page < 0 || page >= pageCount()) return std::nullopt;
    return std::exchange(pages_[page].changed, std::nullopt);
}

// Merges into one bounding rectangle: {0, 0, 4, 4} and {10, 2, 3, 3} become {0, 0, 13, 5}.
void GlyphAtlas::Touch(Page& page, AtlasRect r) {
    page.version = NextVersion();
    if (page.changed) {
        const AtlasRect& c = *page.changed;
        const int x0 = std::min(c.x, r.x), y0 = std::min(c.y, r.y);
        const int x1 = std::max(c.x + c.width, r.x + r.width), y1 = std::max(c.y + c.height, r.y + r.height);
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    page.changed = r;
}

void GlyphAtlas::MarkUsed(int page) {
    if (page >= 0 && page < pageCount()) pages_[page].lastUsed = frame_;
}

// Sizes include the gutter, while the slot returned leaves it out. For a height of 16 the first
// search accepts shelves 16 to 26 texels tall, which limits the space wasted above short glyphs.
std::optional<AtlasSlot> GlyphAtlas::Place(int page, int w, int h) {
    Page& p = pages_[page];
    const int side = p.pixels.width;
    auto lowest = [&](int maxHeight) {
        Shelf* best = nullptr;
        for (Shelf& s : p.shelves)
            if (s.height >= h && s.height <= maxHeight && side - s.used >= w &&
                (!best || s.height < best->height))
                best = &s;
        return best;
    };
    // A shelf not much taller than the glyph, else a new shelf, else any shelf with room.
    Shelf* shelf = lowest(h + h / 2 + 2);
    if (!shelf) {
        // Shelves are stacked without gaps in the order added, so the last one's bottom edge is
        // where free space starts.
        const int top = p.shelves.empty() ? 0 : p.shelves.back().y + p.shelves.back().height;
        if (top + h <= side && w <= side) {
            p.shelves.push_back({top, h, 0});
            shelf = &p.shelves.back();
        }
    }
    if (!shelf) shelf = lowest(side);
    if (!shelf) return std::nullopt;
    AtlasSlot slot{page, shelf->used + kGutter, shelf->y + kGutter, w - 2 * kGutter, h - 2 * kGutter};
    shelf->used += w;
    // The glyph is wanted in this frame.
    p.lastUsed = frame_;
    return slot;
}

int GlyphAtlas::OpenPage(int side) {
    Page page;
    page.pixels.Resize(side, side);
    // Marks the whole page, so the first upload covers all of it and not just the first glyph.
    Touch(page, {0, 0, side, side});
    pages_.push_back(std::move(page));
    return pageCount() - 1;
}

void GlyphAtlas::Empty(int page) {
    // The owner is told first, so it can drop its slots before other glyphs take their place. The
    // page keeps its index.
    if (onEvict) onEvict(page);
    Page& p = pages_[page];
    std::fill(p.pixels.texels.begin(), p.pixels.texels.end(), std::uint8_t{0});
    p.shelves.clear();
    Touch(p, {0, 0, p.pixels.width, p.pixels.height});
    ++evictions_;
}

}  // namespace platform
