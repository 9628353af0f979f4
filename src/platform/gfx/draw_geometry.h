#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Transform;
struct Sprite;

// Internal to gfx: shared by the renderer components and the GL backend.

/// Creation order shared by sprite and mesh renderers, for drawing ties.
std::uint64_t NextDrawOrder();

/// The affine map of a transform's local x-y plane into the world.
struct Affine2 {
    Vec3 origin;
    Vec2 ax{1, 0};  // world image of local (1, 0)
    Vec2 ay{0, 1};  // world image of local (0, 1)
    Vec2 Apply(Vec2 p) const {
        return {origin.x + ax.x * p.x + ay.x * p.y, origin.y + ax.y * p.x + ay.y * p.y};
    }
};
Affine2 WorldAffine(const Transform& t);

/// A sprite's local corners (bottom-left, bottom-right, top-right, top-left) in world units,
/// mirrored about the pivot when flipped.
void SpriteCorners(const Sprite& s, bool flipX, bool flipY, Vec2 out[4]);

/// The axis-aligned box around points mapped by a; z from a's origin.
Bounds BoundsOf(const Affine2& a, const Vec2* local, int count);

}  // namespace platform
