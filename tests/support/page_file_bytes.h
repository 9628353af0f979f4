#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/page_file.h"
#include "platform/gfx/texture.h"

namespace testsupport {

/// The bytes of a page file of a straight-alpha picture, as the asset generator writes one:
/// premultiplied, its covers worked out, in this texel order, bandRows rows a band.
std::vector<char> PageFileBytes(const platform::Image& straight, platform::TexelOrder order, int bandRows);
/// Makes the BC3 blocks of premultiplied red-first texels, width x height.
using BlockEncoder =
    std::function<std::vector<std::uint8_t>(const std::uint8_t* rgba, int width, int height)>;
/// The same as BC3 blocks, red first, made by the generator's encoder unless encode is given;
/// the covers are the texels'. Width, height and bandRows are multiples of 4.
std::vector<char> BlockPageFileBytes(const platform::Image& straight, int bandRows,
                                     const BlockEncoder& encode = {});

}  // namespace testsupport
