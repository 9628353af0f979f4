#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Mesh;
struct Sprite;
}  // namespace platform

namespace zarvo {

/// Turns a sprite's outline into a mesh, for things drawn as meshes rather than sprites.
class SpriteMeshExtractor {
public:
    /// A new mesh of the sprite's outline (world units at scale 1, around its pivot), its
    /// triangles and its texture coordinates on the atlas page; the caller owns it.
    std::shared_ptr<platform::Mesh> meshFromSprite(const platform::Sprite& sprite);

    /// The outline of the last call, kept to spare an allocation per call.
    std::vector<platform::Vec3> _vertices;
};

}  // namespace zarvo
