/*
 * Copies a sprite's geometry into a fresh mesh, placing its flat vertices at z 0.
 */
#include "render/sprite_mesh_extractor.h"

#include "platform/gfx/mesh.h"
#include "platform/gfx/sprite.h"

namespace zarvo {

std::shared_ptr<platform::Mesh> SpriteMeshExtractor::meshFromSprite(const platform::Sprite& sprite) {
    auto mesh = std::make_shared<platform::Mesh>();
    // Without this, the previous sprite's points would stay in front of the new ones.
    _vertices.clear();
    for (const platform::Vec2 v : sprite.vertices()) _vertices.push_back({v.x, v.y, 0});
    mesh->vertices = _vertices;
    const std::vector<std::uint16_t> triangles = sprite.triangles();
    mesh->triangles.assign(triangles.begin(), triangles.end());
    mesh->uv = sprite.uv();
    // Needs the vertices in place first.
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace zarvo
