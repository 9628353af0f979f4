#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/texture_rows.h"

namespace platform {

/// The order of a texel's colour bytes: red, green, blue, alpha, or the window frame's own
/// blue, green, red, alpha.
enum class TexelOrder : std::uint8_t { RedFirst, BlueFirst };

/// Swaps red and blue of count texels in place (one order into the other).
void SwapRedBlue(std::uint8_t* texels, std::size_t count);

/// What a premultiplied texture is besides its texels: its size, whether every texel is
/// opaque, the cover of each row from the top and of each kCoverTile square (ClassifyTiles;
/// may be empty).
struct TextureShape {
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::vector<RowCover> rows;
    std::vector<RowCover> tiles;
    /// The texels come as BC3 blocks (16 bytes a 4x4 square, rows of blocks from the top, red
    /// first), a quarter of their bytes; width and height are then multiples of 4.
    bool blocks = false;
};

/// Bytes of rows of a texture of this shape, as its texels come (blocks or 4 bytes a texel).
std::size_t TexelBytes(const TextureShape& shape, int rows);

/// A whole premultiplied picture, rows from the top.
struct PremultipliedImage : TextureShape {
    std::vector<std::uint8_t> rgba;
    TexelOrder order = TexelOrder::RedFirst;
};

/// An atlas page as the asset generator writes it, to be unpacked a band of rows at a time so
/// that a load never holds a whole page's texels: "ZPM3", width, height, a flag byte (bit 0:
/// every texel opaque, bit 1: texels blue first, bit 2: texels as BC3 blocks, red first, with
/// width, height and the rows a band multiples of 4), the rows a band (all 32-bit
/// little-endian but the flag), one byte a row from the top (RowCover), one byte a cover tile
/// (rows of tiles from the top), both of the page's own texels, the packed size of each band
/// (32-bit little-endian), then each band's texels (or blocks) as one LZ4 block,
/// premultiplied.
class PageFile {
public:
    /// Reads a page file whole (packed; mapped where the system can, so its bytes are neither
    /// copied nor cleared first); false, with what is wrong in problem, when it is missing,
    /// short, damaged or not one, and always in a build without page files (ZARVO_PAGE_FILES
    /// unset: no LZ4).
    bool Read(const std::string& path, std::string& problem);
    /// The same from the file's bytes.
    bool Parse(std::vector<char> bytes, std::string& problem);

    const TextureShape& shape() const { return shape_; }
    TexelOrder order() const { return order_; }
    int bandCount() const { return static_cast<int>(offsets_.size()); }
    int bandFirstRow(int band) const { return band * bandRows_; }
    int bandRowCount(int band) const;
    /// Bytes a band unpacks to: TexelBytes of its rows.
    std::size_t bandBytes(int band) const { return TexelBytes(shape_, bandRowCount(band)); }
    /// Unpacks a band as the page holds it (texels or blocks) into out (bandBytes); false when its
    /// block is damaged.
    bool Unpack(int band, std::uint8_t* out) const;
    /// Unpacks a band as texels (4 bytes each, in order()), decoding blocks through scratch;
    /// false when its block is damaged.
    bool UnpackTexels(int band, std::uint8_t* out, std::vector<std::uint8_t>& scratch) const;
    /// Unpacks the whole page as texels (tests and tools): blocks are decoded.
    bool UnpackAll(PremultipliedImage& out) const;

private:
    struct Mapping;
    bool Check(std::string& problem);
    std::vector<char> bytes_;
    std::shared_ptr<const Mapping> mapping_;  // the file's bytes when mapped, else bytes_
    const char* data() const;
    std::size_t size() const;
    TextureShape shape_;
    TexelOrder order_ = TexelOrder::RedFirst;
    int bandRows_ = 0;
    std::vector<std::size_t> offsets_;  // where each band's block starts in bytes_
    std::vector<std::uint32_t> sizes_;
};

/// Premultiplies a straight-alpha picture and finds its row cover (for pages without a file of
/// their own, and for made textures); tiles are left empty.
PremultipliedImage PremultiplyPicture(const std::vector<std::uint8_t>& straightRgba, int width, int height);

}  // namespace platform
