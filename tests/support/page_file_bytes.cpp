/*
 * Builds atlas page files in memory, in plain texels or as BC3 blocks. Both public functions only
 * choose settings for one shared builder, which premultiplies the picture, classifies its tiles,
 * then reorders or encodes the texels. The bytes it returns run in a fixed order: tag, size,
 * flags, band height, row covers, tile covers, packed band sizes, LZ4 bands.
 */
#include "support/page_file_bytes.h"

#include <lz4.h>

#include <algorithm>
#include <cstdint>

#include "bc3_encoder.h"

namespace testsupport {

namespace {

std::vector<char> Bytes(const platform::Image& straight, platform::TexelOrder order, bool blocks,
                        int bandRows, const BlockEncoder& encode) {
    platform::PremultipliedImage p =
        platform::PremultiplyPicture(straight.rgba, straight.width, straight.height);
    // Must come before the swap and the block encoding: afterwards p.rgba no longer holds
    // red-first texels.
    p.tiles = platform::ClassifyTiles(p.rgba, p.width, p.height);
    if (order == platform::TexelOrder::BlueFirst) platform::SwapRedBlue(p.rgba.data(), p.rgba.size() / 4);
    std::size_t rowBytes = static_cast<std::size_t>(p.width) * 4;
    if (blocks) {
        // Four texel rows make one row of 16-byte blocks: a byte a texel.
        p.rgba = encode ? encode(p.rgba.data(), p.width, p.height)
                        : artgen::EncodeBc3(p.rgba.data(), p.width, p.height, rowBytes);
        // An 8 x 8 picture becomes 64 bytes, 8 per texel row, so bands of 4 rows take 32 bytes
        // each.
        rowBytes = static_cast<std::size_t>(p.width);
    }
    std::vector<char> b = {'Z', 'P', 'M', '3'};
    // Low byte first whatever the host's own order: 300 is written as 44, 1, 0, 0.
    auto u32 = [&b](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<char>(v >> shift));
    };
    u32(static_cast<std::uint32_t>(p.width));
    u32(static_cast<std::uint32_t>(p.height));
    b.push_back(static_cast<char>((p.opaque ? 1 : 0) | (order == platform::TexelOrder::BlueFirst ? 2 : 0) |
                                  (blocks ? 4 : 0)));
    u32(static_cast<std::uint32_t>(bandRows));
    for (platform::RowCover c : p.rows) b.push_back(static_cast<char>(c));
    for (platform::RowCover c : p.tiles) b.push_back(static_cast<char>(c));
    // Packed bands wait here while their sizes go straight to b, so the whole size table precedes
    // the first band.
    std::vector<char> packs;
    for (int y = 0; y < p.height; y += bandRows) {
        // The last band may be shorter: 10 rows in bands of 4 give 4, 4 and 2. A bandRows of 0
        // would never end the loop.
        const int bytes = static_cast<int>(std::min(bandRows, p.height - y) * rowBytes);
        std::vector<char> packed(static_cast<std::size_t>(LZ4_compressBound(bytes)));
        const int size = LZ4_compress_default(reinterpret_cast<const char*>(p.rgba.data() + y * rowBytes),
                                              packed.data(), bytes, static_cast<int>(packed.size()));
        u32(static_cast<std::uint32_t>(size));
        packs.insert(packs.end(), packed.begin(), packed.begin() + size);
    }
    b.insert(b.end(), packs.begin(), packs.end());
    return b;
}

}  // namespace

std::vector<char> PageFileBytes(const platform::Image& straight, platform::TexelOrder order, int bandRows) {
    return Bytes(straight, order, false, bandRows, {});
}

std::vector<char> BlockPageFileBytes(const platform::Image& straight, int bandRows,
                                     const BlockEncoder& encode) {
    return Bytes(straight, platform::TexelOrder::RedFirst, true, bandRows, encode);
}

}  // namespace testsupport
