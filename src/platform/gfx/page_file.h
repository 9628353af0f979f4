#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/texture_rows.h"

namespace platform {

/// An atlas page as the asset generator writes it for fast loading: texels already
/// premultiplied, with the cover of each row, packed so that unpacking runs at memory speed.
/// File: "ZPM2", width and height (32-bit little-endian), a flag byte (1: every texel opaque),
/// one byte a row from the top (RowCover), the packed size (32-bit little-endian), then the
/// width * height RGBA bytes (rows from the top) as one LZ4 block of that size.
struct PremultipliedImage {
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::vector<RowCover> rows;
    std::vector<std::uint8_t> rgba;
    /// Cover of kCoverTile-square tiles (ClassifyTiles), or empty when not worked out.
    std::vector<RowCover> tiles;
};

/// Reads a page file. False (and out left empty) when the file is missing, short, damaged or
/// not one, and always in a build without page files (ZARVO_PAGE_FILES unset: no LZ4).
bool LoadPremultipliedPage(const std::string& path, PremultipliedImage& out);

/// Premultiplies a straight-alpha picture and finds its row cover (for pages without a file of
/// their own, and for made textures).
PremultipliedImage PremultiplyPicture(const std::vector<std::uint8_t>& straightRgba, int width, int height);

}  // namespace platform
