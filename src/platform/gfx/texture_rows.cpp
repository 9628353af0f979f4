/*
 * Sorts texels by their alpha into clear, partial or opaque cover, per row and per tile, and
 * premultiplies colour. Bands takes the per-row cover that ClassifyRows returns and turns it into
 * runs, while ClassifyTiles works from the pixels on its own. The functions share no state and
 * expect tightly packed rows of w * 4 bytes. PremultiplyImage leaves alpha alone, so classifying
 * before or after it gives the same answer.
 */
#include "platform/gfx/texture_rows.h"

#include <algorithm>
#include <cstddef>

namespace platform {

std::vector<RowCover> ClassifyRows(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::vector<RowCover> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        bool any = false, all = true;
        const std::uint8_t* p = rgba.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            any = any || p[x * 4 + 3] != 0;
            all = all && p[x * 4 + 3] == 255;
        }
        rows[y] = all ? RowCover::Opaque : any ? RowCover::Partial : RowCover::Clear;
    }
    return rows;
}

std::vector<Band> Bands(const std::vector<RowCover>& rows, int top, int count) {
    // Rows start as Partial, so those trimmed off a run or in a run that is too short stay that
    // way.
    std::vector<RowCover> cover(static_cast<std::size_t>(count), RowCover::Partial);
    for (int y = 0; y < count;) {
        const RowCover c = rows[top + y];
        int end = y;
        while (end < count && rows[top + end] == c) ++end;
        // Only edges inside the region are trimmed. With 10 clear rows then 10 opaque ones, the
        // runs keep [0, 9) and [11, 20), 9 rows each, and the bands come out Clear [0, 9), Partial
        // [9, 11), Opaque [11, 20).
        const int first = y + (y > 0 ? 1 : 0), last = end - (end < count ? 1 : 0);
        if (c != RowCover::Partial && last - first >= kMinBandRows)
            std::fill(cover.begin() + first, cover.begin() + last, c);
        y = end;
    }
    std::vector<Band> bands;
    for (int y = 0; y < count; ++y) {
        // Neighbouring rows of equal cover merge here, so short runs next to each other become one
        // Partial band.
        if (bands.empty() || bands.back().cover != cover[y]) bands.push_back({y, y, cover[y]});
        bands.back().end = y + 1;
    }
    return bands;
}

std::vector<RowCover> ClassifyTiles(const std::vector<std::uint8_t>& rgba, int w, int h) {
    const int tx = (w + kCoverTile - 1) / kCoverTile, ty = (h + kCoverTile - 1) / kCoverTile;
    std::vector<RowCover> tiles(static_cast<std::size_t>(tx) * ty);
    for (int j = 0; j < ty; ++j)
        for (int i = 0; i < tx; ++i) {
            // The window grows by a texel on each side, clamped to the image: at w = 40, tile 1
            // reads columns 15 to 32 and tile 2 reads 31 to 39.
            const int x0 = std::max(0, i * kCoverTile - 1), x1 = std::min(w, (i + 1) * kCoverTile + 1);
            const int y0 = std::max(0, j * kCoverTile - 1), y1 = std::min(h, (j + 1) * kCoverTile + 1);
            bool any = false, all = true;
            // Once a tile has both a visible and a not fully opaque texel it is Partial whatever
            // follows, so the remaining rows are skipped.
            for (int y = y0; y < y1 && (all || !any); ++y) {
                const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x0) * 4 + 3;
                for (int x = x0; x < x1; ++x, p += 4) {
                    any = any || *p != 0;
                    all = all && *p == 255;
                }
            }
            tiles[static_cast<std::size_t>(j) * tx + i] = all   ? RowCover::Opaque
                                                          : any ? RowCover::Partial
                                                                : RowCover::Clear;
        }
    return tiles;
}

bool PremultiplyImage(std::vector<std::uint8_t>& rgba) {
    bool opaque = true;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        opaque = false;
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where truncation
        // would give 100. Running this twice on one image would darken its translucent texels
        // again.
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
    return opaque;
}

}  // namespace platform
