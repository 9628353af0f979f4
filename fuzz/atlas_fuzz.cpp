// The atlas manifest of an asset folder: any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/atlas.h"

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
    return 0;
}
