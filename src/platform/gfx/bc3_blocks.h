#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

/// Bytes of one block-compressed (BC3) 4x4 block: 8 of alpha, then 8 of colour.
constexpr int kBc3BlockBytes = 16;

/// Unpacks one block into 4 rows of 4 texels, red first (64 bytes), premultiplied: each colour
/// channel is clamped to the texel's alpha, so a lossy block never brightens what it is drawn over.
void DecodeBc3Block(const std::uint8_t* block, std::uint8_t* rgba);

/// Unpacks blocksWide x blocksHigh blocks (rows of blocks from the top) into texels, red first,
/// rowBytes apart (at least blocksWide * 16).
void DecodeBc3(const std::uint8_t* blocks, int blocksWide, int blocksHigh, std::uint8_t* rgba,
               std::size_t rowBytes);

}  // namespace platform
