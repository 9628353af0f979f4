#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// How the texels of one row of a texture cover: none, some, or all fully.
enum class RowCover : std::uint8_t { Clear, Partial, Opaque };

/// Rows shorter than this are not worth a quad of their own.
inline constexpr int kMinBandRows = 8;

/// One horizontal band of a full-width sprite: rows [first, end) of its region, from the top.
struct Band {
    int first, end;
    RowCover cover;
};

/// The cover of each row of an RGBA image (w x h, rows from the top).
std::vector<RowCover> ClassifyRows(const std::vector<std::uint8_t>& rgba, int w, int h);

/// Splits rows [top, top + count) into bands; clear and opaque runs give up a row at each edge
/// they share with other rows, since linear filtering reaches one texel across.
std::vector<Band> Bands(const std::vector<RowCover>& rows, int top, int count);

/// Texels a side of one cover tile.
inline constexpr int kCoverTile = 16;

/// The cover of each kCoverTile-square tile of an RGBA image, row by row of tiles from the top;
/// a tile counts as clear or opaque only if the texels one step around it are too, since
/// linear filtering reaches one texel across its edge.
std::vector<RowCover> ClassifyTiles(const std::vector<std::uint8_t>& rgba, int w, int h);

/// Premultiplies straight RGBA in place; returns whether every texel is fully opaque.
bool PremultiplyImage(std::vector<std::uint8_t>& rgba);

}  // namespace platform
