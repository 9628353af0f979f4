// What an asset folder's atlas holds: any bytes, read as its manifest and as a page file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/atlas.h"
#include "platform/gfx/page_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Atlas::Manifest manifest;
    std::vector<std::string> problems;
    platform::Atlas::Parse(std::string_view(reinterpret_cast<const char*>(data), size), manifest, problems);
    // Every sprite kept lies on a listed page, inside it.
    for (const auto& sprite : manifest.sprites) {
        if (sprite.page < 0 || sprite.page >= static_cast<int>(manifest.pages.size())) __builtin_trap();
        const auto& page = manifest.pages[static_cast<std::size_t>(sprite.page)];
        if (sprite.x < 0 || sprite.y < 0 || sprite.x + sprite.w > page.width ||
            sprite.y + sprite.h > page.height)
            __builtin_trap();
    }
    // A page file taken is whole: its covers fit its size, a page of blocks is whole blocks
    // (bands too), and each band unpacks into exactly its rows, as it is and as texels (the
    // sanitizer sees any write past them).
    platform::PageFile file;
    std::string problem;
    if (!file.Parse(std::vector<char>(data, data + size), problem)) return 0;
    const auto& shape = file.shape();
    if (shape.rows.size() != static_cast<std::size_t>(shape.height) || file.bandCount() < 1) __builtin_trap();
    if (shape.blocks &&
        (shape.width % 4 || shape.height % 4 || file.order() != platform::TexelOrder::RedFirst))
        __builtin_trap();
    std::vector<std::uint8_t> scratch;
    for (int b = 0; b < file.bandCount(); ++b) {
        if (shape.blocks && file.bandRowCount(b) % 4) __builtin_trap();
        std::vector<std::uint8_t> band(file.bandBytes(b));
        file.Unpack(b, band.data());
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(file.bandRowCount(b)) * shape.width * 4);
        file.UnpackTexels(b, texels.data(), scratch);
    }
    return 0;
}
