#include "support/page_file_bytes.h"

#include <lz4.h>

#include <algorithm>
#include <cstdint>

namespace testsupport {

std::vector<char> PageFileBytes(const platform::Image& straight, platform::TexelOrder order, int bandRows) {
    platform::PremultipliedImage p =
        platform::PremultiplyPicture(straight.rgba, straight.width, straight.height);
    p.tiles = platform::ClassifyTiles(p.rgba, p.width, p.height);
    if (order == platform::TexelOrder::BlueFirst) platform::SwapRedBlue(p.rgba.data(), p.rgba.size() / 4);
    std::vector<char> b = {'Z', 'P', 'M', '3'};
    auto u32 = [&b](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<char>(v >> shift));
    };
    u32(static_cast<std::uint32_t>(p.width));
    u32(static_cast<std::uint32_t>(p.height));
    b.push_back(static_cast<char>((p.opaque ? 1 : 0) | (order == platform::TexelOrder::BlueFirst ? 2 : 0)));
    u32(static_cast<std::uint32_t>(bandRows));
    for (platform::RowCover c : p.rows) b.push_back(static_cast<char>(c));
    for (platform::RowCover c : p.tiles) b.push_back(static_cast<char>(c));
    std::vector<char> blocks;
    const std::size_t rowBytes = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < p.height; y += bandRows) {
        const int bytes = static_cast<int>(std::min(bandRows, p.height - y) * rowBytes);
        std::vector<char> packed(static_cast<std::size_t>(LZ4_compressBound(bytes)));
        const int size = LZ4_compress_default(reinterpret_cast<const char*>(p.rgba.data() + y * rowBytes),
                                              packed.data(), bytes, static_cast<int>(packed.size()));
        u32(static_cast<std::uint32_t>(size));
        blocks.insert(blocks.end(), packed.begin(), packed.begin() + size);
    }
    b.insert(b.end(), blocks.begin(), blocks.end());
    return b;
}

}  // namespace testsupport
