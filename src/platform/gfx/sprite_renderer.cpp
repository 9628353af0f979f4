/*
 * Implements the sprite component and the geometry helpers it is drawn and measured with.
 * SpriteCorners lays the quad out around its pivot, WorldAffine reduces the transform to a 2D
 * mapping, and BoundsOf combines the two into a world box, which isVisible compares with the
 * camera's view. Each renderer is in the DrawList registry from construction to destruction.
 */
#include "platform/gfx/sprite_renderer.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/draw_geometry.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/sprite.h"

namespace platform {

namespace {

const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

}  // namespace

// Counts up from 1, so a renderer made later gets a larger number and ties in sorting come out the
// same every frame.
std::uint64_t NextDrawOrder() {
    static std::uint64_t next = 0;
    return ++next;
}

// Probes the transform with the origin and the two unit points, then subtracts the origin to get
// the axes. An object at (5, 3) scaled by 2 sends (1, 0) to (7, 3), so ax is (2, 0). Depth is kept
// only in the origin's z.
Affine2 WorldAffine(const Transform& t) {
    Affine2 a;
    a.origin = t.TransformPoint({0, 0, 0});
    const Vec3 x = t.TransformPoint({1, 0, 0});
    const Vec3 y = t.TransformPoint({0, 1, 0});
    a.ax = {x.x - a.origin.x, x.y - a.origin.y};
    a.ay = {y.x - a.origin.x, y.y - a.origin.y};
    return a;
}

// For a size of 2 x 1 and a pivot of (0.25, 0.5), left is -0.5 and right is 1.5; flipX makes them
// 0.5 and -1.5.
void SpriteCorners(const Sprite& s, bool flipX, bool flipY, Vec2 out[4]) {
    const Vec2 size = s.size();
    float left = -s.pivot.x * size.x;
    float right = (1 - s.pivot.x) * size.x;
    float bottom = -s.pivot.y * size.y;
    float top = (1 - s.pivot.y) * size.y;
    // A flip mirrors the corners about the pivot; each keeps its texture corner, so the
    // texture's left column lands on the right.
    if (flipX) left = -left, right = -right;
    // One flip reverses the winding of the corners, and both together restore it.
    if (flipY) bottom = -bottom, top = -top;
    out[0] = {left, bottom};
    out[1] = {right, bottom};
    out[2] = {right, top};
    out[3] = {left, top};
}

// Starts from the first point, not from zero, so the box does not stretch to the world origin. A
// square of side 2 turned by 45 degrees gets half extents of about 1.41.
Bounds BoundsOf(const Affine2& a, const Vec2* local, int count) {
    if (count == 0) return {a.origin, {0, 0, 0}};
    Vec2 lo = a.Apply(local[0]);
    Vec2 hi = lo;
    for (int i = 1; i < count; ++i) {
        const Vec2 p = a.Apply(local[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, a.origin.z}, {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, 0}};
}

SpriteRenderer::SpriteRenderer() : order_(NextDrawOrder()) {
    DrawList::Register(*this);
}

// The copy gets its own material, so tinting one leaves the other alone, and its own draw order
// and registration. drawSlot_ is not copied, since it is the other renderer's place in the
// registry.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Cloneable(other),
      sprite(other.sprite),
      color(other.color),
      sortingOrder(other.sortingOrder),
      flipX(other.flipX),
      flipY(other.flipY),
      material_(other.material_ ? std::make_unique<Material>(*other.material_) : nullptr),
      order_(NextDrawOrder()) {
    DrawList::Register(*this);
}

SpriteRenderer::~SpriteRenderer() {
    DrawList::Unregister(*this);
}

Material& SpriteRenderer::material() {
    if (!material_) material_ = std::make_unique<Material>(DefaultMaterial());
    return *material_;
}

// Reading through here makes no copy, unlike material().
const Material& SpriteRenderer::sharedMaterial() const {
    return material_ ? *material_ : DefaultMaterial();
}

void SpriteRenderer::Describe(FieldWriter& w) const {
    w.Field("material", sharedMaterial());
}

Vec2 SpriteRenderer::size() const {
    return sprite ? sprite->size() : Vec2{};
}

Bounds SpriteRenderer::bounds() const {
    const Affine2 a = WorldAffine(transform());
    if (!sprite) return {a.origin, {0, 0, 0}};
    Vec2 corners[4];
    SpriteCorners(*sprite, flipX, flipY, corners);
    return BoundsOf(a, corners, 4);
}

bool SpriteRenderer::isVisible() const {
    const Camera* cam = Camera::main();
    if (!cam || !sprite || !enabled() || !object().activeInHierarchy()) return false;
    const Bounds b = bounds();
    const Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
    const Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
    // Compares upright boxes, with touching edges counting as overlap, so a rotated sprite can be
    // reported visible when only an empty corner of its box is in view.
    return b.Max().x >= lo.x && b.Min().x <= hi.x && b.Max().y >= lo.y && b.Min().y <= hi.y;
}

}  // namespace platform
