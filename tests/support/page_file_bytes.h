#pragma once

#include <vector>

#include "platform/gfx/page_file.h"
#include "platform/gfx/texture.h"

namespace testsupport {

/// The bytes of a page file of a straight-alpha picture, as the asset generator writes one:
/// premultiplied, its covers worked out, in this texel order, bandRows rows a band.
std::vector<char> PageFileBytes(const platform::Image& straight, platform::TexelOrder order, int bandRows);

}  // namespace testsupport
