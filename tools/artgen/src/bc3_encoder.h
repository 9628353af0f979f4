#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

/// Packs 4x4 premultiplied texels, red first (64 bytes, rows of 4), into one 16-byte BC3 block.
/// Texels of alpha 0 and 255 come back with exactly that alpha.
void EncodeBc3Block(const std::uint8_t* rgba, std::uint8_t* block);

/// Packs a premultiplied picture, red first, rowBytes apart, whose width and height are
/// multiples of 4, into rows of blocks from the top (width/4 * height/4 * 16 bytes); throws
/// std::invalid_argument for any other size.
std::vector<std::uint8_t> EncodeBc3(const std::uint8_t* rgba, int width, int height, std::size_t rowBytes);

}  // namespace artgen
