#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

/// A region of an atlas page (or a full picture), owned by the resource cache.
struct Sprite {
    std::string name;
    int page = -1;          // index into the manifest's pages
    float x = 0, y = 0;     // top-left of the region on its page, texels
    float w = 0, h = 0;     // size of the region, texels
    Vec2 pivot{0.5f, 0.5f}; // pivot in the region, 0..1 from the bottom-left (may lie outside when trimmed)
    float pixelsPerUnit = 100;

    /// Size in world units at scale 1.
    Vec2 size() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }

    /// The outline as drawn at scale 1: four corners in world units around the pivot
    /// (bottom-left, bottom-right, top-right, top-left).
    std::vector<Vec2> vertices() const;
    /// Two counter-clockwise triangles over the outline's vertices.
    std::vector<std::uint16_t> triangles() const;
    /// Texture coordinates of the outline's vertices: 0..1 of the atlas page, v from its top.
    std::vector<Vec2> uv() const;
};

}  // namespace platform
