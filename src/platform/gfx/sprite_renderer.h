#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/gfx/material.h"

namespace platform {

struct Sprite;

/// Draws one sprite at its object's transform. World sprites are drawn by sortingOrder
/// (higher in front), then by z depth (nearer the camera in front), then by creation order.
/// "Hiding" a sprite is disabling its renderer.
class SpriteRenderer : public Cloneable<SpriteRenderer, Component> {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    /// The sprite shown; nullptr shows nothing. Owned by the resource cache.
    const Sprite* sprite = nullptr;
    /// Tint and alpha multiplied into the sprite's texels.
    Color color;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    /// This renderer's own material (copied from the shared default on first access).
    Material& material();
    const Material& sharedMaterial() const;
    /// Whether material() has made this renderer's own copy yet.
    bool hasOwnMaterial() const { return material_ != nullptr; }
    /// Size of the sprite in world units at scale 1 (0, 0 without a sprite).
    Vec2 size() const;
    /// World-space bounds of the drawn sprite (transform and pivot applied).
    Bounds bounds() const;
    /// Whether the bounds overlap the main camera's view.
    bool isVisible() const;
    /// Creation order, for drawing ties.
    std::uint64_t order() const { return order_; }

    ZARVO_TYPE_NAME(SpriteRenderer)
    /// The dump shows the material the renderer draws with (its own, or the shared default).
    void Describe(FieldWriter& w) const override;

private:
    friend class DrawList;
    std::unique_ptr<Material> material_;
    std::uint64_t order_;
    mutable std::size_t drawSlot_ = 0;  // place in the draw list's registry
};

}  // namespace platform
