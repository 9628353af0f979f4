/*
 * Gives a sprite's quad as corners, triangle indices and texture coordinates. The three arrays
 * share one corner order, so a change to it must be made in all of them.
 */
#include "platform/gfx/sprite.h"

#include "platform/gfx/atlas.h"
#include "platform/gfx/draw_geometry.h"
#include "platform/gfx/renderer.h"

namespace platform {

std::vector<Vec2> Sprite::vertices() const {
    Vec2 c[4];
    SpriteCorners(*this, false, false, c);
    return {c[0], c[1], c[2], c[3]};
}

std::vector<std::uint16_t> Sprite::triangles() const {
    return {0, 1, 2, 0, 2, 3};
}

std::vector<Vec2> Sprite::uv() const {
    const UvRect r = Renderer::SpriteUv(*this);
    // v grows downwards, so the bottom corners take v1 and the top ones v0.
    return {{r.u0, r.v1}, {r.u1, r.v1}, {r.u1, r.v0}, {r.u0, r.v0}};
}

UvRect Renderer::SpriteUv(const Sprite& s) {
    const auto& pages = Atlas::Pages();
    // An unknown page yields the default 0..1 region, and the size checks keep the divisions below
    // from dividing by zero.
    if (s.page < 0 || s.page >= static_cast<int>(pages.size()) || pages[s.page].width <= 0 ||
        pages[s.page].height <= 0)
        return {};
    const float pw = static_cast<float>(pages[s.page].width);
    const float ph = static_cast<float>(pages[s.page].height);
    return {s.x / pw, s.y / ph, (s.x + s.w) / pw, (s.y + s.h) / ph};
}

}  // namespace platform
